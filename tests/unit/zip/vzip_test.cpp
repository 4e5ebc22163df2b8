// The vzip tool as a real process: listing, extracting (directories, paths, host paths) and
// testing, adding in each mode, freshening and deleting (each result checked by unzip), its
// exit codes 0/1/2 and its one-line failure and command-line reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/unit/zip/archive_builder.h"
#include "tests/unit/zip/run_process.h"

namespace {

namespace fs = std::filesystem;

// Each test runs the built vzip binary as a child process inside its own temporary directory, then
// judges it by exit status, by the text on its two output streams and by the files it leaves
// behind. SetUp fills the two paths that the other helpers depend on. Vz starts the tool with that
// directory as its current one, so a bare archive name and the same name passed through Path mean
// the same file. Archives come from BuildArchive when a test needs exact or damaged contents, and
// from vzip itself otherwise; the results are read back through unzip, the listing or the
// extracted files.
class Vzip : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("VARNO_BIN_DIR");
        // A fatal failure here makes gtest skip the test body, and it also keeps a null pointer
        // out of the std::string constructor below.
        ASSERT_NE(bin, nullptr);
        vzip_ = std::string(bin) + "/vzip";
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vzip-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Takes the arguments by value because the program path is put in front of them. The child
    // changes directory before it starts the program, so a relative VARNO_BIN_DIR would be looked
    // up under dir_; it has to be absolute.
    varno_test::ProcessResult Vz(std::vector<std::string> args) {
        args.insert(args.begin(), vzip_);
        return varno_test::RunProcess(args, dir_);
    }
    std::string Path(const std::string& relative) const { return dir_ + "/" + relative; }

    // Member name -> method, as `vzip l` lists them.
    std::map<std::string, unsigned> ListedMethods(const std::string& archive) {
        auto listed = Vz({"l", archive});
        // Not an ASSERT, since those return without a value and cannot be used in a function that
        // returns a map.
        EXPECT_EQ(listed.status, 0) << listed.err;
        std::map<std::string, unsigned> methods;
        std::istringstream lines(listed.out);
        std::string line;
        std::getline(lines, line);  // the heading
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            unsigned method = 0;
            // Reading stops at white space, so a name with spaces would be cut to its first word;
            // use this only for archives whose names have none.
            std::string flags, size, packed, crc, name;
            // The closing "N members, ..." line has no CRC column.
            if (fields >> method >> flags >> size >> packed >> crc >> name && crc.size() == 8) {
                methods[name] = method;
            }
        }
        return methods;
    }
    // unzip decodes every member and compares its CRC, so an error that vzip's writer and reader
    // had in common would still show.
    void ExpectUnzipAccepts(const std::string& archive) {
        auto tested = varno_test::RunProcess({"unzip", "-t", archive}, dir_);
        EXPECT_EQ(tested.status, 0) << tested.out << tested.err;
    }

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
    // No file lies below this directory, so it exists only if the directory member itself was
    // acted on.
    EXPECT_TRUE(fs::is_directory(Path("out/empty")));

    // Into the current directory when no directory is given.
    fs::create_directory(Path("here"));
    // Calls RunProcess directly because Vz would run in dir_, not in the directory under test.
    auto here = varno_test::RunProcess({vzip_, "x", Path("good.zip")}, Path("here"));
    EXPECT_EQ(here.status, 0) << here.err;
    EXPECT_EQ(varno_test::ReadHostFile(Path("here/Docs/Read Me.txt")), "hello");
}

TEST_F(Vzip, ReportsFailures) {
    varno_test::TestMember encrypted = Member("SECRET.TXT", "x");
    // Bit 0 of the ZIP flags marks a member as encrypted.
    encrypted.flags = 1;
    varno_test::TestMember badCrc = Member("BAD.TXT", "abc");
    badCrc.crcOverride = true;
    badCrc.crc = 0x11111111;
    // The good member comes last, so finding it extracted below shows that vzip goes on after two
    // failed members.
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

    // Status 2 stands for a run that could not begin, unlike status 1 for failed members. Neither
    // missing.zip nor good.zip exists in this test's directory.
    const std::vector<std::vector<std::string>> unreadable = {
        {"t", "notzip.zip"}, {"l", "missing.zip"}, {"x", "notzip.zip"}, {"q", "good.zip"}, {"l"},
    };
    for (const auto& args : unreadable) {
        auto r = Vz(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
}

TEST_F(Vzip, AddsInEachModeWhatUnzipAccepts) {
    std::string text;
    // The lines repeat after 37, that is every 1100 bytes, which gives the compressing methods
    // plenty to match; the whole text is 23780 bytes.
    for (int i = 0; i < 800; ++i) text += "line " + std::to_string(i % 37) + " of some repeated text\n";
    fs::create_directories(Path("src/sub"));
    varno_test::WriteHostFile(Path("src/A.TXT"), text);
    varno_test::WriteHostFile(Path("src/sub/B.TXT"), text.substr(0, 5000));
    struct Case {
        std::vector<std::string> options;
        int method;  // -1: any the engine finds best
    };
    const Case cases[] = {
        {{"-m", "store"}, 0},   {{"-m", "shrink"}, 1},          {{"-m", "implode"}, 6},
        {{"-m", "deflate"}, 8}, {{"-m", "deflate", "-l", "9"}, 8}, {{"-l", "1"}, -1},
        {{"-m", "best"}, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, m0.zip to m6.zip, so each run creates its archive instead of
        // adding to an earlier one.
        const std::string archive = "m" + std::to_string(n++) + ".zip";
        SCOPED_TRACE(archive);
        std::vector<std::string> args = {"a"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {archive, "src"});
        auto added = Vz(args);
        ASSERT_EQ(added.status, 0) << added.err;
        ExpectUnzipAccepts(archive);
        const auto methods = ListedMethods(archive);
        ASSERT_EQ(methods.size(), 2u) << Vz({"l", archive}).out;
        for (const auto& [name, method] : methods) {
            if (c.method >= 0) {
                EXPECT_EQ(method, static_cast<unsigned>(c.method)) << name;
            }
        }
        // With -p unzip writes just the member's contents to standard output, so they can be
        // compared byte for byte.
        auto content = varno_test::RunProcess({"unzip", "-p", archive, "src/A.TXT"}, dir_);
        EXPECT_EQ(content.out, text);
    }
}

TEST_F(Vzip, AddingNeverReplacesAFileThatIsNoArchive) {
    // The first 9000 bytes of a real archive: no end record, no ".!!!" copy to recover from.
    fs::create_directory(Path("w"));
    varno_test::WriteHostFile(Path("w/DATA.BIN"), std::string(20000, 'd'));
    // Storing keeps the archive above 20000 bytes, so the cut at 9000 falls inside the member's
    // data. Compressed, these equal bytes would fit well below 9000 and the cut would keep the
    // whole archive.
    ASSERT_EQ(Vz({"a", "-m", "store", "whole.zip", "w"}).status, 0);
    const std::string whole = varno_test::ReadHostFile(Path("whole.zip"));
    varno_test::WriteHostFile(Path("head.zip"), whole.substr(0, 9000));
    auto added = Vz({"a", "head.zip", "w"});
    EXPECT_EQ(added.status, 2);
    EXPECT_NE(added.err.find("head.zip: exists but is not a readable ZIP archive"), std::string::npos) << added.err;
    EXPECT_EQ(varno_test::ReadHostFile(Path("head.zip")), whole.substr(0, 9000));
}

TEST_F(Vzip, TellsWhichFilesItPassesOver) {
    fs::create_directory(Path("w"));
    varno_test::WriteHostFile(Path("w/Twin.txt"), std::string("one"));
    // Needs a case-sensitive file system; elsewhere this would overwrite Twin.txt. Both twins are
    // passed over, neither is preferred, and the run still counts as a success.
    varno_test::WriteHostFile(Path("w/TWIN.TXT"), std::string("two"));
    varno_test::WriteHostFile(Path("w/OTHER.TXT"), std::string("other"));
    auto added = Vz({"a", "t.zip", "w"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.out.find("Skipping w\\Twin.txt: another name differs only in case"), std::string::npos)
        << added.out;
    EXPECT_NE(added.out.find("Skipping w\\TWIN.TXT:"), std::string::npos) << added.out;
    EXPECT_EQ(ListedMethods("t.zip").size(), 1u);
}

TEST_F(Vzip, FreshensNewerFilesAndDeletesMatchingMembers) {
    fs::create_directory(Path("w"));
    varno_test::WriteHostFile(Path("w/A.TXT"), std::string("old a"));
    varno_test::WriteHostFile(Path("w/B.TXT"), std::string("old b"));
    varno_test::WriteHostFile(Path("w/C.BIN"), std::string("c"));
    ASSERT_EQ(Vz({"a", "f.zip", "w"}).status, 0);

    // A.TXT changes and is newer; B.TXT changes but keeps its time, so it stays as it was.
    const auto bTime = fs::last_write_time(Path("w/B.TXT"));
    varno_test::WriteHostFile(Path("w/A.TXT"), std::string("new a"));
    // ZIP's DOS times count in steps of two seconds, so two quick writes could look equally old;
    // ten seconds puts the file clearly ahead.
    fs::last_write_time(Path("w/A.TXT"), fs::last_write_time(Path("w/A.TXT")) + std::chrono::seconds(10));
    varno_test::WriteHostFile(Path("w/B.TXT"), std::string("new b"));
    fs::last_write_time(Path("w/B.TXT"), bTime);
    auto freshened = Vz({"f", "f.zip"});
    ASSERT_EQ(freshened.status, 0) << freshened.err;
    ExpectUnzipAccepts("f.zip");
    EXPECT_EQ(varno_test::RunProcess({"unzip", "-p", "f.zip", "w/A.TXT"}, dir_).out, "new a");
    EXPECT_EQ(varno_test::RunProcess({"unzip", "-p", "f.zip", "w/B.TXT"}, dir_).out, "old b");

    // No shell is involved, so vzip expands the pattern itself. It must ignore case and treat the
    // backslash as the separator to match w/A.TXT and w/B.TXT.
    auto deleted = Vz({"d", "f.zip", "W\\*.TXT"});
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    ExpectUnzipAccepts("f.zip");
    const auto methods = ListedMethods("f.zip");
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods.begin()->first, "w/C.BIN");
}

TEST_F(Vzip, BadCommandLinesExitWithTwoAndSayWhy) {
    // Exists so that the cases naming it do not fail merely for want of the input file.
    varno_test::WriteHostFile(Path("A.TXT"), std::string("a"));
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"q", "x.zip"},
        {"l"},
        {"a"},
        {"a", "x.zip"},
        {"a", "-m", "zzz", "x.zip", "A.TXT"},
        {"a", "-l", "10", "x.zip", "A.TXT"},
        {"a", "-l", "x.zip", "A.TXT"},
        {"a", "x.zip", "MISSING.TXT"},
        {"f"},
        {"f", "x.zip", "A.TXT"},
        {"d", "x.zip"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        auto r = Vz(args);
        EXPECT_EQ(r.status, 2);
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(r.err.rfind("vzip: ", 0), 0u) << r.err;
        // The cases share one directory, so an x.zip left by one would fail this check in the
        // later ones too.
        EXPECT_FALSE(fs::exists(Path("x.zip")));
    }
}

}  // namespace
