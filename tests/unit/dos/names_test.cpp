// The drive map, DOS path resolution and case-insensitive name lookup.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/host_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::WriteHostFile;
using varno_test::ReadHostFile;
using varno_test::ScopedEnv;

TEST(DosDriveMap, ParsesLettersEitherCaseAndReportsMalformedEntriesOnce) {
    varno_test::TempDrives drives("CD");
    std::string map = "c=" + drives.Host('C') + ";bogus;DD=/x;E=relative;;d=" + drives.Host('D') +
                      ";C=/elsewhere";
    ScopedEnv env("VARNO_DRIVES", map.c_str());
    testing::internal::CaptureStderr();
    dos::ResetNamespace();
    dos::ResetNamespace();
    std::string errors = testing::internal::GetCapturedStderr();
    for (const char* entry : {"\"bogus\"", "\"DD=/x\"", "\"E=relative\"", "\"C=/elsewhere\""}) {
        size_t first = errors.find(entry);
        EXPECT_NE(first, std::string::npos) << entry << " in " << errors;
        EXPECT_EQ(errors.find(entry, first + 1), std::string::npos) << entry << " reported twice";
    }
    std::string host;
    ASSERT_EQ(dos::HostPath("C:\\F", dos::Purpose::kRead, &host), dos::kOk);
    EXPECT_EQ(host, drives.Host('C') + "/F");
    ASSERT_EQ(dos::HostPath("d:\\G", dos::Purpose::kRead, &host), dos::kOk);
    EXPECT_EQ(host, drives.Host('D') + "/G");
    EXPECT_EQ(dos::HostPath("E:\\G", dos::Purpose::kRead, &host), dos::kErrInvalidDrive);
    ASSERT_EQ(dos::HostPath("Z:\\usr\\bin", dos::Purpose::kRead, &host), dos::kOk);
    EXPECT_EQ(host, "/usr/bin");
}

TEST(DosDriveMap, DefaultCIsUnderXdgDataHomeAndCreated) {
    varno_test::TempDrives drives("C");
    std::string xdg = drives.Root() + "/xdg";
    ScopedEnv map("VARNO_DRIVES", nullptr);
    ScopedEnv data("XDG_DATA_HOME", xdg.c_str());
    dos::ResetNamespace();
    std::string host;
    ASSERT_EQ(dos::HostPath("C:\\VARNOWIN", dos::Purpose::kRead, &host), dos::kOk);
    EXPECT_EQ(host, xdg + "/varno/drive_c/VARNOWIN");
    EXPECT_TRUE(fs::is_directory(xdg + "/varno/drive_c"));
    EXPECT_EQ(dos::DosPathOf("/usr/bin"), "Z:\\usr\\bin");
}

TEST(DosDriveMap, UnmappedDriveIsError15) {
    varno_test::TempDrives drives("C");
    dos::File file;
    std::string out;
    EXPECT_EQ(dos::OpenFile("Q:\\X", dos::Access::kRead, &file), dos::kErrInvalidDrive);
    EXPECT_EQ(dos::FullPath("Q:\\X", &out), dos::kErrInvalidDrive);
    EXPECT_EQ(dos::SetCurrentDrive('Q'), dos::kErrInvalidDrive);
    EXPECT_EQ(dos::GetCurrentDirectory('Q', &out), dos::kErrInvalidDrive);
    uint64_t free = 0;
    EXPECT_EQ(dos::DiskFree('Q', &free), dos::kErrInvalidDrive);
}

TEST(DosDriveMap, MissingDriveDirectoryIsNotReady) {
    varno_test::TempDrives drives("C");
    std::string map = "C=" + drives.Host('C') + ";D=" + drives.Root() + "/gone";
    ScopedEnv env("VARNO_DRIVES", map.c_str());
    dos::ResetNamespace();
    uint8_t attributes = 0;
    EXPECT_EQ(dos::GetAttributes("D:\\X", &attributes), dos::kErrDriveNotReady);
    // A failed change of drive leaves the current drive as it was.
    EXPECT_EQ(dos::SetCurrentDrive('D'), dos::kErrDriveNotReady);
    EXPECT_EQ(dos::GetCurrentDrive(), 'C');
}

TEST(DosPaths, FullPathResolvesInsideTheDrive) {
    varno_test::TempDrives drives("CD");
    ASSERT_EQ(dos::MakeDirectory("C:\\WORK"), dos::kOk);
    ASSERT_EQ(dos::ChangeDirectory("C:\\WORK"), dos::kOk);
    struct Case {
        const char* path;
        const char* full;
    } cases[] = {
        {"C:\\..\\X", "C:\\X"},
        {"C:\\..\\..\\A\\..\\..\\B", "C:\\B"},
        {"c:/a/./b//c", "C:\\A\\B\\C"},
        {"file.txt", "C:\\WORK\\FILE.TXT"},
        {"..\\up", "C:\\UP"},
        {"\\rooted", "C:\\ROOTED"},
        {"C:rel", "C:\\WORK\\REL"},
        {"D:rel", "D:\\REL"},
        {"README.", "C:\\WORK\\README"},
        {"C:\\", "C:\\"},
    };
    for (const Case& c : cases) {
        std::string full;
        ASSERT_EQ(dos::FullPath(c.path, &full), dos::kOk) << c.path;
        EXPECT_EQ(full, c.full) << c.path;
    }
}

TEST(DosPaths, TooLongOrMalformedIsError3) {
    varno_test::TempDrives drives("C");
    std::string full;
    std::string longest = "C:\\" + std::string(252, 'A');  // 255 characters
    EXPECT_EQ(dos::FullPath(longest, &full), dos::kOk);
    EXPECT_EQ(full.size(), 255u);
    EXPECT_EQ(dos::FullPath(longest + "B", &full), dos::kErrPathNotFound);
    EXPECT_EQ(dos::FullPath("C:\\A\\...\\B", &full), dos::kErrPathNotFound);
    EXPECT_EQ(dos::FullPath("", &full), dos::kErrPathNotFound);
    // Made full through the current directory, the path grows past 255.
    std::string deep = std::string(120, 'D');
    ASSERT_EQ(dos::MakeDirectory("C:\\" + deep), dos::kOk);
    ASSERT_EQ(dos::ChangeDirectory("C:\\" + deep), dos::kOk);
    EXPECT_EQ(dos::FullPath(std::string(140, 'E'), &full), dos::kErrPathNotFound);
    dos::File file;
    EXPECT_EQ(dos::CreateFile(std::string(140, 'E'), 0, &file), dos::kErrPathNotFound);
    EXPECT_FALSE(fs::exists(drives.Host() + "/" + deep + "/" + std::string(140, 'E')));
}

TEST(DosPaths, SymbolicLinkOutOfTheDriveIsNotWrittenThrough) {
    varno_test::TempDrives drives("C");
    std::string outside = drives.Root() + "/outside";
    fs::create_directory(outside);
    WriteHostFile(outside + "/victim", "keep");
    fs::create_directory_symlink(outside, drives.Host() + "/out");
    fs::create_symlink(outside + "/victim", drives.Host() + "/victim");
    fs::create_symlink(outside + "/absent", drives.Host() + "/dangling");
    fs::create_directory(drives.Host() + "/in");
    fs::create_directory_symlink(drives.Host() + "/in", drives.Host() + "/inlink");

    dos::File file;
    std::string host;
    EXPECT_EQ(dos::CreateFile("C:\\OUT\\NEW", 0, &file), dos::kErrAccessDenied);
    EXPECT_EQ(dos::CreateFile("C:\\VICTIM", 0, &file), dos::kErrAccessDenied);
    EXPECT_EQ(dos::OpenFile("C:\\VICTIM", dos::Access::kWrite, &file), dos::kErrAccessDenied);
    EXPECT_EQ(dos::CreateFile("C:\\DANGLING", 0, &file), dos::kErrAccessDenied);
    EXPECT_EQ(dos::MakeDirectory("C:\\OUT\\SUB"), dos::kErrAccessDenied);
    EXPECT_EQ(dos::DeleteFile("C:\\OUT\\VICTIM"), dos::kErrAccessDenied);
    EXPECT_EQ(dos::HostPath("C:\\OUT\\X", dos::Purpose::kWrite, &host), dos::kErrAccessDenied);
    EXPECT_FALSE(fs::exists(outside + "/NEW"));
    EXPECT_FALSE(fs::exists(outside + "/absent"));
    EXPECT_EQ(ReadHostFile(outside + "/victim"), "keep");
    // Reading through it is allowed; a link within the drive is written through.
    ASSERT_EQ(dos::OpenFile("C:\\OUT\\VICTIM", dos::Access::kRead, &file), dos::kOk);
    ASSERT_EQ(dos::CreateFile("C:\\INLINK\\NEW", 0, &file), dos::kOk);
    EXPECT_TRUE(fs::exists(drives.Host() + "/in/NEW"));
    // A directory change never leaves the drive, and the host working directory stays.
    std::string before = fs::current_path().string();
    EXPECT_EQ(dos::ChangeDirectory("C:\\OUT"), dos::kErrPathNotFound);
    EXPECT_EQ(fs::current_path().string(), before);
    std::string current;
    ASSERT_EQ(dos::GetCurrentDirectory(0, &current), dos::kOk);
    EXPECT_EQ(current, "C:\\");
    ASSERT_EQ(dos::ChangeDirectory("C:\\INLINK"), dos::kOk);
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(drives.Host() + "/in"));
    ASSERT_EQ(dos::ChangeDirectory("C:\\"), dos::kOk);
    // Deleting the link removes the link, never its target.
    EXPECT_EQ(dos::DeleteFile("C:\\VICTIM"), dos::kOk);
    EXPECT_EQ(ReadHostFile(outside + "/victim"), "keep");
}

TEST(DosLookup, FindsAnyCaseAndPrefersTheExactCase) {
    varno_test::TempDrives drives("C");
    fs::create_directory(drives.Host() + "/Prog");
    WriteHostFile(drives.Host() + "/Prog/ReadMe.Txt", "mixed");
    WriteHostFile(drives.Host() + "/Prog/dup", "lower");
    WriteHostFile(drives.Host() + "/Prog/DUP", "upper");
    WriteHostFile(drives.Host() + "/Prog/Dup", "title");

    std::string host;
    ASSERT_EQ(dos::HostPath("C:\\PROG\\README.TXT", dos::Purpose::kRead, &host), dos::kOk);
    EXPECT_EQ(host, drives.Host() + "/Prog/ReadMe.Txt");
    ASSERT_EQ(dos::HostPath("c:\\prog\\readme.txt.", dos::Purpose::kRead, &host), dos::kOk);
    EXPECT_EQ(host, drives.Host() + "/Prog/ReadMe.Txt");
    for (const char* name : {"dup", "DUP", "Dup"}) {
        ASSERT_EQ(dos::HostPath(std::string("C:\\PROG\\") + name, dos::Purpose::kRead, &host), dos::kOk);
        EXPECT_EQ(host, drives.Host() + "/Prog/" + name);
    }
    // New names are created as given, below the directory as found.
    dos::File file;
    ASSERT_EQ(dos::CreateFile("C:\\PROG\\NewFile.Dat", 0, &file), dos::kOk);
    EXPECT_TRUE(fs::exists(drives.Host() + "/Prog/NewFile.Dat"));
    ASSERT_EQ(dos::HostPath("C:\\PROG\\ABSENT\\DEEPER", dos::Purpose::kRead, &host), dos::kOk);
    EXPECT_EQ(host, drives.Host() + "/Prog/ABSENT/DEEPER");
    // Creating a name that exists in another case truncates that file.
    ASSERT_EQ(dos::CreateFile("C:\\PROG\\README.TXT", 0, &file), dos::kOk);
    EXPECT_EQ(ReadHostFile(drives.Host() + "/Prog/ReadMe.Txt"), "");
    EXPECT_FALSE(fs::exists(drives.Host() + "/Prog/README.TXT"));
}

TEST(DosLookup, HostFileWithTrailingDotIsReached) {
    varno_test::TempDrives drives("C");
    WriteHostFile(drives.Host() + "/odd.", "dot");
    EXPECT_TRUE(dos::Exists("C:\\ODD", dos::Existence::kReadableFile));
    EXPECT_TRUE(dos::Exists("C:\\odd.", dos::Existence::kReadableFile));
}

TEST(DosPathOf, LongestMappingWinsAndCaseIsKept) {
    varno_test::TempDrives drives("CD");
    std::string map = "C=" + drives.Root() + ";D=" + drives.Host('D');
    ScopedEnv env("VARNO_DRIVES", map.c_str());
    dos::ResetNamespace();
    EXPECT_EQ(dos::DosPathOf(drives.Host('D') + "/Sub/File.txt"), "D:\\Sub\\File.txt");
    EXPECT_EQ(dos::DosPathOf(drives.Root() + "/other/../x"), "C:\\x");
    EXPECT_EQ(dos::DosPathOf("/etc/passwd"), "Z:\\etc\\passwd");
    EXPECT_EQ(dos::DosPathOf(drives.Host('D')), "D:\\");
}

TEST(DosCurrentDirectory, StartsFromTheHostWorkingDirectory) {
    varno_test::TempDrives drives("CD");
    fs::create_directories(drives.Host('D') + "/Work/Sub");
    fs::current_path(drives.Host('D') + "/Work/Sub");
    dos::ResetNamespace();
    EXPECT_EQ(dos::GetCurrentDrive(), 'D');
    std::string current;
    ASSERT_EQ(dos::GetCurrentDirectory(0, &current), dos::kOk);
    EXPECT_EQ(current, "D:\\WORK\\SUB");
    ASSERT_EQ(dos::GetCurrentDirectory('c', &current), dos::kOk);
    EXPECT_EQ(current, "C:\\");

    fs::current_path("/usr");
    dos::ResetNamespace();
    EXPECT_EQ(dos::GetCurrentDrive(), 'Z');
    ASSERT_EQ(dos::GetCurrentDirectory(0, &current), dos::kOk);
    EXPECT_EQ(current, "Z:\\USR");
}

TEST(DosCurrentDirectory, IsKeptPerDriveAndMovesTheHostDirectory) {
    varno_test::TempDrives drives("CD");
    ASSERT_EQ(dos::MakeDirectory("C:\\ONE"), dos::kOk);
    ASSERT_EQ(dos::MakeDirectory("D:\\TWO"), dos::kOk);
    ASSERT_EQ(dos::SetCurrentDrive('C'), dos::kOk);
    ASSERT_EQ(dos::ChangeDirectory("one"), dos::kOk);
    ASSERT_EQ(dos::ChangeDirectory("D:\\two"), dos::kOk);  // D: is not current: cwd stays
    EXPECT_EQ(fs::current_path(), fs::path(drives.Host('C') + "/ONE"));
    std::string current;
    ASSERT_EQ(dos::GetCurrentDirectory('D', &current), dos::kOk);
    EXPECT_EQ(current, "D:\\TWO");
    ASSERT_EQ(dos::SetCurrentDrive('d'), dos::kOk);
    EXPECT_EQ(dos::GetCurrentDrive(), 'D');
    EXPECT_EQ(fs::current_path(), fs::path(drives.Host('D') + "/TWO"));
    ASSERT_EQ(dos::GetCurrentDirectory('C', &current), dos::kOk);
    EXPECT_EQ(current, "C:\\ONE");
    EXPECT_EQ(dos::ChangeDirectory("C:\\NOWHERE"), dos::kErrPathNotFound);
    dos::File file;
    ASSERT_EQ(dos::CreateFile("C:\\ONE\\F", 0, &file), dos::kOk);
    EXPECT_EQ(dos::ChangeDirectory("C:\\ONE\\F"), dos::kErrPathNotFound);
}

namespace listings {

// Whether the DOS name `path` is found, in whatever case it was asked for.
bool Found(const std::string& path) {
    uint8_t attributes = 0;
    return dos::GetAttributes(path, &attributes) == dos::kOk;
}

}  // namespace listings

// A directory this process made is searched from what it created there; one read earlier is
// trusted only while its times are unchanged and were old when read. Whatever is remembered,
// changes made by others (the host here, a child program) and by this layer are seen.
TEST(DosLookup, RememberedListingsSeeEveryChange) {
    varno_test::TempDrives drives("C");
    const std::string host = drives.Host();
    fs::create_directory(host + "/Old");
    WriteHostFile(host + "/Old/Alpha.Txt", "a");
    // Times of a change well in the past: the listing of Old is remembered once read.
    sleep(3);
    ASSERT_TRUE(listings::Found("C:\\Old\\ALPHA.TXT"));
    WriteHostFile(host + "/Old/beta.txt", "b");  // at once, likely within the same clock tick
    EXPECT_TRUE(listings::Found("C:\\Old\\BETA.TXT"));
    fs::rename(host + "/Old/Alpha.Txt", host + "/Old/Gamma.Txt");
    EXPECT_FALSE(listings::Found("C:\\Old\\ALPHA.TXT"));
    EXPECT_TRUE(listings::Found("C:\\Old\\GAMMA.TXT"));

    ASSERT_EQ(dos::MakeDirectory("C:\\Made"), dos::kOk);
    ASSERT_EQ(dos::MakeDirectory("C:\\Made\\Sub"), dos::kOk);
    dos::File file;
    ASSERT_EQ(dos::CreateNewFile("C:\\Made\\Sub\\Mixed.Txt", 0, &file), dos::kOk);
    file.Close();
    EXPECT_TRUE(listings::Found("C:\\Made\\Sub\\MIXED.TXT"));
    EXPECT_FALSE(listings::Found("C:\\Made\\Sub\\OTHER.TXT"));
    EXPECT_EQ(dos::CreateNewFile("C:\\made\\sub\\MIXED.TXT", 0, &file), dos::kErrFileExists);
    // Deleted and renamed through the layer: the names go.
    ASSERT_EQ(dos::RenameFile("C:\\MADE\\SUB\\MIXED.TXT", "C:\\Made\\Sub\\Renamed.Txt"), dos::kOk);
    EXPECT_FALSE(listings::Found("C:\\Made\\Sub\\MIXED.TXT"));
    EXPECT_TRUE(listings::Found("C:\\Made\\Sub\\RENAMED.TXT"));
    ASSERT_EQ(dos::DeleteFile("C:\\MADE\\SUB\\RENAMED.TXT"), dos::kOk);
    EXPECT_FALSE(listings::Found("C:\\Made\\Sub\\RENAMED.TXT"));
    ASSERT_EQ(dos::CreateNewFile("C:\\Made\\Sub\\RENAMED.TXT", 0, &file), dos::kOk);
    file.Close();
    // A child program's names are seen once it has run.
    dos::ChildResult child = dos::RunChild("Z:\\bin\\sh", std::vector<std::string>{
                                                               "-c", ": > '" + host + "/Made/Sub/child.txt'"});
    ASSERT_EQ(child.exitWord, 0);
    EXPECT_TRUE(listings::Found("C:\\Made\\Sub\\CHILD.TXT"));
    // A directory removed and made again starts empty.
    ASSERT_EQ(dos::MakeDirectory("C:\\Made\\Gone"), dos::kOk);
    ASSERT_EQ(dos::CreateNewFile("C:\\Made\\Gone\\F.Txt", 0, &file), dos::kOk);
    file.Close();
    ASSERT_EQ(dos::DeleteFile("C:\\MADE\\GONE\\F.TXT"), dos::kOk);
    ASSERT_EQ(dos::RemoveDirectory("C:\\MADE\\GONE"), dos::kOk);
    fs::create_directory(host + "/Made/Gone");
    WriteHostFile(host + "/Made/Gone/g.txt", "g");
    EXPECT_TRUE(listings::Found("C:\\Made\\Gone\\G.TXT"));
    // Read within the clock tick of another process's change, a listing answers once and is
    // read again: a second change in that same tick may leave the directory's times as they were.
    fs::create_directory(host + "/Fresh");
    for (int round = 0; round < 20; ++round) {
        const std::string first = "first" + std::to_string(round) + ".txt";
        const std::string second = "second" + std::to_string(round) + ".txt";
        WriteHostFile(host + "/Fresh/" + first, "1");
        ASSERT_TRUE(listings::Found("C:\\FRESH\\FIRST" + std::to_string(round) + ".TXT"));
        WriteHostFile(host + "/Fresh/" + second, "2");
        EXPECT_TRUE(listings::Found("C:\\FRESH\\SECOND" + std::to_string(round) + ".TXT")) << second;
    }
}

// A directory that received new names keeps its listing trusted across the layer's own
// creations, yet still sees what another process does there afterwards, and a name in
// another case is never created twice.
TEST(DosLookup, ListingsExtendedByOwnCreationsStillSeeOthers) {
    varno_test::TempDrives drives("C");
    const std::string host = drives.Host();
    fs::create_directory(host + "/Dir");  // made by another process, just now
    WriteHostFile(host + "/Dir/Lower.txt", "l");
    dos::File file;
    for (const char* name : {"C:\\DIR\\ONE", "C:\\DIR\\TWO", "C:\\DIR\\THREE"}) {
        ASSERT_EQ(dos::CreateNewFile(name, 0, &file), dos::kOk) << name;
        file.Close();
    }
    EXPECT_EQ(dos::CreateNewFile("C:\\DIR\\lower.TXT", 0, &file), dos::kErrFileExists);
    EXPECT_EQ(dos::CreateNewFile("C:\\DIR\\two", 0, &file), dos::kErrFileExists);
    WriteHostFile(host + "/Dir/Late.Txt", "late");
    EXPECT_TRUE(listings::Found("C:\\DIR\\LATE.TXT"));
    EXPECT_EQ(dos::CreateNewFile("C:\\DIR\\late.txt", 0, &file), dos::kErrFileExists);
    fs::remove(host + "/Dir/ONE");
    EXPECT_FALSE(listings::Found("C:\\DIR\\one"));
    EXPECT_EQ(ReadHostFile(host + "/Dir/Late.Txt"), "late");
    size_t names = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(host + "/Dir")) ++names;
    EXPECT_EQ(names, 4u);  // Lower.txt, TWO, THREE, Late.Txt: no case twin was made
}

// New files are created on the descriptor of their directory held from the last creation
// there, only while that is still the directory the name names: whatever another process puts
// in its place meanwhile, the file lands where the name leads, never through a link out of
// the drive, and never through a link in the new name's place.
TEST(DosLookup, HeldDirectoriesFollowWhatTheNameNames) {
    struct Case {
        const char* what;
        std::function<void(const std::string& host, const std::string& outside)> change;
        dos::Error created;
        const char* landsIn;  // host directory (below the drive, or "outside") that gets NEW
    };
    const Case cases[] = {
        {"renamed, a new one made", [](const std::string& host, const std::string&) {
             fs::rename(host + "/DIR", host + "/Moved");
             fs::create_directory(host + "/DIR");
         }, dos::kOk, "DIR"},
        {"replaced by a link inside the drive", [](const std::string& host, const std::string&) {
             fs::rename(host + "/DIR", host + "/Moved");
             fs::create_directory(host + "/Inner");
             fs::create_directory_symlink(host + "/Inner", host + "/DIR");
         }, dos::kOk, "Inner"},
        {"replaced by a link out of the drive", [](const std::string& host, const std::string& outside) {
             fs::rename(host + "/DIR", host + "/Moved");
             fs::create_directory_symlink(outside, host + "/DIR");
         }, dos::kErrAccessDenied, nullptr},
        {"removed", [](const std::string& host, const std::string&) { fs::remove_all(host + "/DIR"); },
         dos::kErrPathNotFound, nullptr},
        {"the new name made a dangling link out of the drive", [](const std::string& host, const std::string& outside) {
             fs::create_symlink(outside + "/NEW", host + "/DIR/NEW");
         }, dos::kErrFileExists, nullptr},
        // The same directory, reached by its old name through a link: once the held
        // descriptor is due to be opened anew, the link out of the drive is refused.
        {"moved out of the drive, linked back", [](const std::string& host, const std::string& outside) {
             fs::rename(host + "/DIR", outside + "/DIR");
             fs::create_directory_symlink(outside + "/DIR", host + "/DIR");
             usleep(1200 * 1000);
         }, dos::kErrAccessDenied, nullptr},
    };
    for (const Case& c : cases) {
        varno_test::TempDrives drives("C");
        const std::string host = drives.Host();
        const std::string outside = drives.Root() + "/outside";
        fs::create_directory(outside);
        ASSERT_EQ(dos::MakeDirectory("C:\\DIR"), dos::kOk);
        dos::File file;
        ASSERT_EQ(dos::CreateNewFile("C:\\DIR\\FIRST", 0, &file), dos::kOk);
        file.Close();
        c.change(host, outside);
        EXPECT_EQ(dos::CreateNewFile("C:\\DIR\\NEW", 0, &file), c.created) << c.what;
        file.Close();
        for (const std::string& place : {host + "/DIR", host + "/Moved", host + "/Inner", outside, outside + "/DIR"}) {
            bool expected = c.landsIn && place == host + "/" + c.landsIn;
            bool there = !fs::is_symlink(place) && fs::exists(place + "/NEW");  // in the directory itself
            EXPECT_EQ(there, expected) << c.what << ": " << place;
        }
    }
}

}  // namespace
