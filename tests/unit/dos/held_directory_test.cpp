// Held directories: a walk by descriptors lists entries as find first/next does, never enters
// or opens a link, never reaches outside its drive, deletes entries themselves whatever their
// attributes, and tells a file's version apart once its content changes.
#include <linux/magic.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/held_directory.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::ReadHostFile;
using varno_test::WriteHostFile;

TEST(HeldDirectoryTest, ListsAndExaminesAsFindDoes) {
    varno_test::TempDrives drives;
    const std::string app = drives.Host() + "/APP";
    fs::create_directories(app + "/SUB");
    WriteHostFile(app + "/b.txt", "b");
    WriteHostFile(app + "/B.TXT", "B");
    WriteHostFile(app + "/A.TXT", "a");
    WriteHostFile(app + "/HIDDEN.TXT", "h");
    ASSERT_EQ(dos::SetAttributes("C:\\APP\\HIDDEN.TXT", dos::kAttrHidden | dos::kAttrArchive), 0);
    fs::create_directory_symlink(app + "/SUB", app + "/TOSUB");

    dos::HeldDirectory held;
    ASSERT_EQ(held.Open("C:\\app"), 0);
    std::vector<dos::HeldDirectory::Entry> entries;
    ASSERT_EQ(held.List(&entries), 0);
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "B.TXT", "HIDDEN.TXT", "SUB", "TOSUB", "b.txt"}));

    // Each entry's flags and attributes are what find first/next reports for it.
    for (const auto& entry : entries) {
        dos::Finder finder;
        dos::FindData found;
        ASSERT_EQ(finder.First("C:\\APP\\" + entry.name, dos::kAttrHidden | dos::kAttrSystem | dos::kAttrDirectory,
                               &found),
                  0)
            << entry.name;
        uint8_t attributes = 0;
        dos::FileVersion version;
        ASSERT_EQ(held.Examine(entry.name, &attributes, &version), 0) << entry.name;
        EXPECT_EQ(entry.caseCollision, found.caseCollision) << entry.name;
        EXPECT_EQ(entry.directory, (found.attributes & dos::kAttrDirectory) != 0) << entry.name;
        EXPECT_EQ(attributes | (entry.caseCollision ? dos::kAttrSystem : 0), found.attributes) << entry.name;
    }
}

TEST(HeldDirectoryTest, NeverFollowsALinkNorLeavesTheDrive) {
    varno_test::TempDrives drives;
    const std::string app = drives.Host() + "/APP";
    const std::string outside = drives.Root() + "/outside";
    fs::create_directories(app);
    fs::create_directories(outside);
    WriteHostFile(outside + "/SECRET.TXT", "secret");
    fs::create_directory_symlink(outside, app + "/OUT");
    fs::create_symlink(outside + "/SECRET.TXT", app + "/LINK.TXT");
    ASSERT_EQ(mkfifo((app + "/FIFO.TXT").c_str(), 0644), 0);
    fs::create_directory_symlink(outside, drives.Host() + "/AWAY");

    dos::HeldDirectory held;
    ASSERT_EQ(held.Open("C:\\APP"), 0);
    dos::HeldDirectory sub;
    EXPECT_EQ(sub.OpenSubdirectory(held, "OUT"), dos::kErrPathNotFound);
    EXPECT_FALSE(sub.IsOpen());
    dos::HeldDirectory away;
    EXPECT_EQ(away.Open("C:\\AWAY"), dos::kErrAccessDenied);
    EXPECT_FALSE(away.IsOpen());

    struct Case {
        const char* name;
        dos::Error open;
    } cases[] = {{"LINK.TXT", dos::kErrNotRegularFile},
                 {"FIFO.TXT", dos::kErrNotRegularFile},
                 {"OUT", dos::kErrNotRegularFile},
                 {"NUL", dos::kErrNotRegularFile},
                 {"../APP/LINK.TXT", dos::kErrFileNotFound},
                 {"..", dos::kErrFileNotFound}};
    for (const Case& c : cases) {
        dos::File file;
        dos::FileVersion version;
        EXPECT_EQ(held.OpenFile(c.name, &file, &version), c.open) << c.name;
        EXPECT_FALSE(file.IsOpen()) << c.name;
        EXPECT_NE(held.Version(c.name, &version), 0) << c.name;
    }
    for (const char* name : {"../outside/SECRET.TXT", "..", "NUL"}) {
        EXPECT_EQ(held.DeleteEntry(name), dos::kErrAccessDenied) << name;
    }
    // Deleting a link removes the link, never what it names.
    EXPECT_EQ(held.DeleteEntry("LINK.TXT"), 0);
    EXPECT_EQ(held.DeleteEntry("OUT"), 0);
    EXPECT_FALSE(fs::is_symlink(app + "/LINK.TXT"));
    EXPECT_FALSE(fs::is_symlink(app + "/OUT"));
    EXPECT_EQ(ReadHostFile(outside + "/SECRET.TXT"), "secret");
}

TEST(HeldDirectoryTest, DeletesReadOnlyFilesAndTellsVersionsApart) {
    varno_test::TempDrives drives;
    const std::string app = drives.Host() + "/APP";
    fs::create_directories(app + "/SUB");
    WriteHostFile(app + "/SUB/DATA.TXT", "one");
    ASSERT_EQ(dos::SetAttributes("C:\\APP\\SUB\\DATA.TXT", dos::kAttrReadOnly), 0);

    dos::HeldDirectory held, sub;
    ASSERT_EQ(held.Open("C:\\APP"), 0);
    ASSERT_EQ(sub.OpenSubdirectory(held, "SUB"), 0);
    dos::File file;
    dos::FileVersion opened, named;
    ASSERT_EQ(sub.OpenFile("DATA.TXT", &file, &opened), 0);
    ASSERT_EQ(sub.Version("DATA.TXT", &named), 0);
    EXPECT_EQ(opened, named);
    EXPECT_EQ(opened.size, 3u);
    file.Close();

    // Once the file clock (which may lag the time stamps) has passed the file's last change, a
    // new change gives another version, whatever its size.
    while (!dos::VersionSettledBefore(named, dos::FileClockNow())) usleep(1000);
    ASSERT_EQ(chmod((app + "/SUB/DATA.TXT").c_str(), 0644), 0);
    WriteHostFile(app + "/SUB/DATA.TXT", "two");
    dos::FileVersion changed;
    ASSERT_EQ(sub.Version("DATA.TXT", &changed), 0);
    EXPECT_EQ(changed.size, named.size);
    EXPECT_NE(changed, named);
    ASSERT_EQ(chmod((app + "/SUB/DATA.TXT").c_str(), 0444), 0);

    EXPECT_EQ(sub.DeleteEntry("DATA.TXT"), 0);
    EXPECT_FALSE(fs::exists(app + "/SUB/DATA.TXT"));
    EXPECT_FALSE(dos::Exists("C:\\APP\\SUB\\DATA.TXT", dos::Existence::kAnyEntry));
    EXPECT_EQ(held.DeleteEntry("SUB"), dos::kErrAccessDenied);
    EXPECT_TRUE(fs::is_directory(app + "/SUB"));
}

// A version counts as settled only where the file system stamps changes from this host's clock
// to the nanosecond: a share stamped by its server's clock, FAT's two-second stamps or a
// whole-second stamp could give a later change an earlier time, so such files are read again.
TEST(HeldDirectoryTest, ChangeTimesVouchOnlyOnLocalFineStampingFileSystems) {
    const int64_t fine = int64_t{1765000000} * 1000000000 + 123456789;
    const int64_t wholeSecond = int64_t{1765000000} * 1000000000;
    struct Case {
        int64_t type;
        int64_t changedNs;
        bool follows;
    } const cases[] = {
        {EXT4_SUPER_MAGIC, fine, true},         {TMPFS_MAGIC, fine, true},
        {XFS_SUPER_MAGIC, fine, true},          {BTRFS_SUPER_MAGIC, fine, true},
        {OVERLAYFS_SUPER_MAGIC, fine, true},    {EXT4_SUPER_MAGIC, wholeSecond, false},
        {NFS_SUPER_MAGIC, fine, false},         {SMB_SUPER_MAGIC, fine, false},
        {0xFF534D42 /* CIFS */, fine, false},   {MSDOS_SUPER_MAGIC, fine, false},
        {0x65735546 /* FUSE */, fine, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::ChangeTimesFollowThisClock(c.type, c.changedNs), c.follows) << std::hex << c.type;
    }
}

}  // namespace
