// The editor's record against real files, the cleanup password's keeping, the cleanup's
// pattern table and the compression paths rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings/password_scramble.h"
#include "frontend/cleanup.h"
#include "frontend/cleanup_password.h"
#include "frontend/editor_record.h"
#include "frontend/options_dialogs.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

// Tests that need files use a temporary C: drive, written and read from the host side through
// drives_.Host() while the code under test sees DOS paths. Editor records are loaded, changed and
// saved again, and the saved text is compared with the expected lines. The list, password and
// pattern tests work in memory and so do without this fixture.
class RecordsTest : public ::testing::Test {
protected:
    varno_test::TempDrives drives_{"C"};
};

// A root directory "\" must not be doubled when drive, directory and name are joined: C:, "\" and
// W.EXE give "C:\W.EXE". The file has no launch directory, and the record's comes out equal to the
// parent directory.
TEST_F(RecordsTest, LoadingComposesPathsAndSavingSplitsThemAgain) {
    varno_test::WriteHostFile(drives_.Host() + "/IN.VPF",
                              "ProgramDrive=C:\r\nProgramDirectory=\\\r\nProgramName=W.EXE\r\n"
                              "ProgramParentDrive=C:\r\nProgramParentDirectory=\\\r\n"
                              "CompressedFileDrive=D:\r\nCompressedFileDirectory=\\ARC\r\nCompressedFileName=W\r\n"
                              "INCommand=ECHO A\r\nUseOUTCommands=NO\r\n");
    frontend::EditorRecord record;
    ASSERT_TRUE(frontend::LoadEditorRecord("C:\\IN.VPF", &record));
    EXPECT_EQ(record.executablePath, "C:\\W.EXE");
    EXPECT_EQ(record.parentDirectory, "C:\\");
    EXPECT_EQ(record.launchDirectory, "C:\\");
    EXPECT_EQ(record.compressedFilePath, "D:\\ARC\\W");
    EXPECT_FALSE(record.useAlternateParent);
    EXPECT_TRUE(record.program.useINCommands) << "an absent switch key turns the switch on";
    EXPECT_FALSE(record.program.useOUTCommands);
    // Keys the file lacks keep the new-file defaults.
    EXPECT_EQ(record.program.compressionType, settings::CompressionType::kIntZip);

    // Lower-case paths show that saving converts to upper case. The archive's extension is dropped
    // on the way: "word.zip" is stored as WORD.
    record.executablePath = "c:\\apps\\word\\word.exe";
    record.parentDirectory = "c:\\apps";
    record.compressedFilePath = "c:\\apps\\word\\word.zip";
    ASSERT_EQ(frontend::SaveEditorRecord("C:\\OUT.VPF", record), 0);
    std::string saved = varno_test::ReadHostFile(drives_.Host() + "/OUT.VPF");
    // Each string spans whole groups of lines, so the search also proves that the keys are
    // adjacent and in this order.
    for (const char* line : {"ProgramDrive=C:\r\nProgramDirectory=\\APPS\\WORD\r\nProgramName=WORD.EXE\r\n",
                             "ProgramParentDrive=C:\r\nProgramParentDirectory=\\APPS\r\n",
                             "CompressedFileDrive=C:\r\nCompressedFileDirectory=\\APPS\\WORD\r\nCompressedFileName=WORD\r\n",
                             "INCommand=ECHO A\r\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    }
}

// A failed load returns false but still leaves a usable record holding the new-file defaults.
TEST_F(RecordsTest, NewFileDefaults) {
    frontend::EditorRecord record;
    EXPECT_FALSE(frontend::LoadEditorRecord("C:\\NONE.VPF", &record));
    EXPECT_EQ(record.program.compressionType, settings::CompressionType::kIntZip);
    EXPECT_EQ(record.program.programTripPoint, 550000);
    EXPECT_EQ(record.program.inFileTripPoint, 400000);
    EXPECT_EQ(record.program.programConcurrentAccess, "1");
    EXPECT_EQ(record.program.compressionOptions, "en");
}

// The line end separates entries and does not close the last one. An empty entry in the middle
// survives as a blank line, while an empty text means no entries rather than one empty entry.
TEST(ListTextTest, EntriesAndTextConvertWithoutLoss) {
    std::vector<std::string> entries = {"ECHO A", "", "CD \\X"};
    EXPECT_EQ(frontend::ListText(entries), "ECHO A\r\n\r\nCD \\X");
    EXPECT_EQ(frontend::ListEntries(frontend::ListText(entries)), entries);
    EXPECT_TRUE(frontend::ListEntries("").empty());
}

TEST(CleanupPasswordTest, SaltedHashMatchesOnlyThePassword) {
    settings::GlobalSettings settings;
    frontend::SetCleanupPassword(settings, "SECRET");
    // Scrambling writes two hexadecimal digits per character, so 80 digits mean that 40 characters
    // are kept, whatever the password's length of 6 suggests.
    std::string stored = settings::ScramblePassword(settings.cleanupPassword, settings::ScrambleKey());
    EXPECT_EQ(stored.size(), 80u);
    EXPECT_EQ(stored.find("SECRET"), std::string::npos);
    // Starts as true so that the false below must have been written by the call.
    bool upgrade = true;
    EXPECT_TRUE(frontend::CleanupPasswordMatches(settings, "SECRET", &upgrade));
    EXPECT_FALSE(upgrade);
    EXPECT_FALSE(frontend::CleanupPasswordMatches(settings, "secret", &upgrade));
    // Two settings of one password differ by their salt.
    settings::GlobalSettings again;
    frontend::SetCleanupPassword(again, "SECRET");
    EXPECT_NE(again.cleanupPassword, settings.cleanupPassword);
    frontend::SetCleanupPassword(again, "");
    EXPECT_FALSE(frontend::HasCleanupPassword(again));

    settings::GlobalSettings old;
    old.cleanupPassword = "OLD";  // an older front end's scrambled value, as the reader gives it
    // A value in the old form still matches, and the flag tells the caller to store it again in
    // the salted form.
    EXPECT_TRUE(frontend::CleanupPasswordMatches(old, "OLD", &upgrade));
    EXPECT_TRUE(upgrade);
}

// The first 512 entries alternate U and P for the numbers 00 to FF, so number n sits at 2n and 2n
// + 1: index 21 is P with 10, or 0A. Groups of six, three and one follow, starting at 512, 518 and
// 521. In DOS attributes 0x02 is hidden, and 0x06 is hidden plus system.
TEST(CleanupPatternTest, TableOrderAndSearchAttributes) {
    std::vector<frontend::CleanupPattern> patterns = frontend::CleanupPatterns();
    ASSERT_EQ(patterns.size(), 512u + 6 + 3 + 1);
    EXPECT_EQ(patterns[0].pattern, "*.U00");
    EXPECT_EQ(patterns[1].pattern, "*.P00");
    EXPECT_EQ(patterns[21].pattern, "*.P0A");
    EXPECT_EQ(patterns[511].pattern, "*.PFF");
    EXPECT_EQ(patterns[512].pattern, "*.CSF");
    EXPECT_EQ(patterns[518].pattern, "*.SCF");
    EXPECT_EQ(patterns[518].searchAttributes, 0x02);
    EXPECT_EQ(patterns.back().pattern, "*.SWF");
    EXPECT_EQ(patterns.back().searchAttributes, 0x06);
}

TEST_F(RecordsTest, ArchiverPathDropsOnlyAFileName) {
    // A directory with a dot and a file without one: judged by the look of the name alone, both
    // would be taken for the opposite. The pkware paths are not created here, and there the name
    // with an extension is dropped as a file.
    std::filesystem::create_directories(drives_.Host() + "/TOOLS.V2");
    varno_test::WriteHostFile(drives_.Host() + "/TOOLS.V2/NODOT", "");
    struct Case {
        const char* typed;
        const char* normalised;
    };
    for (const Case c : {Case{"c:\\pkware\\pkzip.exe", "c:\\pkware\\"}, Case{"c:\\pkware", "c:\\pkware\\"},
                         Case{"c:\\tools.v2", "c:\\tools.v2\\"}, Case{"c:\\tools.v2\\nodot", "c:\\tools.v2\\"},
                         Case{"c:\\arj\\", "c:\\arj\\"}, Case{"", ""}}) {
        EXPECT_EQ(frontend::NormalisedArchiverPath(c.typed), c.normalised) << c.typed;
    }
}

}  // namespace
