// Directory tests and changes, and the temporary-name makers, on real temporary drives.
#include "processor/core/directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "processor/core/signal_file.h"
#include "processor/core/temporary_names.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/core/run_to_end.h"

namespace core {
namespace {

// True when `name` is `directory`, eight upper-case hexadecimal digits and `extension`.
bool IsDrawnName(const std::string& name, const std::string& directory, const std::string& extension) {
    if (name.size() != directory.size() + 8 + extension.size()) return false;
    if (!name.starts_with(directory) || !name.ends_with(extension)) return false;
    return name.substr(directory.size(), 8).find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// Gives each test two new drives: C with HOME, and D with APPS\WORD. The drives are a member, so
// they are constructed before SetUp fills them and go away with the fixture object.
class DirectoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(drives_.Host('C') + "/HOME");
        std::filesystem::create_directories(drives_.Host('D') + "/APPS/WORD");
    }
    varno_test::TempDrives drives_{"CD"};
};

// Sets a current directory on both drives, then checks after each existence test that neither
// directory nor the current drive has moved, whether the path was found or not.
TEST_F(DirectoriesTest, ExistenceTestLeavesTheCurrentDirectoryAsItWas) {
    ASSERT_EQ(dos::ChangeDirectory("C:\\HOME"), 0);
    // This sets D's own current directory but leaves C the current drive, which is why the row
    // without a drive letter finds \HOME on C.
    ASSERT_EQ(dos::ChangeDirectory("D:\\APPS"), 0);
    struct Case {
        const char* path;
        bool exists;
    } cases[] = {{"D:\\APPS\\WORD", true}, {"d:\\apps\\word", true}, {"C:\\", true},
                 {"D:\\APPS\\NONE", false}, {"Q:\\APPS", false},   {"\\HOME", true}};
    // The rows also cover lower-case names, a root directory, a missing directory and a drive that
    // is not there; the last two must give plain false.
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryExists(c.path), c.exists) << c.path;
        std::string current;
        ASSERT_EQ(dos::GetCurrentDirectory('C', &current), 0);
        EXPECT_EQ(current, "C:\\HOME");
        ASSERT_EQ(dos::GetCurrentDirectory('D', &current), 0);
        EXPECT_EQ(current, "D:\\APPS");
        EXPECT_EQ(dos::GetCurrentDrive(), 'C');
    }
}

TEST_F(DirectoriesTest, ChangeToAProgramDirectoryMakesItsDriveCurrent) {
    RunContext context;
    context.programSettings.programDrive = "D:";
    context.programSettings.programDirectory = "\\APPS\\WORD";
    ChangeToProgramDirectory(context);
    EXPECT_EQ(dos::GetCurrentDrive(), 'D');
    std::string current;
    // Drive 0 asks for the current drive, so this reads D's directory only because the change has
    // also switched drives.
    ASSERT_EQ(dos::GetCurrentDirectory(0, &current), 0);
    EXPECT_EQ(current, "D:\\APPS\\WORD");
    // The host process's own working directory must follow the DOS one, so that host calls with
    // relative names work in the same place.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(drives_.Host('D') + "/APPS/WORD"));
}

// A missing directory fails the run with its own message and "Error=ERROR"; the compress marker
// goes with it only when this run holds it.
TEST_F(DirectoriesTest, MissingDirectoriesFailTheRun) {
    using Change = void (*)(RunContext&);
    // The member pointers let one loop body fill a different drive and directory pair for each
    // change function.
    struct Case {
        const char* name;
        Change change;
        std::string settings::ProgramSettings::*drive;
        std::string settings::ProgramSettings::*directory;
        const char* message;  // its first words, on the box's first line
    } cases[] = {
        {"alternate launch", ChangeToAlternateLaunchDirectory, &settings::ProgramSettings::alternateEXELaunchDrive,
         &settings::ProgramSettings::alternateEXELaunchDirectory,
         "The alternate launch directory does not exist"},
        {"compressed file", ChangeToCompressedFileDirectory, &settings::ProgramSettings::compressedFileDrive,
         &settings::ProgramSettings::compressedFileDirectory,
         "The compressed file directory does not exist"},
        {"program", ChangeToProgramDirectory, &settings::ProgramSettings::programDrive,
         &settings::ProgramSettings::programDirectory,
         "The program directory does not exist"},
        {"parent", ChangeToParentDirectory, &settings::ProgramSettings::programParentDrive,
         &settings::ProgramSettings::programParentDirectory,
         "The parent program directory does not exist"},
    };
    const std::string home = drives_.Host('C') + "/HOME/";
    for (const Case& c : cases) {
        // The pass without the marker comes first and leaves the marker file in place; the pass
        // that holds it must delete it.
        for (bool holdsMarker : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (holdsMarker ? ", holding the compress marker" : ""));
            // Removing the signal file of the pass before ensures that the text read below was
            // written by this run.
            std::filesystem::remove(home + "S.VSF");
            // The marker is written anew for each pass, since a pass that holds it deletes it.
            std::ofstream(home + "W.CSF") << "";
            RunContext context;
            context.startDrive = "C:";
            context.signalFilePath = "C:\\HOME\\S.VSF";
            context.compressMarkerPath = "C:\\HOME\\W.CSF";
            context.globalSettings.networkMultitasker = "YES";
            context.holdsCompressMarker = holdsMarker;
            // Drive D exists and only the directory is missing, so the failure comes from the
            // directory itself.
            context.programSettings.*c.drive = "D:";
            context.programSettings.*c.directory = "\\APPS\\NONE";
            core_test::RunEnd end = core_test::RunUntilEnded([&] { c.change(context); });
            EXPECT_EQ(end.exitCode, 0);
            EXPECT_TRUE(end.Shows(c.message)) << end.screens;
            // Binary mode keeps the carriage return and line feed as they are. If the run wrote no
            // signal file, the text read is empty and the comparison fails.
            std::ifstream signal(home + "S.VSF", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(signal), {}), "Error=ERROR\r\n");
            EXPECT_EQ(std::filesystem::exists(home + "W.CSF"), !holdsMarker);
        }
    }
}

// Four of the names belong in the home directory; the batch file alone goes to the program's
// directory.
TEST_F(DirectoriesTest, TemporaryNamesHaveTheirPlaceAndForm) {
    RunContext context;
    // The home directory ends in a backslash and the program directory below does not, so the
    // batch name maker has to add the separator itself.
    context.homeDirectory = "C:\\HOME\\";
    context.programSettings.programDrive = "D:";
    context.programSettings.programDirectory = "\\APPS\\WORD";
    MakeExclusionListName(context);
    MakeExtractionListName(context);
    MakeSwapFileName(context);
    MakeBatchFileName(context);
    MakeCaptureFileName(context);
    EXPECT_TRUE(IsDrawnName(context.exclusionListPath, "C:\\HOME\\", ".SCF")) << context.exclusionListPath;
    EXPECT_TRUE(IsDrawnName(context.extractionListPath, "C:\\HOME\\", ".SXF")) << context.extractionListPath;
    EXPECT_TRUE(IsDrawnName(context.swapFilePath, "C:\\HOME\\", ".SWF")) << context.swapFilePath;
    EXPECT_TRUE(IsDrawnName(context.batchFilePath, "D:\\APPS\\WORD\\", ".BAT")) << context.batchFilePath;
    EXPECT_TRUE(IsDrawnName(context.captureFilePath, "C:\\HOME\\", ".RND")) << context.captureFilePath;
}

// With an empty directory and extension, IsDrawnName accepts exactly eight upper-case hexadecimal
// digits and nothing else.
TEST_F(DirectoriesTest, RandomBaseNamesDifferAndAreUpperCaseHex) {
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        std::string name = RandomBaseName();
        EXPECT_TRUE(IsDrawnName(name, "", "")) << name;
        names.insert(name);
    }
    // At least 191 of the 200 names must differ. Eight hexadecimal digits give 4,294,967,296
    // values, so a good sequence practically never repeats here, and the bound still tolerates a
    // chance collision.
    EXPECT_GT(names.size(), 190u);  // drawn from one seeded sequence, not the clock each time
}

}  // namespace
}  // namespace core
