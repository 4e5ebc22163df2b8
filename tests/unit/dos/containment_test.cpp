// The drive boundary under a racing neighbour, device names, names DOS forbids, and opening
// without following a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::ReadHostFile;
using varno_test::WriteHostFile;

// Tests where DOS names may lead: a racing neighbour must not carry an operation outside the
// drive, device names must not become files, and forbidden characters must not get into new names.
// The tests act through the dos:: calls and then look at the host directory itself, often by
// comparing its whole set of names, so a stray entry shows as well as a lost one. In the race
// test, a thread rearranges the drive while the main thread runs operations, and the outside
// directory is examined only after that thread has ended.
std::set<std::string> NamesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

// Another user of the share keeps swapping C:\SUB with a link to a directory outside the
// drive, and turning the last names used below into links to files outside, while a table
// of operations runs on those names. Whatever each operation answers, nothing outside the
// drive changes and the working directory never leaves it.
TEST(DosContainment, HoldsWhileANeighbourSwapsInLinks) {
    varno_test::TempDrives drives("C");
    const std::string outside = drives.Root() + "/outside";
    fs::create_directory(outside);
    // D is left out on purpose: a directory made through a planted link would appear outside as a
    // new name and break the comparison at the end.
    const std::set<std::string> victims = {"F", "G", "R"};
    for (const std::string& name : victims) WriteHostFile(outside + "/" + name, "keep");
    const fs::perms victimMode = fs::status(outside + "/F").permissions();
    const std::string sub = drives.Host() + "/SUB";
    const std::string swap = drives.Host() + "/SWAP";
    fs::create_directory(sub);
    fs::create_directory_symlink(outside, swap);
    // This descriptor stays with the real directory whichever name it has at the moment. Going by
    // the path instead, the neighbour's own unlinks would at times pass through the link and
    // delete the victims.
    const int realSub = open(sub.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(realSub, 0);
    char rootBuffer[PATH_MAX];
    // getcwd reports a path with links resolved, so the prefix it is compared with must be
    // resolved as well.
    ASSERT_NE(realpath(drives.Host().c_str(), rootBuffer), nullptr);
    const std::string root = rootBuffer;

    std::atomic<bool> stop{false};
    std::thread neighbour([&] {
        while (!stop) {
            // The exchange is atomic: SUB exists at every moment, either as the real directory or
            // as the link, and an operation can meet the change between any two of its steps.
            renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);
            for (const char* name : {"F", "G", "D", "R"}) {
                // The name has to be free before symlinkat can take it. With flags of 0 a
                // directory is not removed, so a D made by the operations stays until
                // RemoveDirectory takes it.
                unlinkat(realSub, name, 0);
                symlinkat((outside + "/" + name).c_str(), realSub, name);
            }
            std::this_thread::yield();
            // Removing the links again lets the operations meet absent names too, so that creating
            // and renaming get a chance to succeed.
            for (const char* name : {"F", "G", "D", "R"}) unlinkat(realSub, name, 0);
        }
    });

    using Operation = void (*)();
    // Results are mostly ignored, because success and failure are both proper answers in a race.
    // Only the state outside the drive counts.
    const Operation operations[] = {
        [] {
            dos::File file;
            // Had this opened the victim, "new" would replace its "keep".
            if (dos::CreateFile("C:\\SUB\\F", 0, &file) == dos::kOk) file.Write("new", 3);
        },
        [] {
            dos::File file;
            if (dos::OpenFile("C:\\SUB\\G", dos::Access::kReadWrite, &file) == dos::kOk) {
                file.Write("changed", 7);
                file.Seek(0, dos::SeekFrom::kStart);
                file.Truncate();
            }
        },
        [] {
            dos::File file;
            dos::CreateNewFile("C:\\SUB\\G", dos::kAttrReadOnly, &file);
        },
        [] { dos::DeleteFile("C:\\SUB\\F"); },
        [] { dos::DeleteFile("C:\\SUB\\G"); },
        [] { dos::MakeDirectory("C:\\SUB\\D"); },
        [] { dos::RemoveDirectory("C:\\SUB\\D"); },
        [] { dos::RenameFile("C:\\SUB\\F", "C:\\SUB\\R"); },
        [] { dos::RenameFile("C:\\SUB\\R", "C:\\MOVED"); },
        [] { dos::ReplaceFile("C:\\SUB\\G", "C:\\SUB\\F"); },
        [] { dos::SetAttributes("C:\\SUB\\F", dos::kAttrReadOnly | dos::kAttrHidden); },
        [] { dos::SetAttributes("C:\\SUB\\R", 0); },
    };
    int rounds = 0;
    bool cwdInside = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        for (Operation operation : operations) operation();
        if (dos::ChangeDirectory("C:\\SUB") == dos::kOk) {
            char cwd[PATH_MAX];
            std::string here = getcwd(cwd, sizeof cwd) ? cwd : "";
            // Only the start of the path is compared, so the real directory passes under either
            // name, SUB or SWAP. If getcwd fails, the empty string does not match and counts as
            // outside.
            cwdInside = cwdInside && here.compare(0, root.size(), root) == 0;
            dos::File file;
            // A relative name lands wherever the process really stands; outside the drive, CD.TXT
            // would turn up among the victims.
            if (dos::CreateFile("CD.TXT", 0, &file) == dos::kOk) file.Close();
            ASSERT_EQ(dos::ChangeDirectory("C:\\"), dos::kOk);
        }
        ++rounds;
    }
    stop = true;
    // The thread must have ended before realSub is closed, as it still uses it, and before the
    // victims are checked.
    neighbour.join();
    close(realSub);

    // Guards against a run so slow that the race was hardly tried.
    EXPECT_GT(rounds, 10);
    EXPECT_TRUE(cwdInside);
    EXPECT_EQ(NamesIn(outside), victims);
    for (const std::string& name : victims) {
        const std::string host = outside + "/" + name;
        EXPECT_EQ(ReadHostFile(host), "keep") << name;
        EXPECT_EQ(fs::status(host).permissions(), victimMode) << name;
        char value[16];
        // A negative result is wanted: SetAttributes on F must not have left its mark on a victim.
        EXPECT_LT(getxattr(host.c_str(), "user.DOSATTRIB", value, sizeof value), 0) << name;
    }
}

TEST(DosDevices, AreDevicesInEveryDirectoryWithAnyExtension) {
    varno_test::TempDrives drives("C");
    fs::create_directory(drives.Host() + "/SUB");
    // NUL and CON can be opened, while the AUX, PRN, COM and LPT names tried are known but
    // refused. The whole name before the dot has to match, so NULL and CONFIG.SYS are ordinary
    // files, as are COM5 and LPT0. A missing directory is reported before the device is
    // considered.
    struct Case {
        const char* path;
        dos::Error create;  // CreateFile and OpenFile for writing
        bool file;          // a host file comes into being
    } cases[] = {
        {"C:\\NUL", dos::kOk, false},
        {"C:\\SUB\\nul.txt", dos::kOk, false},
        {"NUL.", dos::kOk, false},
        {"C:\\SUB\\CON.TXT", dos::kOk, false},
        {"AUX", dos::kErrAccessDenied, false},
        {"C:\\SUB\\PRN.DAT", dos::kErrAccessDenied, false},
        {"com1", dos::kErrAccessDenied, false},
        {"LPT4.X", dos::kErrAccessDenied, false},
        {"C:\\MISSING\\NUL", dos::kErrPathNotFound, false},
        {"COM5", dos::kOk, true},
        {"LPT0", dos::kOk, true},
        {"NULL", dos::kOk, true},
        {"CONFIG.SYS", dos::kOk, true},
    };
    for (const Case& c : cases) {
        dos::File file;
        EXPECT_EQ(dos::CreateFile(c.path, 0, &file), c.create) << c.path;
        file.Close();
        EXPECT_EQ(dos::OpenFile(c.path, dos::Access::kWrite, &file), c.create) << c.path;
        file.Close();
        size_t entries = NamesIn(drives.Host()).size() + NamesIn(drives.Host() + "/SUB").size();
        EXPECT_EQ(entries != 1, c.file) << c.path;  // SUB alone, or SUB and the new file
        // Takes the count back to 1, SUB alone, for the next row.
        if (c.file) dos::DeleteFile(c.path);
    }
    // NUL takes every write and reads empty.
    dos::File nul;
    ASSERT_EQ(dos::OpenFile("C:\\SUB\\NUL", dos::Access::kReadWrite, &nul), dos::kOk);
    EXPECT_EQ(nul.Write("lost", 4), dos::kOk);
    char byte;
    // Starts at 1 so that the 0 expected below must have been written by Read.
    size_t got = 1;
    EXPECT_EQ(nul.Read(&byte, 1, &got), dos::kOk);
    EXPECT_EQ(got, 0u);
    // The entry of a device can be neither changed nor removed; it exists where its directory does.
    WriteHostFile(drives.Host() + "/X", "x");
    EXPECT_EQ(dos::DeleteFile("NUL"), dos::kErrAccessDenied);
    // A device is refused as the new name here and as the old name in the next call.
    EXPECT_EQ(dos::RenameFile("X", "PRN.TXT"), dos::kErrAccessDenied);
    EXPECT_EQ(dos::RenameFile("CON", "Y"), dos::kErrAccessDenied);
    EXPECT_EQ(dos::MakeDirectory("AUX"), dos::kErrAccessDenied);
    EXPECT_EQ(dos::SetAttributes("NUL", dos::kAttrHidden), dos::kErrAccessDenied);
    EXPECT_TRUE(dos::Exists("C:\\SUB\\NUL", dos::Existence::kReadableFile));
    EXPECT_FALSE(dos::Exists("C:\\MISSING\\NUL", dos::Existence::kReadableFile));
    // X is still there under its own name, and none of the refused calls left an entry.
    EXPECT_EQ(NamesIn(drives.Host()), (std::set<std::string>{"SUB", "X"}));
}

TEST(DosNames, NewNamesWithCharactersDosForbidsAreRefused) {
    varno_test::TempDrives drives("C");
    WriteHostFile(drives.Host() + "/OLD", "old");
    for (const char* name : {"A*B.TXT", "Q?.TXT", "C:\\A:B", "X\"Y", "A<B", "A>B", "A|B", "TAB\tX", "BELL\a"}) {
        dos::File file;
        EXPECT_EQ(dos::CreateFile(name, 0, &file), dos::kErrPathNotFound) << name;
        EXPECT_EQ(dos::CreateNewFile(name, 0, &file), dos::kErrPathNotFound) << name;
        EXPECT_EQ(dos::MakeDirectory(name), dos::kErrPathNotFound) << name;
        // The old name is valid and exists, so the error can only be about the new one. The check
        // after the loop shows that OLD was not moved.
        EXPECT_EQ(dos::RenameFile("OLD", name), dos::kErrPathNotFound) << name;
    }
    EXPECT_EQ(NamesIn(drives.Host()), std::set<std::string>{"OLD"});
    // A trailing blank or dot is dropped, as DOS drops it.
    dos::File file;
    ASSERT_EQ(dos::CreateFile("FOO ", 0, &file), dos::kOk);
    ASSERT_EQ(dos::MakeDirectory("DIR. "), dos::kOk);
    EXPECT_EQ(NamesIn(drives.Host()), (std::set<std::string>{"DIR", "FOO", "OLD"}));
    // Looking up a name drops the trailing dot as creating does, so "foo." finds the file that was
    // asked for as "FOO ".
    EXPECT_TRUE(dos::Exists("foo.", dos::Existence::kReadableFile));
    EXPECT_EQ(dos::RenameFile("FOO", "BAR  "), dos::kOk);
    EXPECT_TRUE(dos::Exists("BAR", dos::Existence::kReadableFile));
}

TEST(DosNames, BytesAbove127PassThroughAndFoldOnlyAscii) {
    varno_test::TempDrives drives("C");
    WriteHostFile(drives.Host() + "/caf\xc3\xa9.txt", "utf-8");
    EXPECT_TRUE(dos::Exists("CAF\xc3\xa9.TXT", dos::Existence::kReadableFile));
    // The two spellings differ in the last byte of the accented letter, a9 against 89. Only A to Z
    // are folded, so this is another name, while CAF and TXT matched in the check before.
    EXPECT_FALSE(dos::Exists("CAF\xc3\x89.TXT", dos::Existence::kReadableFile));
    dos::Finder finder;
    dos::FindData found;
    // The question mark stands for the whole accented letter although it takes two bytes, and the
    // name comes back in the host's spelling.
    ASSERT_EQ(finder.First("C:\\CAF?.TXT", 0, &found), dos::kOk);
    EXPECT_EQ(found.name, "caf\xc3\xa9.txt");
}

TEST(DosFiles, OpenWithoutFollowingTellsSpecialEntriesApart) {
    varno_test::TempDrives drives("C");
    WriteHostFile(drives.Host() + "/PLAIN", "plain");
    fs::create_symlink(drives.Host() + "/PLAIN", drives.Host() + "/LINK");
    fs::create_directory(drives.Host() + "/DIR");
    ASSERT_EQ(mkfifo((drives.Host() + "/FIFO").c_str(), 0644), 0);
    // The link is refused even though it leads to an ordinary file, and its lower-case spelling is
    // still matched first. An absent file and an absent directory keep their separate errors.
    struct Case {
        const char* path;
        dos::Error error;
    } cases[] = {
        {"C:\\PLAIN", dos::kOk},
        {"C:\\link", dos::kErrNotRegularFile},
        {"C:\\FIFO", dos::kErrNotRegularFile},  // and never blocks
        {"C:\\DIR", dos::kErrNotRegularFile},
        {"C:\\NUL", dos::kErrNotRegularFile},
        {"C:\\ABSENT", dos::kErrFileNotFound},
        {"C:\\ABSENT\\X", dos::kErrPathNotFound},
    };
    for (const Case& c : cases) {
        dos::File file;
        EXPECT_EQ(dos::OpenFileNoFollow(c.path, &file), c.error) << c.path;
    }
    dos::File file;
    ASSERT_EQ(dos::OpenFileNoFollow("C:\\PLAIN", &file), dos::kOk);
    // Set by path while the file is already open, so the status below must come from the file as
    // it is now and not from the moment of opening.
    ASSERT_EQ(dos::SetAttributes("C:\\PLAIN", dos::kAttrReadOnly | dos::kAttrArchive), dos::kOk);
    dos::FileStatus status;
    ASSERT_EQ(file.Status(&status), dos::kOk);
    EXPECT_EQ(status.size, 5u);
    EXPECT_EQ(status.attributes, dos::kAttrReadOnly | dos::kAttrArchive);
    // Read-only also shows in the host mode: none of the three write bits is left.
    EXPECT_EQ(status.hostMode & 0222, 0u);
    dos::FileIdentity identity;
    ASSERT_EQ(file.Identity(&identity), dos::kOk);
    // Status and Identity must agree on the same open file, so that a caller may compare a value
    // from one with a value from the other.
    EXPECT_EQ(status.identity, identity);
}

}  // namespace
