// Directory tests and changes, and the temporary-name makers, on real temporary drives.
#include "processor/core/directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "processor/core/temporary_names.h"
#include "tests/support/temp_drive.h"

namespace core {
namespace {

class DirectoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(drives_.Host('C') + "/HOME");
        std::filesystem::create_directories(drives_.Host('D') + "/APPS/WORD");
    }
    varno_test::TempDrives drives_{"CD"};
};

TEST_F(DirectoriesTest, ExistenceTestLeavesTheCurrentDirectoryAsItWas) {
    ASSERT_EQ(dos::ChangeDirectory("C:\\HOME"), 0);
    ASSERT_EQ(dos::ChangeDirectory("D:\\APPS"), 0);
    struct Case {
        const char* path;
        bool exists;
    } cases[] = {{"D:\\APPS\\WORD", true}, {"d:\\apps\\word", true}, {"C:\\", true},
                 {"D:\\APPS\\NONE", false}, {"Q:\\APPS", false},   {"\\HOME", true}};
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
    ASSERT_EQ(dos::GetCurrentDirectory(0, &current), 0);
    EXPECT_EQ(current, "D:\\APPS\\WORD");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(drives_.Host('D') + "/APPS/WORD"));
}

TEST_F(DirectoriesTest, TemporaryNamesHaveTheirPlaceAndForm) {
    RunContext context;
    context.homeDirectory = "C:\\HOME\\";
    context.programSettings.programDrive = "D:";
    context.programSettings.programDirectory = "\\APPS\\WORD";
    MakeExclusionListName(context);
    MakeExtractionListName(context);
    MakeSwapFileName(context);
    MakeBatchFileName(context);
    MakeCaptureFileName(context);
    auto hex = "[0-9A-F]{8}";
    EXPECT_TRUE(std::regex_match(context.exclusionListPath, std::regex(std::string("C:\\\\HOME\\\\") + hex + "\\.SCF")));
    EXPECT_TRUE(std::regex_match(context.extractionListPath, std::regex(std::string("C:\\\\HOME\\\\") + hex + "\\.SXF")));
    EXPECT_TRUE(std::regex_match(context.swapFilePath, std::regex(std::string("C:\\\\HOME\\\\") + hex + "\\.SWF")));
    EXPECT_TRUE(std::regex_match(context.batchFilePath, std::regex(std::string("D:\\\\APPS\\\\WORD\\\\") + hex + "\\.BAT")));
    EXPECT_TRUE(std::regex_match(context.captureFilePath, std::regex(std::string("C:\\\\HOME\\\\") + hex + "\\.RND")));
}

TEST_F(DirectoriesTest, RandomBaseNamesDifferAndAreUpperCaseHex) {
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        std::string name = RandomBaseName();
        EXPECT_TRUE(std::regex_match(name, std::regex("[0-9A-F]{8}"))) << name;
        names.insert(name);
    }
    EXPECT_GT(names.size(), 190u);  // drawn from one seeded sequence, not the clock each time
}

}  // namespace
}  // namespace core
