// The reporting path: FailRun's message, clean-up, result line and end of run, over a real
// temporary drive.
#include "processor/core/reporting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "processor/core/run_end.h"
#include "processor/core/signal_file.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/core/run_to_end.h"

namespace core {
namespace {

// Runs FailRun and FailStartup to their end over a directory V on a temporary drive and checks
// what each leaves behind. SetUp fills the directory with empty run files and points the context
// at them. Each test makes the failing call through RunUntilEnded, which returns the exit code and
// the text of the screens, then looks at the host files to see which were deleted and what the
// signal file holds.
class ReportingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(drives_.Host() + "/V");
        for (const char* name : {"S.VSF", "I.IID", "W.DIR", "W.SXT", "W.U00"}) {
            std::ofstream(drives_.Host() + "/V/" + name) << "";
        }
        context_.homeDirectory = "C:\\V\\";
        context_.startDrive = "C:";
        context_.signalFilePath = "C:\\V\\S.VSF";
        context_.instancePath = "C:\\V\\I.IID";
        context_.directoryListPath = "C:\\V\\W.DIR";
        context_.selectiveLockPath = "C:\\V\\W.SXT";
        context_.userNumberPath = "C:\\V\\W.U00";
        // With YES the end of the run deletes the user number file, and the selective lock too
        // unless it is kept. With NO both would stay and the W.U00 check below would fail.
        context_.globalSettings.networkMultitasker = "YES";
        // This number comes back in the text of failure 34, "Up to 3 user(s) may use this
        // program".
        context_.programSettings.programConcurrentAccess = "3";
    }
    bool Exists(const char* name) { return std::filesystem::exists(drives_.Host() + "/V/" + name); }
    std::string Signal() { return varno_test::ReadHostFile(drives_.Host() + "/V/S.VSF"); }

    varno_test::TempDrives drives_;
    RunContext context_;
};

TEST_F(ReportingTest, FailRunShowsCleansUpWritesItsLineAndEnds) {
    struct Case {
        unsigned number;
        int cleanup, signal;
        bool keepLock;
        const char* shown;  // "" when no box is shown
        const char* line;
        bool dirLeft, lockLeft;
    } cases[] = {
        {1, kCleanupDirectoryList, kSignalError, false, "", "Error=ERROR\r\n", false, false},
        {0, kCleanupNone, kSignalExecError, false, "Unknown (or Unhandled) Error!", "ExecError=ERROR\r\n", true, false},
        {34, kCleanupNone, kSignalError, true, "Up to 3 user(s) may use this program", "Error=ERROR\r\n", true, true},
        {210, kCleanupNone, kSignalExitCodeError, false, "An exit code of 7 was reported", "ExitCodeError=ERROR\r\n", true, false},
        {57, kCleanupNone, kSignalNone, false, "The VProcessor signal file could not be found.", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The rows share one fixture, so the files are made afresh for each. Opening them for
        // output also empties S.VSF, so Signal() returns this row's line alone.
        SetUp();
        // The 7 is passed in every row but shows only in row 210, as "An exit code of 7 was
        // reported".
        core_test::RunEnd end =
            core_test::RunUntilEnded([&] { FailRun(context_, c.number, 7, c.cleanup, c.signal, c.keepLock); });
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.Shows(" Error! "), *c.shown != '\0') << end.screens;
        if (*c.shown) {
            EXPECT_TRUE(end.Shows(c.shown)) << end.screens;
        }
        EXPECT_EQ(Signal(), c.line);
        EXPECT_EQ(Exists("W.DIR"), c.dirLeft);
        EXPECT_EQ(Exists("W.SXT"), c.lockLeft);
        EXPECT_FALSE(Exists("W.U00"));
        EXPECT_FALSE(Exists("I.IID"));
    }
}

TEST_F(ReportingTest, StartupFailureEndsWithCodeOneAndTouchesNothing) {
    core_test::RunEnd end = core_test::RunUntilEnded([&] { FailStartup(context_, 58); });
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_TRUE(end.Shows("The file VARNOWIN.INI could not be found")) << end.screens;
    EXPECT_EQ(Signal(), "");
    // Networking is set to YES here too, so these files survive because a startup failure skips
    // the clean-up, not because of the setting.
    for (const char* name : {"S.VSF", "I.IID", "W.DIR", "W.SXT", "W.U00"}) EXPECT_TRUE(Exists(name)) << name;
}

}  // namespace
}  // namespace core
