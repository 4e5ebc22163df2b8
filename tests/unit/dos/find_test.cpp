// Find first/next: search attributes, wildcards, long host names, case collisions.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

// Every name a search returns, in order.
std::vector<std::string> Names(const std::string& pattern, uint8_t search, dos::Error* last = nullptr) {
    std::vector<std::string> names;
    dos::Finder finder;
    dos::FindData found;
    dos::Error error = finder.First(pattern, search, &found);
    while (error == dos::kOk) {
        names.push_back(found.name);
        error = finder.Next(&found);
    }
    // The loop stops on any error. This lets a caller tell a search that ran out (kErrNoMoreFiles)
    // from one that never began, such as kErrPathNotFound, as both can return an empty list.
    if (last) *last = error;
    return names;
}

using List = std::vector<std::string>;

// The rows treat a name as two parts split at its last dot: archive.tar.gz has the extension gz,
// and NAME.EXT.BAK has BAK, so NAME.EXT misses it. A '?' may stand for nothing at the end of a
// part, as AB? matches AB, but not in the middle, as A?C misses AC.
TEST(DosWildcard, MatchesAsDosWithLongHostNames) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true},
        {"*.*", ".profile", true},
        {"*.*", "archive.tar.gz", true},
        {"*", "README", true},
        {"*", "README.TXT", false},
        {"*.TXT", "readme.txt", true},
        {"*.U0A", "program-with-a-long-name.tar.u0a", true},
        {"*.U0A", "PROG.U0B", false},
        {"A?C", "ABC", true},
        {"A?C", "AC", false},
        {"AB?", "AB", true},
        {"????????.???", "LONGNAME.TXT", true},
        {"????????.???", "LONGERNAME.TXT", false},
        {"R*ME.TXT", "RANYTHING.TXT", true},  // '*' ends its part
        {"README.", "README", true},
        {"README", "README.", true},
        {"FILE.T*", "file.text", true},
        {"FILE.T*", "file", false},
        {"*.", "NOEXT", true},
        {"*.", "HAS.EXT", false},
        {"NAME.EXT", "NAME.EXT.BAK", false},
        // Host names are UTF-8: '?' takes a whole character; only ASCII letters fold.
        {"CAF?.TXT", "caf\xc3\xa9.txt", true},
        {"CAF?.TXT", "caf\xc3\xa9" "e.txt", false},
        {"?.TXT", "\xe2\x82\xac.txt", true},
        {"CAF\xc3\xa9.*", "caf\xc3\xa9.txt", true},
        {"CAF\xc3\x89.*", "caf\xc3\xa9.txt", false},
        {"A?B", "A\xff" "B", true},  // a byte that starts no sequence counts alone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    }
}

// Gives each test a fresh C: drive whose directory Dir holds an entry of each kind a search treats
// differently. Host names are in mixed case while the tests ask mostly in capitals, so each search
// also crosses case.
class DosFind : public testing::Test {
protected:
    void SetUp() override {
        drives_ = std::make_unique<varno_test::TempDrives>("C");
        const std::string& host = drives_->Host();
        fs::create_directories(host + "/Dir/SUBDIR");
        // Each file gets five bytes, the size WildcardsAndResults expects.
        for (const char* name : {"Normal.txt", "readonly.TXT", "archive.txt", "hidden.txt", "system.txt",
                                 "both.txt", ".dotfile", "long-program-name.tar.u0a"}) {
            std::ofstream(host + "/Dir/" + name) << "12345";
        }
        dos::SetAttributes("C:\\DIR\\READONLY.TXT", dos::kAttrReadOnly);
        dos::SetAttributes("C:\\DIR\\ARCHIVE.TXT", dos::kAttrArchive);
        dos::SetAttributes("C:\\DIR\\HIDDEN.TXT", dos::kAttrHidden);
        dos::SetAttributes("C:\\DIR\\SYSTEM.TXT", dos::kAttrSystem);
        dos::SetAttributes("C:\\DIR\\BOTH.TXT", dos::kAttrHidden | dos::kAttrSystem);
        // The link and the FIFO are given no attribute, yet they must turn up only in searches
        // that ask for system entries.
        fs::create_symlink(host + "/Dir/Normal.txt", host + "/Dir/link.txt");
        mkfifo((host + "/Dir/fifo.txt").c_str(), 0666);
    }
    std::unique_ptr<varno_test::TempDrives> drives_;
};

// Ordinary files are found whatever the search attribute, and hidden, system and directory bits
// each add entries. An entry needs all its own bits asked for: both.txt, hidden and system,
// appears only when the two are given together. The volume label, read-only and archive bits
// change nothing here.
TEST_F(DosFind, SearchAttributeSelectsHiddenSystemAndDirectories) {
    const List ordinary = {".dotfile", "Normal.txt", "archive.txt", "long-program-name.tar.u0a", "readonly.TXT"};
    struct Case {
        uint8_t search;
        List extra;
    } cases[] = {
        {0, {}},
        {dos::kAttrVolumeLabel, {}},
        {dos::kAttrReadOnly | dos::kAttrArchive, {}},
        {dos::kAttrHidden, {"hidden.txt"}},
        {dos::kAttrSystem, {"fifo.txt", "link.txt", "system.txt"}},
        {dos::kAttrHidden | dos::kAttrSystem, {"both.txt", "fifo.txt", "hidden.txt", "link.txt", "system.txt"}},
        {dos::kAttrDirectory, {"SUBDIR"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> expected(ordinary.begin(), ordinary.end());
        expected.insert(c.extra.begin(), c.extra.end());
        List names = Names("C:\\DIR\\*.*", c.search);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected) << int(c.search);
        // The set comparison above ignores order, so it is checked apart. Names sort by byte
        // value, capitals before small letters: Normal.txt comes before archive.txt.
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    }
}

TEST_F(DosFind, WildcardsAndResults) {
    EXPECT_EQ(Names("C:\\DIR\\*.U0A", 0), List({"long-program-name.tar.u0a"}));
    EXPECT_EQ(Names("c:/dir/?ormal.*", 0), List({"Normal.txt"}));
    EXPECT_EQ(Names("C:\\DIR\\NORMAL.TXT", 0), List({"Normal.txt"}));
    // The two patterns that follow name no directory, so they depend on this one being current.
    // "C:R*.*" has a drive but no backslash after it, and is relative as well.
    ASSERT_EQ(dos::ChangeDirectory("C:\\DIR"), dos::kOk);
    EXPECT_EQ(Names("*.TXT", 0), List({"Normal.txt", "archive.txt", "readonly.TXT"}));
    EXPECT_EQ(Names("C:R*.*", 0), List({"readonly.TXT"}));

    dos::Finder finder;
    dos::FindData found;
    ASSERT_EQ(finder.First("C:\\DIR\\READONLY.TXT", 0, &found), dos::kOk);
    EXPECT_EQ(found.attributes, dos::kAttrReadOnly);
    EXPECT_EQ(found.size, 5u);
    EXPECT_EQ(found.hostMode, 0444u & ~static_cast<uint32_t>(umask(umask(0))));
    struct stat st;
    ASSERT_EQ(stat((drives_->Host() + "/Dir/readonly.TXT").c_str(), &st), 0);
    // A DOS stamp counts seconds in twos, so the host time is converted before comparing; an odd
    // second would not survive the trip.
    EXPECT_EQ(found.stamp, dos::ToDosDateTime(st.st_mtime));
    ASSERT_EQ(finder.First("C:\\DIR\\SUBDIR", dos::kAttrDirectory, &found), dos::kOk);
    EXPECT_EQ(found.attributes, dos::kAttrDirectory);
    // A directory's size is reported as 0, whatever the host gives for it.
    EXPECT_EQ(found.size, 0u);

    dos::Error last = dos::kOk;
    EXPECT_TRUE(Names("C:\\DIR\\*.ZZZ", 0, &last).empty());
    EXPECT_EQ(last, dos::kErrNoMoreFiles);
    Names("C:\\NODIR\\*.*", 0, &last);
    EXPECT_EQ(last, dos::kErrPathNotFound);
    Names("Q:\\*.*", 0, &last);
    EXPECT_EQ(last, dos::kErrInvalidDrive);
}

TEST_F(DosFind, NamesDifferingOnlyInCaseAreReportedAsSystem) {
    const std::string& host = drives_->Host();
    fs::create_directory(host + "/Clash");
    // The first three names are one name to DOS: case is ignored and a trailing dot adds nothing.
    // other.dat has no rival and stays ordinary.
    for (const char* name : {"Data.DAT", "DATA.dat", "data.dat.", "other.dat"}) std::ofstream(host + "/Clash/" + name) << "x";
    dos::Finder finder;
    dos::FindData found;
    std::set<std::string> colliding, plain;
    // The search must ask for system entries, or the colliding names would not be returned at all.
    for (dos::Error e = finder.First("C:\\CLASH\\*.*", dos::kAttrSystem, &found); e == dos::kOk; e = finder.Next(&found)) {
        (found.caseCollision ? colliding : plain).insert(found.name);
        // Nothing else in this directory is a system entry, so the flag and the attribute must
        // agree for every name.
        EXPECT_EQ(found.caseCollision, (found.attributes & dos::kAttrSystem) != 0) << found.name;
    }
    EXPECT_EQ(colliding, std::set<std::string>({"DATA.dat", "Data.DAT", "data.dat."}));
    EXPECT_EQ(plain, std::set<std::string>({"other.dat"}));
    EXPECT_EQ(Names("C:\\CLASH\\*.*", 0), List({"other.dat"}));  // a walk passes them by
}

// A host name holding '\' would name another file through a DOS path: a walk passes it by.
TEST_F(DosFind, NamesNoDosPathCanNameAreReportedAsSystem) {
    const std::string& host = drives_->Host();
    fs::create_directories(host + "/Odd/a");
    // On the host the backslash is an ordinary character of one file name. As a DOS path,
    // C:\ODD\a\b leads to the file b inside directory a, which holds "y" and not "x".
    std::ofstream(host + "/Odd/a\\b") << "x";
    std::ofstream(host + "/Odd/a/b") << "y";
    EXPECT_EQ(Names("C:\\ODD\\*.*", 0), List());
    EXPECT_EQ(Names("C:\\ODD\\*.*", dos::kAttrSystem), List({"a\\b"}));
}

TEST_F(DosFind, EntriesRemovedDuringTheSearchAreSkipped) {
    dos::Finder finder;
    dos::FindData found;
    ASSERT_EQ(finder.First("C:\\DIR\\*.TXT", 0, &found), dos::kOk);
    EXPECT_EQ(found.name, "Normal.txt");
    // archive.txt would be the next match after Normal.txt. It vanishes in mid-search, and Next
    // must go on to readonly.TXT instead of returning a missing entry or stopping with an error.
    fs::remove(drives_->Host() + "/Dir/archive.txt");
    ASSERT_EQ(finder.Next(&found), dos::kOk);
    EXPECT_EQ(found.name, "readonly.TXT");
    EXPECT_EQ(finder.Next(&found), dos::kErrNoMoreFiles);
    // A finished search stays finished: calling Next again repeats the same error.
    EXPECT_EQ(finder.Next(&found), dos::kErrNoMoreFiles);
}

}  // namespace
