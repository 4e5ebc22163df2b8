// The removal pass after a compress with the internal engine: a loose file goes only when the
// archive holds its current content. A file still of the version the engine read goes without
// being read again; any other file is compared by size and CRC-32, so a file edited in place,
// or replaced by another under the same name, time stamp and size (its inode perhaps reused),
// stays; so do the files the engine skipped and the hidden ones it never takes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/held_directory.h"
#include "processor/zip/driver/intzip_driver.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/core/run_to_end.h"

namespace {

namespace fs = std::filesystem;
using varno_test::ReadHostFile;
using varno_test::WriteHostFile;

// Puts `content` in place of a file's, as a new file (a new inode, or the old one reused) or
// in place, and gives it back its modification time: only its change time tells.
void Replace(const std::string& path, const std::string& content, bool inPlace) {
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    if (!inPlace) {
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
    WriteHostFile(path, content);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Overwrites the CRC-32 of a member's central directory record: a file the removal takes by
// its version is then provably not read again.
void SpoilCentralCrc(const std::string& archive, const std::string& memberName) {
    std::string bytes = ReadHostFile(archive);
    const size_t record = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(record, std::string::npos);
    const size_t name = bytes.find(memberName, record);
    ASSERT_NE(name, std::string::npos);
    const size_t crc = name - 46 + 16;
    ASSERT_EQ(bytes.compare(name - 46, 4, std::string("PK\x01\x02", 4)), 0);
    for (size_t i = 0; i < 4; ++i) bytes[crc + i] = static_cast<char>(~bytes[crc + i]);
    WriteHostFile(archive, bytes);
}

TEST(IntZipRemovalTest, RemovesOnlyWhatTheArchiveHoldsNow) {
    varno_test::TempDrives drives;
    const std::string app = drives.Host() + "/APP";
    fs::create_directories(app + "/SUB");
    struct Case {
        const char* name;
        bool removed;
    } cases[] = {
        {"SAME.TXT", true},       // unchanged: taken by its version, its member's CRC spoilt
        {"SUB/DEEP.TXT", true},   // unchanged, in a subdirectory
        {"COPY.TXT", true},       // replaced by a new file of the same content: compared
        {"EDITED.TXT", false},    // edited in place, time stamp and size as they were
        {"REUSED.TXT", false},    // replaced by another file of the same size and time stamp
        {"Twin.txt", false},      // case twins: skipped by the engine
        {"TWIN.TXT", false},
        {"HIDDEN.TXT", false},    // hidden: never archived
    };
    for (const Case& c : cases) WriteHostFile(app + "/" + c.name, std::string(c.name) + " holds this\n");
    ASSERT_EQ(dos::SetAttributes("C:\\APP\\HIDDEN.TXT", dos::kAttrHidden), 0);
    // Every file's last change lies before the compress begins (by the file clock, which may
    // lag the time stamps), so its version counts.
    for (const Case& c : cases) {
        struct stat st;
        ASSERT_EQ(stat((app + "/" + c.name).c_str(), &st), 0);
        const int64_t changed = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
        while (dos::FileClockNow() <= changed) usleep(1000);
    }
    ASSERT_EQ(dos::ChangeDirectory("C:\\APP"), 0);

    core::RunContext context;
    context.startDrive = "C:";
    context.programSettings.updateOption = true;  // the compress removes nothing; the refresh does
    const std::string archive = "C:\\APP.ZIP";
    core_test::RunEnd end = core_test::RunUntilEnded([&] {
        intzip::IntZipCompressDirectory(context, archive);
        SpoilCentralCrc(drives.Host() + "/APP.ZIP", "SAME.TXT");
        Replace(app + "/COPY.TXT", "COPY.TXT holds this\n", false);
        Replace(app + "/EDITED.TXT", "EDITED.TXT holds that\n", true);
        Replace(app + "/REUSED.TXT", "REUSED.TXT holds that\n", false);
        intzip::IntZipFreshenArchive(context, archive);
    });
    EXPECT_EQ(end.exitCode, 0) << end.screens;
    EXPECT_FALSE(end.Shows("Error")) << end.screens;
    for (const Case& c : cases) {
        EXPECT_EQ(!fs::exists(app + "/" + c.name), c.removed) << c.name;
        std::string shown = std::string("Moving : C:\\APP\\") + c.name;
        std::replace(shown.begin(), shown.end(), '/', '\\');
        EXPECT_EQ(end.Shows(shown), c.removed) << c.name;
    }
    EXPECT_EQ(ReadHostFile(app + "/EDITED.TXT"), "EDITED.TXT holds that\n");
}

}  // namespace
