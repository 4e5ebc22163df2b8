// The command line and the command-processor check.
#include "processor/core/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_drive.h"

namespace core {
namespace {

// Checks the steps that turn the command line and environment into settings for a run.
// ReadParameters makes a list of fixed size from argv, ApplyParameters joins its entries into
// paths in a RunContext, and CheckCommandProcessor decides from COMSPEC and PATH which command
// processor to use. The first two are tested on plain values; the last needs real files on a
// temporary drive and changes the environment, which its fixture puts back.
TEST(CommandLine, ParametersAreUpperCasedMissingOnesEmptyLongOnesCut) {
    std::string longName(300, 'n');
    const char* argv[] = {"varnoprc", "decompress", "c:\\varno\\", "word.vpf", "0a1b2c3d.vsf",
                          longName.c_str(), "extra"};
    std::vector<std::string> p = ReadParameters(7, argv);
    // The program name and five parameters make six entries, so the seventh argument, "extra", is
    // dropped.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[1], "DECOMPRESS");
    EXPECT_EQ(p[2], "C:\\VARNO\\");
    EXPECT_EQ(p[3], "WORD.VPF");
    EXPECT_EQ(p[4], "0A1B2C3D.VSF");
    EXPECT_EQ(p[5], std::string(255, 'N'));

    // A count of 2 must hide the later entries of argv. The list still has its full length, so
    // callers can index up to 5 without checking.
    std::vector<std::string> few = ReadParameters(2, argv);
    EXPECT_EQ(few[1], "DECOMPRESS");
    EXPECT_EQ(few[2], "");
    EXPECT_EQ(few[5], "");
}

TEST(CommandLine, PathsAreJoinedToTheHomeDirectory) {
    // The home directory already ends in a backslash and names are simply added to it, so an empty
    // instance name gives "C:\V\", the directory itself. In test mode the signal and instance
    // paths stay empty although names were given.
    struct Case {
        std::vector<std::string> parameters;
        bool testMode;
        const char *info, *signal, *instance;
    } cases[] = {
        {{"", "COMPRESS", "C:\\V\\", "W.VPF", "A.VSF", "B.IID"}, false, "C:\\V\\W.VPF", "C:\\V\\A.VSF", "C:\\V\\B.IID"},
        {{"", "DECOMPRESS", "C:\\V\\", "SUB\\W", "A.VSF", ""}, false, "C:\\V\\SUB\\W", "C:\\V\\A.VSF", "C:\\V\\"},
        {{"", "/TEST", "C:\\V\\", "W.VPF", "A.VSF", "B.IID"}, true, "C:\\V\\W.VPF", "", ""},
    };
    for (const Case& c : cases) {
        RunContext context;
        ApplyParameters(context, c.parameters);
        EXPECT_EQ(context.mode, c.parameters[1]);
        EXPECT_EQ(context.homeDirectory, "C:\\V\\");
        EXPECT_EQ(context.testMode, c.testMode);
        EXPECT_EQ(context.programInfoPath, c.info);
        EXPECT_EQ(context.signalFilePath, c.signal);
        EXPECT_EQ(context.instancePath, c.instance);
    }
}

class CommandProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(drives_.Host() + "/DOS");
        // A directory with a program's name, to show that finding the name alone is not enough.
        std::filesystem::create_directories(drives_.Host() + "/BIN/SHELL.COM");
        std::ofstream(drives_.Host() + "/DOS/COMMAND.COM") << "x";
        SaveEnv("COMSPEC", &comspec_);
        SaveEnv("PATH", &path_);
    }
    // The environment belongs to the whole process, so without this later tests would see the last
    // row's values.
    void TearDown() override {
        RestoreEnv("COMSPEC", comspec_);
        RestoreEnv("PATH", path_);
    }
    static void SaveEnv(const char* name, std::optional<std::string>* saved) {
        // An unset variable leaves the optional empty, which RestoreEnv needs to tell it from one
        // set to an empty string.
        if (const char* value = std::getenv(name)) *saved = value;
    }
    static void RestoreEnv(const char* name, const std::optional<std::string>& saved) {
        if (saved) setenv(name, saved->c_str(), 1);
        else unsetenv(name);
    }

    varno_test::TempDrives drives_;
    std::optional<std::string> comspec_, path_;
};

TEST_F(CommandProcessorTest, ComspecAndPathDecide) {
    std::string dosDir = drives_.Host() + "/DOS";
    std::string binDir = drives_.Host() + "/BIN";
    // A COMSPEC with a path is checked there, and PATH does not rescue it when the file is
    // missing. A bare name is looked for along PATH but returned as given, not as the full path
    // found. With COMSPEC empty, the result is "COMMAND /C " when PATH is empty too, and empty
    // when PATH is set.
    struct Case {
        std::string comspec, path, expected;
    } cases[] = {
        {"C:\\DOS\\COMMAND.COM", "", "C:\\DOS\\COMMAND.COM"},
        {"c:\\dos\\command.com", binDir, "c:\\dos\\command.com"},
        {"COMMAND.COM", binDir + ":" + dosDir, "COMMAND.COM"},
        {"COMMAND.COM", binDir, ""},
        {"C:\\DOS\\MISSING.COM", dosDir, ""},
        {"SHELL.COM", binDir, ""},  // a directory is not a command processor
        {"", "", "COMMAND /C "},
        {"", dosDir, ""},
    };
    for (const Case& c : cases) {
        // An empty value still sets the variable, so these rows test empty variables, not unset
        // ones.
        setenv("COMSPEC", c.comspec.c_str(), 1);
        setenv("PATH", c.path.c_str(), 1);
        CommandProcessorCheck check = CheckCommandProcessor();
        EXPECT_EQ(check.commandProcessor, c.expected) << c.comspec << " on " << c.path;
        EXPECT_EQ(check.startDriveLetter, 'C');
    }
}

}  // namespace
}  // namespace core
