// The vzip tool as a real process: listing, extracting (directories, paths, host paths) and
// testing, adding in each mode, freshening and deleting (each result checked by unzip), its
// exit codes 0/1/2 and its one-line failure and command-line reports.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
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

    // Member name -> method, as `vzip l` lists them.
    std::map<std::string, unsigned> ListedMethods(const std::string& archive) {
        auto listed = Vz({"l", archive});
        EXPECT_EQ(listed.status, 0) << listed.err;
        std::map<std::string, unsigned> methods;
        std::istringstream lines(listed.out);
        std::string line;
        std::getline(lines, line);  // the heading
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            unsigned method = 0;
            std::string flags, size, packed, crc, name;
            // The closing "N members, ..." line has no CRC column.
            if (fields >> method >> flags >> size >> packed >> crc >> name && crc.size() == 8) {
                methods[name] = method;
            }
        }
        return methods;
    }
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

TEST_F(Vzip, AddsInEachModeWhatUnzipAccepts) {
    std::string text;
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
        auto content = varno_test::RunProcess({"unzip", "-p", archive, "src/A.TXT"}, dir_);
        EXPECT_EQ(content.out, text);
    }
}

TEST_F(Vzip, AddingNeverReplacesAFileThatIsNoArchive) {
    // The first 9000 bytes of a real archive: no end record, no ".!!!" copy to recover from.
    fs::create_directory(Path("w"));
    varno_test::WriteHostFile(Path("w/DATA.BIN"), std::string(20000, 'd'));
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
    fs::last_write_time(Path("w/A.TXT"), fs::last_write_time(Path("w/A.TXT")) + std::chrono::seconds(10));
    varno_test::WriteHostFile(Path("w/B.TXT"), std::string("new b"));
    fs::last_write_time(Path("w/B.TXT"), bTime);
    auto freshened = Vz({"f", "f.zip"});
    ASSERT_EQ(freshened.status, 0) << freshened.err;
    ExpectUnzipAccepts("f.zip");
    EXPECT_EQ(varno_test::RunProcess({"unzip", "-p", "f.zip", "w/A.TXT"}, dir_).out, "new a");
    EXPECT_EQ(varno_test::RunProcess({"unzip", "-p", "f.zip", "w/B.TXT"}, dir_).out, "old b");

    auto deleted = Vz({"d", "f.zip", "W\\*.TXT"});
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    ExpectUnzipAccepts("f.zip");
    const auto methods = ListedMethods("f.zip");
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods.begin()->first, "w/C.BIN");
}

// `vzip f` never archives what a member's name points to once the name became a link or a
// FIFO: each keeps its old content and is told on its own line, and nothing blocks.
TEST_F(Vzip, FreshenPassesOverLinksAndFifos) {
    fs::create_directory(Path("w"));
    const char* names[] = {"TOFILE.TXT", "TODIR.TXT", "DANGLE.TXT", "FIFO.TXT"};
    for (const char* name : names) varno_test::WriteHostFile(Path(std::string("w/") + name), std::string("old"));
    ASSERT_EQ(Vz({"a", "l.zip", "w"}).status, 0);

    varno_test::WriteHostFile(Path("secret"), std::string("secret"));
    fs::create_directory(Path("dir"));
    for (const char* name : names) fs::remove(Path(std::string("w/") + name));
    fs::create_symlink(Path("secret"), Path("w/TOFILE.TXT"));
    fs::create_directory_symlink(Path("dir"), Path("w/TODIR.TXT"));
    fs::create_symlink(Path("nothing"), Path("w/DANGLE.TXT"));
    ASSERT_EQ(mkfifo(Path("w/FIFO.TXT").c_str(), 0600), 0);
    // Newer than the members, so a followed link would be taken.
    fs::last_write_time(Path("secret"), fs::file_time_type::clock::now() + std::chrono::hours(1));

    auto freshened = Vz({"f", "l.zip"});
    ASSERT_EQ(freshened.status, 0) << freshened.err;
    ExpectUnzipAccepts("l.zip");
    for (const char* name : names) {
        const std::string member = std::string("w/") + name;
        EXPECT_EQ(varno_test::RunProcess({"unzip", "-p", "l.zip", member}, dir_).out, "old") << name;
        EXPECT_NE(freshened.out.find("Skipping w\\" + std::string(name) + ": "), std::string::npos) << freshened.out;
    }
}

// Names beyond ASCII: every peer reads what `vzip a` wrote under the same names, marked as
// UTF-8 without raising the version needed to extract, and `vzip x` gives them back.
TEST_F(Vzip, NonAsciiNamesReadTheSameInEveryPeer) {
    const std::vector<std::string> names = {"w/caf\xc3\xa9.txt", "w/\xe6\x97\xa5\xe6\x9c\xac.txt",
                                            "w/\xf0\x9f\x98\x80.txt", "w/plain.txt"};
    fs::create_directory(Path("w"));
    for (const auto& name : names) varno_test::WriteHostFile(Path(name), name);
    auto added = Vz({"a", "u.zip", "w"});
    ASSERT_EQ(added.status, 0) << added.out << added.err;

    auto sortedLines = [](const std::string& text, const std::string& prefix) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) == 0 && line != prefix + "u.zip") lines.push_back(line.substr(prefix.size()));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    // Python: name, then whether bit 11 is set and the version needed.
    auto python = varno_test::RunProcess(
        {"python3", "-c",
         "import sys, zipfile\n"
         "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
         "    print('N:' + i.filename)\n"
         "    print('F:%s %d %d' % (i.filename, (i.flag_bits >> 11) & 1, i.extract_version))\n",
         "u.zip"},
        dir_);
    ASSERT_EQ(python.status, 0) << python.err;
    EXPECT_EQ(sortedLines(python.out, "N:"), expected);
    for (const auto& name : names) {
        const bool ascii = name == "w/plain.txt";
        EXPECT_TRUE(python.out.find("F:" + name + (ascii ? " 0 " : " 1 ")) != std::string::npos) << python.out;
    }
    EXPECT_EQ(python.out.find(" 45\n"), std::string::npos) << python.out;  // never a raised version
    auto unzip = varno_test::RunProcess({"env", "LC_ALL=C.UTF-8", "unzip", "-Z1", "u.zip"}, dir_);
    EXPECT_EQ(sortedLines(unzip.out, ""), expected) << unzip.out;
    auto sevenZip = varno_test::RunProcess({"7zz", "l", "-slt", "u.zip"}, dir_);
    EXPECT_EQ(sortedLines(sevenZip.out, "Path = "), expected) << sevenZip.out;

    auto extracted = Vz({"x", "u.zip", "out"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    for (const auto& name : names) EXPECT_EQ(varno_test::ReadHostFile(Path("out/" + name)), name) << name;
}

// Stored names read by their marks: a code page 437 name from a DOS host becomes UTF-8, a
// Unix name without the mark keeps its bytes, and a name marked UTF-8 that is not is refused
// alone while the others are extracted.
TEST_F(Vzip, StoredNamesAreReadByTheirHostAndMark) {
    auto member = [](const std::string& name, uint16_t madeBy, uint16_t flags) {
        varno_test::TestMember m = Member(name, "data");
        m.versionMadeBy = madeBy;
        m.flags = flags;
        return m;
    };
    varno_test::WriteHostFile(
        Path("n.zip"),
        varno_test::BuildArchive({member("filename_with_\x91o\x86.txt", 0x0014, 0),     // FAT, code page 437
                                  member("NTFS\x82\xff.TXT", 0x0B14, 0),                // NTFS, code page 437
                                  member("unix_\xc3\xa9.txt", 0x0314, 0),               // Unix, bytes as they are
                                  member("marked_\xc3\xa9.txt", 0x0014, 0x0800),        // UTF-8 by its mark
                                  member("bad_\xc3(.txt", 0x0314, 0x0800)}));           // marked, not UTF-8
    auto extracted = Vz({"x", "n.zip", "out"});
    EXPECT_EQ(extracted.status, 1) << extracted.err;
    EXPECT_NE(extracted.err.find("19963"), std::string::npos) << extracted.err;
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(Path("out"))) made.push_back(entry.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"NTFS\xc3\xa9\xc2\xa0.TXT", "filename_with_\xc3\xa6o\xc3\xa5.txt",
                                              "marked_\xc3\xa9.txt", "unix_\xc3\xa9.txt"}));

    // Patterns match the converted name; a rewrite stores converted names back as marked
    // UTF-8, the same in local and central headers, so a strict reader accepts the archive.
    ASSERT_EQ(Vz({"d", "n.zip", "bad_*.*", "NTFS\xc3\xa9*.*"}).status, 0);
    auto python = varno_test::RunProcess(
        {"python3", "-c",
         "import sys, zipfile\n"
         "z = zipfile.ZipFile(sys.argv[1])\n"
         "for i in z.infolist(): z.read(i); print(i.filename)\n",
         "n.zip"},
        dir_);
    ASSERT_EQ(python.status, 0) << python.err;
    EXPECT_NE(python.out.find("filename_with_\xc3\xa6o\xc3\xa5.txt\n"), std::string::npos) << python.out;
    EXPECT_EQ(python.out.find("NTFS"), std::string::npos) << python.out;
}

TEST_F(Vzip, BadCommandLinesExitWithTwoAndSayWhy) {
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
        EXPECT_EQ(r.err.rfind("vzip: ", 0), 0u) << r.err;
        EXPECT_FALSE(fs::exists(Path("x.zip")));
    }
}

}  // namespace
