// The vzip tool as a real process: listing, extracting (directories, paths, host paths) and
// testing, its exit codes 0/1/2 and its one-line failure reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/unit/zip/archive_builder.h"
#include "tests/unit/zip/run_process.h"

namespace {

namespace fs = std::filesystem;

class Vzip : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("VARNO_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        vzip_ = std::string(bin) + "/vzip";
        char pattern[] = "/tmp/vzip-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    varno_test::ProcessResult Vz(std::vector<std::string> args) {
        args.insert(args.begin(), vzip_);
        return varno_test::RunProcess(args, dir_);
    }
    std::string Path(const std::string& relative) const { return dir_ + "/" + relative; }

    std::string vzip_;
    std::string dir_;
};

varno_test::TestMember Member(const std::string& name, const std::string& data) {
    varno_test::TestMember m;
    m.name = name;
    m.data = data;
    return m;
}

TEST_F(Vzip, ListsExtractsAndTests) {
    varno_test::WriteHostFile(Path("good.zip"),
                              varno_test::BuildArchive({Member("Docs/", ""), Member("Docs/Read Me.txt", "hello"),
                                                        Member("empty/", ""), Member("TOP.BIN", "\x01\x02")}));
    auto listed = Vz({"l", "good.zip"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("Docs/Read Me.txt"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("3610A686"), std::string::npos) << listed.out;  // CRC of "hello"

    auto tested = Vz({"t", Path("good.zip")});
    EXPECT_EQ(tested.status, 0) << tested.err;

    auto extracted = Vz({"x", "good.zip", Path("out")});
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_EQ(varno_test::ReadHostFile(Path("out/Docs/Read Me.txt")), "hello");
    EXPECT_EQ(varno_test::ReadHostFile(Path("out/TOP.BIN")), "\x01\x02");
    EXPECT_TRUE(fs::is_directory(Path("out/empty")));

    // Into the current directory when no directory is given.
    fs::create_directory(Path("here"));
    auto here = varno_test::RunProcess({vzip_, "x", Path("good.zip")}, Path("here"));
    EXPECT_EQ(here.status, 0) << here.err;
    EXPECT_EQ(varno_test::ReadHostFile(Path("here/Docs/Read Me.txt")), "hello");
}

TEST_F(Vzip, ReportsFailures) {
    varno_test::TestMember encrypted = Member("SECRET.TXT", "x");
    encrypted.flags = 1;
    varno_test::TestMember badCrc = Member("BAD.TXT", "abc");
    badCrc.crcOverride = true;
    badCrc.crc = 0x11111111;
    varno_test::WriteHostFile(Path("bad.zip"), varno_test::BuildArchive({encrypted, badCrc, Member("OK.TXT", "fine")}));
    varno_test::WriteHostFile(Path("notzip.zip"), std::string(100, 'x'));

    const std::vector<std::vector<std::string>> failing = {{"t", "bad.zip"}, {"x", "bad.zip", Path("out-x")}};
    for (const auto& args : failing) {
        auto r = Vz(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find("SECRET.TXT: encrypted (19961)"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("BAD.TXT: CRC error: is 352441C2, should be 11111111 (19962)"), std::string::npos) << r.err;
    }
    EXPECT_EQ(varno_test::ReadHostFile(Path("out-x/OK.TXT")), "fine");

    const std::vector<std::vector<std::string>> unreadable = {
        {"t", "notzip.zip"}, {"l", "missing.zip"}, {"x", "notzip.zip"}, {"q", "good.zip"}, {"l"},
    };
    for (const auto& args : unreadable) {
        auto r = Vz(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
}

}  // namespace
