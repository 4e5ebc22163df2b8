// The end of a run and the clean-up kinds: which files go with NetworkMultitasker on and off,
// the selective lock, and the return to the root of the start drive.
#include "processor/core/run_end.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>

#include "processor/core/runtime_failure.h"
#include "processor/textui/run_ended.h"
#include "processor/textui/textui.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/core/run_to_end.h"

namespace core {
namespace {

// Checks which run files FinishRun, EndRun and CleanUp delete, and how RunToEnd turns the
// different ends of a run into an exit code. SetUp puts ten read-only files in C:\HOME and gives
// each its own path in the context, so a test sees from the names left over which paths were acted
// on. A second drive, D, lets a test start away from the start drive and check the way back. Tests
// that loop over a table call SetUp again for each row, because the row before may have deleted
// files.
class RunEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(drives_.Host('C') + "/HOME");
        std::filesystem::create_directories(drives_.Host('D') + "/APPS");
        context_.homeDirectory = "C:\\HOME\\";
        context_.startDriveLetter = 'C';
        context_.startDrive = "C:";
        const char* names[] = {"W.U00", "W.P00", "W.SXT", "W.CSF", "W.DSF", "W.DIR",
                               "A.RND", "B.SCF", "C.SXF", "D.IID"};
        for (const char* name : names) {
            std::ofstream(drives_.Host('C') + "/HOME/" + name) << "x";
            // A read-only file cannot simply be deleted under DOS rules, so the clean-up has to
            // cope with the attribute for these tests to pass.
            ASSERT_EQ(dos::SetAttributes("C:\\HOME\\" + std::string(name), dos::kAttrReadOnly), 0);
        }
        context_.userNumberPath = "C:\\HOME\\W.U00";
        context_.programNumberPath = "C:\\HOME\\W.P00";
        context_.selectiveLockPath = "C:\\HOME\\W.SXT";
        context_.compressMarkerPath = "C:\\HOME\\W.CSF";
        context_.decompressMarkerPath = "C:\\HOME\\W.DSF";
        context_.directoryListPath = "C:\\HOME\\W.DIR";
        context_.captureFilePath = "C:\\HOME\\A.RND";
        context_.exclusionListPath = "C:\\HOME\\B.SCF";
        context_.extractionListPath = "C:\\HOME\\C.SXF";
        context_.instancePath = "C:\\HOME\\D.IID";
    }

    // Used only in trace text, to show what a failing row left in the directory.
    std::string Left() {
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(drives_.Host('C') + "/HOME")) {
            names += entry.path().filename().string() + " ";
        }
        return names;
    }

    bool Exists(const char* name) {
        return std::filesystem::exists(drives_.Host('C') + "/HOME/" + name);
    }

    varno_test::TempDrives drives_{"CD"};
    RunContext context_;
};

TEST_F(RunEndTest, FinishRunRemovesTheRunFiles) {
    // The number files W.U00 and W.P00 go only with YES, and W.SXT needs YES and keepSelectiveLock
    // false. AUTO acts like NO here.
    struct Case {
        const char* networkMultitasker;
        bool keepSelectiveLock;
        bool numbersGo, lockGoes;
    } cases[] = {
        {"YES", false, true, true},
        {"YES", true, true, false},
        {"NO", false, false, false},
        {"AUTO", false, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        context_.globalSettings.networkMultitasker = c.networkMultitasker;
        // DOS keeps a current directory for each drive, so the last call moves C to \HOME while D
        // stays the current drive. FinishRun then has to change both the drive and the directory
        // of C to reach C:\, and neither check below can pass by luck.
        ASSERT_EQ(dos::SetCurrentDrive('D'), 0);
        ASSERT_EQ(dos::ChangeDirectory("D:\\APPS"), 0);
        ASSERT_EQ(dos::ChangeDirectory("C:\\HOME"), 0);
        FinishRun(context_, c.keepSelectiveLock);
        // Built after FinishRun, so the listing shows the files that survived it.
        SCOPED_TRACE(std::string(c.networkMultitasker) + " left: " + Left());
        EXPECT_EQ(Exists("W.U00"), !c.numbersGo);
        EXPECT_EQ(Exists("W.P00"), !c.numbersGo);
        EXPECT_EQ(Exists("W.SXT"), !c.lockGoes);
        // These four go whatever the network setting or the lock flag. The three in the next loop
        // belong to CleanUp, and FinishRun must leave them.
        for (const char* gone : {"A.RND", "B.SCF", "C.SXF", "D.IID"}) EXPECT_FALSE(Exists(gone)) << gone;
        for (const char* kept : {"W.CSF", "W.DSF", "W.DIR"}) EXPECT_TRUE(Exists(kept)) << kept;
        std::string current;
        EXPECT_EQ(dos::GetCurrentDrive(), 'C');
        ASSERT_EQ(dos::GetCurrentDirectory('C', &current), 0);
        EXPECT_EQ(current, "C:\\");
    }
}

TEST_F(RunEndTest, CleanUpKinds) {
    // The two marker files are deleted only with YES, while the directory list goes under either
    // setting.
    struct Case {
        int kind;
        const char* networkMultitasker;
        const char* removed;  // "" when nothing goes
    } cases[] = {
        {kCleanupNone, "YES", ""},
        {kCleanupCompressMarker, "YES", "W.CSF"},
        {kCleanupCompressMarker, "NO", ""},
        {kCleanupDecompressMarker, "YES", "W.DSF"},
        {kCleanupDecompressMarker, "NO", ""},
        {kCleanupDirectoryList, "NO", "W.DIR"},
        {kCleanupDirectoryList, "YES", "W.DIR"},
    };
    for (const Case& c : cases) {
        SetUp();
        context_.globalSettings.networkMultitasker = c.networkMultitasker;
        CleanUp(context_, c.kind);
        // W.U00 and D.IID are in no row's removed column, so they must outlast every kind of
        // clean-up; deleting them is left to FinishRun.
        for (const char* name : {"W.CSF", "W.DSF", "W.DIR", "W.U00", "D.IID"}) {
            // For removed "W.CSF" this expects W.CSF to be gone and the other four to exist. An
            // empty string equals no name, so then all five must remain.
            EXPECT_EQ(Exists(name), std::string(c.removed) != name)
                << "kind " << c.kind << " " << c.networkMultitasker << " " << name;
        }
    }
}

TEST_F(RunEndTest, InstancePathOfTheHomeDirectoryItselfIsLeftAlone) {
    // ApplyParameters builds this path when the instance parameter is empty: the home directory
    // plus nothing. Deleting it blindly would aim at the directory itself.
    context_.instancePath = "C:\\HOME\\";
    context_.globalSettings.networkMultitasker = "NO";
    FinishRun(context_, false);
    EXPECT_TRUE(std::filesystem::is_directory(drives_.Host('C') + "/HOME"));
}

// Every way a run ends reaches main as an exit code, whatever lies in between.
TEST_F(RunEndTest, RunToEndTurnsEachEndIntoTheExitCode) {
    // An ordinary return and EndRun give 0, and RunEnded carries its own number through nested
    // calls. The last three rows are failures that show an error box and still end with 0.
    struct Case {
        const char* name;
        std::function<void()> body;
        int exitCode;
        const char* shown;  // "" when no error box is shown
    } cases[] = {
        {"the run returns", [] {}, 0, ""},
        {"EndRun", [&] { EndRun(context_, false); }, 0, ""},
        {"ExitWithCode", [] { textui::ExitWithCode(1); }, 1, ""},
        {"run ended deep inside", [] { std::function<void()>([] { throw textui::RunEnded(3); })(); }, 3, ""},
        {"memory exhausted", [] { throw std::bad_alloc(); }, 0, "Code = 203"},
        {"refused file operation", [] { CheckDos(dos::kErrAccessDenied, "test"); }, 0, "Code = 5"},
        {"unknown failure", [] { throw 42; }, 0, "Unknown (or Unhandled) Error!"},
    };
    for (const Case& c : cases) {
        SetUp();
        context_.globalSettings.networkMultitasker = "YES";
        // No keys are given, so the back end answers each ReadKey with Enter and an error box
        // cannot wait for a person.
        core_test::RunEnd end = core_test::RunUntilEnded(c.body);
        EXPECT_EQ(end.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(end.Shows(" Error! "), *c.shown != '\0') << c.name << end.screens;
        if (*c.shown) {
            EXPECT_TRUE(end.Shows(c.shown)) << c.name << end.screens;
        }
    }
}

TEST_F(RunEndTest, TestModeRemovesNoFile) {
    context_.testMode = true;
    // YES and a lock that is not kept would normally delete all seven files listed below, so test
    // mode alone must be what saves them.
    context_.globalSettings.networkMultitasker = "YES";
    core_test::RunEnd end = core_test::RunUntilEnded([&] { EndRun(context_, false); });
    EXPECT_EQ(end.exitCode, 0);
    for (const char* name : {"W.U00", "W.P00", "W.SXT", "A.RND", "B.SCF", "C.SXF", "D.IID"}) {
        EXPECT_TRUE(Exists(name)) << name;
    }
    EXPECT_EQ(dos::GetCurrentDrive(), 'C');
}

}  // namespace
}  // namespace core
