// Files and directories: open, create, exclusive creation, read/write/seek/truncate, time
// stamps, failed writes, delete, rename, ReplaceFile, make/remove directory, disk free.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::WriteHostFile;
using varno_test::ReadHostFile;

// Runs the dos file and directory calls against temporary drives and checks both the error
// returned and what the host file system holds afterwards. Each test builds its own drives, so no
// test relies on files left by another. Many paths are spelled in another case than the host name,
// which makes the case-blind lookup part of what is tested. Two tests fork, and their children
// report through exit statuses and host files, because a gtest failure recorded in a child would
// not reach the parent.
TEST(DosFiles, WriteSeekReadTruncate) {
    varno_test::TempDrives drives("C");
    dos::File file;
    ASSERT_EQ(dos::CreateFile("C:\\DATA.BIN", 0, &file), dos::kOk);
    ASSERT_EQ(file.Write("hello world", 11), dos::kOk);
    uint64_t position = 0, size = 0;
    // Eleven bytes were written, so five back from the end is 11 - 5 = 6, the "w" of "world".
    ASSERT_EQ(file.Seek(-5, dos::SeekFrom::kEnd, &position), dos::kOk);
    EXPECT_EQ(position, 6u);
    char buffer[16] = {};
    size_t got = 0;
    ASSERT_EQ(file.Read(buffer, sizeof buffer, &got), dos::kOk);
    EXPECT_EQ(std::string(buffer, got), "world");
    // At the end of the file Read succeeds with a count of 0. Callers must look at the count,
    // since the error alone does not tell them the data has ended.
    ASSERT_EQ(file.Read(buffer, sizeof buffer, &got), dos::kOk);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(file.Seek(5, dos::SeekFrom::kStart), dos::kOk);
    // Truncate takes no length: it cuts at the current position, here 5, which is why the Seek
    // comes first.
    ASSERT_EQ(file.Truncate(), dos::kOk);
    ASSERT_EQ(file.Size(&size), dos::kOk);
    EXPECT_EQ(size, 5u);
    ASSERT_EQ(file.Seek(0, dos::SeekFrom::kStart), dos::kOk);
    // Six bytes are asked of a five-byte file. Where Read would return a smaller count, ReadExact
    // makes it an error.
    EXPECT_EQ(file.ReadExact(buffer, 6), dos::kErrShortRead);
    EXPECT_EQ(file.Seek(-1, dos::SeekFrom::kStart), dos::kErrInvalidFunction);
    ASSERT_EQ(file.Close(), dos::kOk);
    EXPECT_EQ(ReadHostFile(drives.Host() + "/DATA.BIN"), "hello");
    // A closed File gives kErrInvalidHandle, while one open only for reading gives
    // kErrAccessDenied below, so a caller can tell the two apart.
    EXPECT_EQ(file.Write("x", 1), dos::kErrInvalidHandle);

    ASSERT_EQ(dos::OpenFile("c:\\data.bin", dos::Access::kRead, &file), dos::kOk);
    EXPECT_EQ(file.Write("x", 1), dos::kErrAccessDenied);
    EXPECT_EQ(file.Truncate(), dos::kErrAccessDenied);
    // The move hands the open file over: the source must report itself closed and the target must
    // still read. The refused Write and Truncate must also have left the position at 0, or five
    // bytes could not be read.
    dos::File moved = std::move(file);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(moved.ReadExact(buffer, 5), dos::kOk);
}

TEST(DosFiles, OpenErrors) {
    varno_test::TempDrives drives("C");
    fs::create_directory(drives.Host() + "/DIR");
    // A plain POSIX open of a FIFO waits for its other end, so an OpenFile that did no more than
    // that would hang this test instead of failing it.
    mkfifo((drives.Host() + "/PIPE").c_str(), 0666);
    WriteHostFile(drives.Host() + "/FILE", "x");
    dos::File file;
    struct Case {
        const char* path;
        dos::Access access;
        dos::Error error;
    } cases[] = {
        {"C:\\MISSING", dos::Access::kRead, dos::kErrFileNotFound},
        {"C:\\NODIR\\MISSING", dos::Access::kRead, dos::kErrPathNotFound},
        {"C:\\FILE\\MISSING", dos::Access::kRead, dos::kErrPathNotFound},
        {"C:\\DIR", dos::Access::kRead, dos::kErrAccessDenied},
        {"C:\\PIPE", dos::Access::kRead, dos::kErrAccessDenied},
        {"C:\\PIPE", dos::Access::kWrite, dos::kErrAccessDenied},
    };
    // A missing last name is kErrFileNotFound. A parent that is missing, or is a file as in
    // FILE\MISSING, is kErrPathNotFound.
    for (const Case& c : cases) {
        EXPECT_EQ(dos::OpenFile(c.path, c.access, &file), c.error) << c.path;
    }
    EXPECT_EQ(dos::CreateFile("C:\\NODIR\\NEW", 0, &file), dos::kErrPathNotFound);
    EXPECT_EQ(dos::CreateFile("C:\\FILE\\NEW", 0, &file), dos::kErrPathNotFound);
    EXPECT_EQ(dos::DeleteFile("C:\\FILE\\NEW"), dos::kErrPathNotFound);
    EXPECT_EQ(dos::CreateFile("C:\\DIR", 0, &file), dos::kErrAccessDenied);
    EXPECT_FALSE(dos::Exists("C:\\DIR", dos::Existence::kReadableFile));
    EXPECT_FALSE(dos::Exists("C:\\MISSING", dos::Existence::kReadableFile));
}

TEST(DosFiles, TimeStampsFollowTheFile) {
    varno_test::TempDrives drives("C");
    dos::File file;
    ASSERT_EQ(dos::CreateFile("C:\\STAMPED", 0, &file), dos::kOk);
    ASSERT_EQ(file.Write("abc", 3), dos::kOk);
    // Packed DOS form. The date holds the year counted from 1980 (15), the month (6) and the day
    // (30). The time holds 13 hours, 45 minutes and the seconds in units of two, so 7 means 14
    // seconds.
    dos::DosDateTime stamp{static_cast<uint16_t>((15 << 9) | (6 << 5) | 30),
                           static_cast<uint16_t>((13 << 11) | (45 << 5) | 7)};
    // Set after the write, which would otherwise move the host's modification time on. The stat
    // below then shows that Close leaves the stamp alone too.
    ASSERT_EQ(file.SetTime(stamp), dos::kOk);
    ASSERT_EQ(file.Close(), dos::kOk);
    struct stat st;
    ASSERT_EQ(stat((drives.Host() + "/STAMPED").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, dos::FromDosDateTime(stamp));
    ASSERT_EQ(dos::OpenFile("C:\\STAMPED", dos::Access::kRead, &file), dos::kOk);
    dos::DosDateTime read;
    ASSERT_EQ(file.GetTime(&read), dos::kOk);
    EXPECT_EQ(read, stamp);
}

TEST(DosFiles, ExclusiveCreationRefusesAnyCase) {
    varno_test::TempDrives drives("C");
    WriteHostFile(drives.Host() + "/lock.vlk", "held");
    dos::File file;
    // The host file is lower case, so on a case-sensitive host an exclusive open of LOCK.VLK would
    // succeed. The refusal has to come from a lookup that ignores case.
    EXPECT_EQ(dos::CreateNewFile("C:\\LOCK.VLK", 0, &file), dos::kErrFileExists);
    EXPECT_EQ(ReadHostFile(drives.Host() + "/lock.vlk"), "held");
    ASSERT_EQ(dos::CreateNewFile("C:\\NEW.VLK", dos::kAttrReadOnly | dos::kAttrHidden, &file), dos::kOk);
    ASSERT_EQ(file.Write("mine", 4), dos::kOk);  // created read-only, still writable
    file.Close();
    uint8_t attributes = 0;
    ASSERT_EQ(dos::GetAttributes("C:\\NEW.VLK", &attributes), dos::kOk);
    EXPECT_EQ(attributes, dos::kAttrReadOnly | dos::kAttrHidden);
    // CreateFile may not empty an existing file that is read-only; the attribute only spared the
    // handle that created it.
    EXPECT_EQ(dos::CreateFile("C:\\NEW.VLK", 0, &file), dos::kErrAccessDenied);
}

// Two processes race for each of 1000 names: exactly one wins each.
TEST(DosFiles, ExclusiveCreationRaceHasOneWinner) {
    varno_test::TempDrives drives("C");
    constexpr int kNames = 1000;
    int start[2];
    // The pipe is a starting gate: nothing is written to it, and closing its write ends is the
    // signal.
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            char go;
            // A child must drop its own copy of the write end, or its read below would never see
            // the end of the pipe.
            close(start[1]);
            // Blocks until every write end is closed, then returns 0. Any other result means the
            // gate failed, reported as status 3.
            if (read(start[0], &go, 1) != 0) _exit(3);
            dos::ResetNamespace();
            int wins = 0;
            // Both children take the names in the same order, so that they meet on the same name
            // as often as possible.
            for (int i = 0; i < kNames; ++i) {
                dos::File file;
                std::string name = "C:\\RACE" + std::to_string(i);
                if (dos::CreateNewFile(name, 0, &file) == dos::kOk) {
                    file.Write(child ? "B" : "A", 1);
                    ++wins;
                }
            }
            // The temporary stream is flushed and closed when this statement ends. That matters
            // because _exit flushes nothing.
            std::ofstream(drives.Host() + "/wins" + std::to_string(child)) << wins;
            // Ends the child without running the destructor of drives or the remaining tests, both
            // of which belong to the parent.
            _exit(0);
        }
    }
    close(start[0]);
    close(start[1]);  // both children start together
    // The parent must wait for both children before it reads their win counts.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int total = std::stoi(ReadHostFile(drives.Host() + "/wins0")) +
                std::stoi(ReadHostFile(drives.Host() + "/wins1"));
    // A name won twice would make the sum 1001 and a name won by neither 999. The contents checked
    // below show that each winner's write arrived whole.
    EXPECT_EQ(total, kNames);
    for (int i = 0; i < kNames; ++i) {
        std::string content = ReadHostFile(drives.Host() + "/RACE" + std::to_string(i));
        ASSERT_TRUE(content == "A" || content == "B") << i << ": " << content;
    }
}

// The host's permission bits would not protect these files: deleting needs write permission on the
// directory only, and root passes the checks on the file as well. The read-only attribute must
// therefore be tested by the dos calls themselves.
TEST(DosFiles, DeleteRespectsReadOnlyAlsoForRoot) {
    varno_test::TempDrives drives("C");
    dos::File file;
    ASSERT_EQ(dos::CreateFile("C:\\KEEP", dos::kAttrReadOnly, &file), dos::kOk);
    file.Close();
    ASSERT_EQ(dos::CreateFile("C:\\GONE", 0, &file), dos::kOk);
    file.Close();
    fs::create_directory(drives.Host() + "/DIR");
    EXPECT_EQ(dos::DeleteFile("C:\\KEEP"), dos::kErrAccessDenied);
    EXPECT_EQ(dos::OpenFile("C:\\KEEP", dos::Access::kWrite, &file), dos::kErrAccessDenied);
    EXPECT_EQ(dos::OpenFile("C:\\KEEP", dos::Access::kReadWrite, &file), dos::kErrAccessDenied);
    EXPECT_EQ(dos::DeleteFile("C:\\DIR"), dos::kErrAccessDenied);
    EXPECT_EQ(dos::DeleteFile("C:\\NONE"), dos::kErrFileNotFound);
    EXPECT_EQ(dos::DeleteFile("C:\\NODIR\\NONE"), dos::kErrPathNotFound);
    EXPECT_EQ(dos::DeleteFile("c:\\gone"), dos::kOk);
    EXPECT_TRUE(fs::exists(drives.Host() + "/KEEP"));
    EXPECT_FALSE(fs::exists(drives.Host() + "/GONE"));
    // With the attribute cleared the same delete succeeds, so it alone caused the refusal above.
    ASSERT_EQ(dos::SetAttributes("C:\\KEEP", 0), dos::kOk);
    EXPECT_EQ(dos::DeleteFile("C:\\KEEP"), dos::kOk);
}

TEST(DosFiles, RenameRefusesAnExistingTarget) {
    varno_test::TempDrives drives("CD");
    WriteHostFile(drives.Host() + "/a", "a");
    WriteHostFile(drives.Host() + "/b", "b");
    fs::create_directory(drives.Host() + "/SUB");
    // A POSIX rename would silently replace b. RenameFile has to look for the target first, in any
    // case, and leave both files as they were.
    EXPECT_EQ(dos::RenameFile("C:\\A", "C:\\B"), dos::kErrAccessDenied);
    EXPECT_EQ(ReadHostFile(drives.Host() + "/b"), "b");
    EXPECT_EQ(dos::RenameFile("C:\\A", "D:\\A"), dos::kErrNotSameDevice);
    EXPECT_EQ(dos::RenameFile("C:\\NONE", "C:\\X"), dos::kErrFileNotFound);
    EXPECT_EQ(dos::RenameFile("C:\\A", "C:\\NODIR\\X"), dos::kErrPathNotFound);
    // The new name reaches the host spelled as the caller gave it, mixed case included.
    ASSERT_EQ(dos::RenameFile("C:\\A", "C:\\SUB\\Moved"), dos::kOk);
    EXPECT_EQ(ReadHostFile(drives.Host() + "/SUB/Moved"), "a");
    // Source and target both find the entry Moved. The rule against existing targets must not
    // count the file being renamed, or its case could never be changed.
    ASSERT_EQ(dos::RenameFile("C:\\SUB\\MOVED", "C:\\SUB\\MOVED"), dos::kOk);  // change of case
    EXPECT_EQ(ReadHostFile(drives.Host() + "/SUB/MOVED"), "a");
    EXPECT_FALSE(fs::exists(drives.Host() + "/SUB/Moved"));
    ASSERT_EQ(dos::RenameFile("C:\\SUB", "C:\\NEWSUB"), dos::kOk);
    EXPECT_TRUE(fs::is_directory(drives.Host() + "/NEWSUB"));
}

TEST(DosFiles, IdentityTellsOneHostFileUnderAnyName) {
    varno_test::TempDrives drives("C");
    WriteHostFile(drives.Host() + "/a", "a");
    WriteHostFile(drives.Host() + "/b", "a");
    // A hard link gives one host file two names, while b is a separate file with equal contents.
    // Identity must follow the file, not its name or data.
    fs::create_hard_link(drives.Host() + "/a", drives.Host() + "/link");
    dos::File file;
    ASSERT_EQ(dos::OpenFile("C:\\A", dos::Access::kRead, &file), dos::kOk);
    dos::FileIdentity open;
    ASSERT_EQ(file.Identity(&open), dos::kOk);

    std::map<std::string, dos::FileIdentity> found;
    dos::Finder finder;
    dos::FindData entry;
    // The search reports an identity with each entry, and it must equal the one taken from the
    // open handle, so that callers can compare the two.
    for (dos::Error e = finder.First("C:\\*.*", 0, &entry); e == dos::kOk; e = finder.Next(&entry)) {
        found[entry.name] = entry.identity;
    }
    EXPECT_EQ(found.at("a"), open);
    EXPECT_EQ(found.at("link"), open);  // the same file under another name
    EXPECT_NE(found.at("b"), open);     // same contents, another file
    // A File that was never opened has no identity to give.
    EXPECT_EQ(dos::File().Identity(&open), dos::kErrInvalidHandle);
}

TEST(DosFiles, ReplaceFileReplacesAReadOnlyTarget) {
    varno_test::TempDrives drives("C");
    dos::File file;
    ASSERT_EQ(dos::CreateFile("C:\\Settings.ini", dos::kAttrReadOnly | dos::kAttrHidden, &file), dos::kOk);
    ASSERT_EQ(file.Write("old", 3), dos::kOk);
    file.Close();
    // The new contents are written under a second name and closed before the replacement, so the
    // target holds either the old text or the new.
    ASSERT_EQ(dos::CreateFile("C:\\SETTINGS.$$$", 0, &file), dos::kOk);
    ASSERT_EQ(file.Write("new", 3), dos::kOk);
    file.Close();
    struct stat before;
    ASSERT_EQ(stat((drives.Host() + "/SETTINGS.$$$").c_str(), &before), 0);
    // The target is asked for in capitals but exists as Settings.ini. The existing spelling must
    // survive, and no second file SETTINGS.INI may appear beside it.
    ASSERT_EQ(dos::ReplaceFile("C:\\SETTINGS.$$$", "C:\\SETTINGS.INI"), dos::kOk);
    struct stat after;
    ASSERT_EQ(stat((drives.Host() + "/Settings.ini").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // renamed into place, not copied
    EXPECT_EQ(ReadHostFile(drives.Host() + "/Settings.ini"), "new");
    EXPECT_FALSE(fs::exists(drives.Host() + "/SETTINGS.$$$"));
    EXPECT_FALSE(fs::exists(drives.Host() + "/SETTINGS.INI"));
    // A target that does not exist yet is created as given.
    ASSERT_EQ(dos::CreateFile("C:\\T.$$$", 0, &file), dos::kOk);
    file.Close();
    ASSERT_EQ(dos::ReplaceFile("C:\\T.$$$", "C:\\Fresh.Ini"), dos::kOk);
    EXPECT_TRUE(fs::exists(drives.Host() + "/Fresh.Ini"));
    EXPECT_EQ(dos::ReplaceFile("C:\\NONE", "C:\\FRESH.INI"), dos::kErrFileNotFound);
}

// A write the host refuses for want of room (here the file size limit) is 101.
TEST(DosFiles, FailedWritesAreReported) {
    varno_test::TempDrives drives("C");
    // The limit applies to a whole process, and a lowered hard limit cannot be raised again
    // without privilege, so only a child takes it on.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write fail with an error that Write can report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        dos::File file;
        if (dos::CreateFile("C:\\BIG", 0, &file) != dos::kOk) _exit(1);
        // Twice the limit of 1000 bytes, so the file cannot take all of it.
        std::string data(2000, 'x');
        // The error code itself is the exit status: 101 fits in the eight bits that waitpid passes
        // on, and differs from the 1 used when creation fails.
        _exit(file.Write(data.data(), data.size()));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), dos::kErrShortWrite);
}

TEST(DosDirectories, MakeAndRemove) {
    varno_test::TempDrives drives("C");
    EXPECT_EQ(dos::MakeDirectory("C:\\Tree"), dos::kOk);
    EXPECT_TRUE(fs::is_directory(drives.Host() + "/Tree"));
    EXPECT_EQ(dos::MakeDirectory("C:\\TREE"), dos::kErrAccessDenied);
    EXPECT_EQ(dos::MakeDirectory("C:\\NO\\TREE"), dos::kErrPathNotFound);
    ASSERT_EQ(dos::MakeDirectory("C:\\TREE\\LEAF"), dos::kOk);
    // TREE still holds LEAF, and a directory must be empty to be removed.
    EXPECT_EQ(dos::RemoveDirectory("C:\\TREE"), dos::kErrAccessDenied);
    ASSERT_EQ(dos::ChangeDirectory("C:\\TREE\\LEAF"), dos::kOk);
    EXPECT_EQ(dos::RemoveDirectory("C:\\TREE\\LEAF"), dos::kErrRemoveCurrentDirectory);
    // Moves the current directory out of LEAF, since the refusal above lasts as long as it is
    // current.
    ASSERT_EQ(dos::ChangeDirectory("\\"), dos::kOk);
    EXPECT_EQ(dos::RemoveDirectory("C:\\tree\\leaf"), dos::kOk);
    EXPECT_EQ(dos::RemoveDirectory("C:\\TREE\\LEAF"), dos::kErrPathNotFound);
    EXPECT_EQ(dos::RemoveDirectory("C:\\"), dos::kErrAccessDenied);
    dos::File file;
    ASSERT_EQ(dos::CreateFile("C:\\TREE\\FILE", 0, &file), dos::kOk);
    // A file is no directory to remove, so it gives the same error as a missing one.
    EXPECT_EQ(dos::RemoveDirectory("C:\\TREE\\FILE"), dos::kErrPathNotFound);
}

TEST(DosDirectories, DiskFreeAndClusterSizeAsStatvfsReports) {
    varno_test::TempDrives drives("C");
    struct statvfs facts;
    ASSERT_EQ(statvfs(drives.Host().c_str(), &facts), 0);
    uint64_t free = 0;
    uint32_t cluster = 0;
    ASSERT_EQ(dos::DiskFree('C', &free), dos::kOk);
    // Drive 0 must give the figure of C: here, where DiskFree above names the drive by its letter.
    ASSERT_EQ(dos::ClusterSize(0, &cluster), dos::kOk);
    EXPECT_EQ(cluster, facts.f_frsize);
    uint64_t expected = static_cast<uint64_t>(facts.f_bavail) * facts.f_frsize;
    // Other processes may use or free space between the two readings, so the figures may differ by
    // up to 64 MiB.
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(expected), 64.0 * 1024 * 1024);
}

// A directory can be a file system of its own inside its drive: /dev/shm (a memory file system
// on most hosts) through Z:.
TEST(DosDirectories, DirectoryFreeIsThatOfTheDirectorysOwnFileSystem) {
    varno_test::TempDrives drives("C");
    struct statvfs facts;
    if (statvfs("/dev/shm", &facts) != 0) GTEST_SKIP() << "no /dev/shm on this host";
    uint64_t free = 0;
    // The answer must come from the file system mounted at that directory, not from the one that
    // holds the root of Z:.
    ASSERT_EQ(dos::DirectoryFree("Z:\\DEV\\SHM", &free), dos::kOk);
    const uint64_t expected = static_cast<uint64_t>(facts.f_bavail) * facts.f_frsize;
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(expected), 64.0 * 1024 * 1024);

    dos::File file;
    ASSERT_EQ(dos::CreateFile("C:\\FILE", 0, &file), dos::kOk);
    EXPECT_EQ(dos::DirectoryFree("C:\\FILE", &free), dos::kErrPathNotFound);
    EXPECT_EQ(dos::DirectoryFree("C:\\MISSING", &free), dos::kErrPathNotFound);
    EXPECT_EQ(dos::DirectoryFree("C:\\", &free), dos::kOk);
}

}  // namespace
