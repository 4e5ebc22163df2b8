// The pieces of the program launch that need no child program: the program's command line,
// the launch batch file's lines, the swap decision and the swap place, the runners' refusals,
// and the archive removal when the program file is missing. (The launch with real children is
// tested whole in tests/e2e/launch_test.cpp.)
#include "processor/core/launch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "processor/core/child_runner.h"
#include "processor/core/run_steps.h"
#include "processor/core/swapping_runner.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/core/run_to_end.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using settings::SwapMode;

// Builds the settings the launch tests start from: WP.EXE in C:\WP, with D:\DOCS as the alternate
// launch directory. The switch for that directory, the parameters and the command lists are left
// at their defaults, so each test sets what it needs.
settings::ProgramSettings GoProgram() {
    settings::ProgramSettings program;
    program.programDrive = "C:";
    program.programDirectory = "\\WP";
    program.programName = "WP.EXE";
    program.alternateEXELaunchDrive = "D:";
    program.alternateEXELaunchDirectory = "\\DOCS";
    return program;
}

// With the alternate launch directory in use, the program is named by its full path, because the
// current directory is then not its own. One blank joins the parameters, and none is left behind
// when there are none.
TEST(LaunchCommandTest, ProgramCommandForEachRow) {
    struct Case {
        bool alternate;
        const char* parameters;
        const char* line;
    } cases[] = {
        {false, "", "WP.EXE"},
        {false, "/X LETTER", "WP.EXE /X LETTER"},
        {true, "", "C:\\WP\\WP.EXE"},
        {true, "/X", "C:\\WP\\WP.EXE /X"},
    };
    for (const Case& c : cases) {
        settings::ProgramSettings program = GoProgram();
        program.useAlternateEXELaunchDirectory = c.alternate;
        program.parameters = c.parameters;
        EXPECT_EQ(ProgramCommand(program).Line(), c.line);
    }
}

// Covers both ways to a ChildCommand: splitting a typed line, and building one from the program's
// settings.
TEST(LaunchCommandTest, CommandLinesSplitAtTheFirstBlankAndKeepBlankPathsWhole) {
    ChildCommand typed = ChildCommand::FromLine("PKZIP  -a X.ZIP");
    EXPECT_EQ(typed.program, "PKZIP");
    // The blanks at the split stay with the parameters, both of them here, so Line can put the two
    // parts together again without adding any.
    EXPECT_EQ(typed.parameters, "  -a X.ZIP");
    EXPECT_EQ(typed.Line(), "PKZIP  -a X.ZIP");
    EXPECT_EQ(ChildCommand::FromLine("GO").parameters, "");

    settings::ProgramSettings program = GoProgram();
    program.programDirectory = "\\MY APPS";
    program.useAlternateEXELaunchDirectory = true;
    program.parameters = "X";
    ChildCommand command = ProgramCommand(program);
    // The program field holds the bare path; the quotation marks appear only in Line, where the
    // blank in MY APPS would otherwise end the program's name too early.
    EXPECT_EQ(command.program, "C:\\MY APPS\\WP.EXE");
    EXPECT_EQ(command.Line(), "\"C:\\MY APPS\\WP.EXE\" X");
}

// Checks the whole batch file line by line, since the order matters: commands before the program,
// the program, commands after it. With an alternate directory, the first commands run in the
// program's directory, the program in the alternate one, and the last commands back in the
// program's.
TEST(LaunchBatchFileTest, LinesInOrder) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* programName;
        bool alternate;
        bool pre;
        bool post;
        Lines lines;
    } cases[] = {
        {"pre command, batch program called with its extension", "GO.BAT", false, true, false,
         {"@ECHO OFF", "MOUSE", "KEYB GR", "CALL GO.BAT X"}},
        {"post command, .BTM program", "GO.BTM", false, false, true, {"@ECHO OFF", "CALL GO.BTM X", "MOUSE OFF"}},
        {"both lists switched off", "WP.EXE", false, false, false, {"@ECHO OFF", "WP.EXE X"}},
        {"alternate launch directory",
         "WP.EXE",
         true,
         true,
         true,
         {"@ECHO OFF", "C:", "CD\\WP", "MOUSE", "KEYB GR", "D:", "CD\\DOCS", "C:\\WP\\WP.EXE X", "C:", "CD\\WP",
          "MOUSE OFF"}},
    };
    // A .BAT or .BTM program needs CALL in front, because a batch file started from another
    // without it does not return, and the commands after it would never run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::ProgramSettings program = GoProgram();
        program.programName = c.programName;
        program.parameters = "X";
        program.useAlternateEXELaunchDirectory = c.alternate;
        program.useTSRPreCommands = c.pre;
        // Both lists are filled in every row, so only the two switches decide which commands
        // appear.
        program.tsrPreProgramCommands = {"MOUSE", "KEYB GR"};
        program.useTSRPostCommands = c.post;
        program.tsrPostProgramCommands = {"MOUSE OFF"};
        EXPECT_EQ(LaunchBatchLines(program, ProgramCommand(program)), c.lines);
    }
}

// A list counts only when it is switched on and has entries. The first check has the switch and
// the entries on different lists, so neither list counts; the second gives the switched-on list
// its entry.
TEST(LaunchBatchFileTest, MadeOnlyForSwitchedOnListsWithEntries) {
    settings::ProgramSettings program = GoProgram();
    program.useTSRPostCommands = true;
    program.tsrPreProgramCommands = {"MOUSE"};
    EXPECT_FALSE(UsesLaunchBatchFile(program));
    program.tsrPostProgramCommands = {"MOUSE OFF"};
    EXPECT_TRUE(UsesLaunchBatchFile(program));
}

// kNo and kYes ignore the free memory. kDefault compares it with the threshold and ignores the
// trip point; kAuto does the reverse. A size equal to the limit swaps: 550000 does and 550001 does
// not. The last row's 0x80000000 reads as -2147483648, which is below a trip point of 0.
TEST(SwapDecisionTest, ModesTripPointsAndThresholds) {
    struct Case {
        SwapMode mode;
        int32_t tripPoint;
        int32_t threshold;
        uint32_t freeBytes;
        bool swapped;
    } cases[] = {
        {SwapMode::kNo, 0, kProgramSwapThreshold, 0, false},
        {SwapMode::kYes, 0, kProgramSwapThreshold, 0xFFFFFF, true},
        {SwapMode::kDefault, 0, kProgramSwapThreshold, 550001, false},
        {SwapMode::kDefault, 0, kProgramSwapThreshold, 550000, true},
        {SwapMode::kDefault, 999999, kInOutSwapThreshold, 400001, false},
        {SwapMode::kDefault, 0, kInOutSwapThreshold, 400000, true},
        {SwapMode::kAuto, 0, kProgramSwapThreshold, 1, false},
        {SwapMode::kAuto, 0, kProgramSwapThreshold, 600000, false},
        {SwapMode::kAuto, 600000, kProgramSwapThreshold, 600000, true},
        // Compared as signed 32-bit numbers: a size past 2 GiB reads as negative.
        {SwapMode::kAuto, 0, kProgramSwapThreshold, 0x80000000u, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decideSwap(c.mode, c.tripPoint, c.threshold, c.freeBytes), c.swapped)
            << static_cast<int>(c.mode) << " " << c.tripPoint << " " << c.freeBytes;
    }
}

// The priority switch picks which memory is tried first, the other is the fallback, and the swap
// file is what remains when neither is switched on, present and large enough.
TEST(SwapPlaceTest, PlacesInOrder) {
    struct Case {
        const char* name;
        bool useEms;
        bool useXms;
        bool priorityEms;
        // An empty value stands for a missing driver, which differs from a driver with too little
        // space, though both are passed over.
        std::optional<uint32_t> ems;
        std::optional<uint32_t> xms;
        SwapPlace place;
    } cases[] = {
        {"no driver", true, true, true, std::nullopt, std::nullopt, SwapPlace::kSwapFile},
        {"EMS", true, true, true, 1000, std::nullopt, SwapPlace::kEms},
        {"EMS before XMS", true, true, true, 1000, 1000, SwapPlace::kEms},
        {"XMS first without EMS priority", true, true, false, 1000, 1000, SwapPlace::kXms},
        {"EMS when XMS cannot give the space", true, true, false, 1000, 10, SwapPlace::kEms},
        {"EMS when XMS is switched off", true, false, false, 1000, 1000, SwapPlace::kEms},
        {"EMS switched off", false, true, true, 1000, 1000, SwapPlace::kXms},
        {"EMS too small", true, true, true, 10, 1000, SwapPlace::kXms},
        {"both switched off", false, false, true, 1000, 1000, SwapPlace::kSwapFile},
        {"XMS too small", false, true, true, std::nullopt, 10, SwapPlace::kSwapFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::GlobalSettings global;
        global.useEMSForExecSwap = c.useEms;
        global.useXMSForExecSwap = c.useXms;
        global.swappingPriorityEMS = c.priorityEms;
        // The space needed is 100, so in the rows 1000 is enough and 10 is too small.
        EXPECT_EQ(ChooseSwapPlace(global, c.ems, c.xms, 100), c.place);
    }
}

// Tries two refusals and then a run that works, all with a command that would leave the file RAN
// behind if it started.
TEST(ChildRunnerTest, RefusalsStartNothing) {
    varno_test::TempDrives drives;
    RunContext context;
    context.homeDirectory = "C:\\NOHOME\\";
    context.globalSettings.useEMSForExecSwap = false;
    context.globalSettings.useXMSForExecSwap = false;
    // The marker would be made by the child; it must never run.
    ChildCommand touch{"Z:\\USR\\BIN\\TOUCH", " " + drives.Host() + "/RAN"};

    // With EMS and XMS switched off only a swap file is left, and it cannot be made in a home
    // directory that does not exist.
    RunChild(context, touch, false, true);
    EXPECT_EQ(context.childErrorCode, kRunnerNoSwapPlace) << "no swap file in a missing home directory";
    // After the refusal the context must not name a swap file that was never made.
    EXPECT_TRUE(context.swapFilePath.empty());

    ChildCommand overlong = touch;
    // The added text alone is longer than kMaxCommandLine, so the line is over the limit whatever
    // the program's path adds.
    overlong.parameters += " " + std::string(kMaxCommandLine, 'X');
    RunChild(context, overlong, false, false);
    EXPECT_EQ(context.childErrorCode, dos::kErrBadFormat);

    // This has to come before the next call, which does create the file.
    EXPECT_FALSE(fs::exists(drives.Host() + "/RAN"));
    // The same command now runs, which shows that RAN was absent because of the refusals and not
    // because the command could not work.
    RunChild(context, touch, false, false);
    EXPECT_EQ(context.childErrorCode, 0);
    EXPECT_TRUE(fs::exists(drives.Host() + "/RAN"));
}

// Program file missing in update mode: the archive goes only when this run has just extracted
// all of it; otherwise it may be the only copy of the program.
TEST(MissingProgramTest, ArchiveRemovedOnlyAfterAWholeExtraction) {
    // Only the first row meets all the conditions for removal. Each of the others changes just one
    // flag, so a failing row points to the condition that was missed.
    struct Case {
        const char* name;
        bool extractedWhole;
        bool selective;
        bool floppy;
        bool updateOption;
        bool archiveRemoved;
    } cases[] = {
        {"extracted whole", true, false, false, true, true},
        {"nothing extracted by this run", false, false, false, true, false},
        {"selective extraction", true, true, false, true, false},
        {"archive on a floppy", true, false, true, true, false},
        {"update mode off", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        varno_test::TempDrives drives;
        fs::create_directories(drives.Host() + "/V");
        // The program's directory exists but stays empty, so the run fails on the missing program
        // file and not on the directory change.
        fs::create_directories(drives.Host() + "/WP");
        varno_test::WriteHostFile(drives.Host() + "/V/WP.ZIP", "archive");
        // The read-only attribute makes the first row prove that the archive is removed in spite
        // of it.
        ASSERT_EQ(dos::SetAttributes("C:\\V\\WP.ZIP", dos::kAttrReadOnly), 0);
        RunContext context;
        context.homeDirectory = "C:\\V\\";
        context.signalFilePath = "C:\\V\\S.VSF";
        context.startDrive = "C:";
        context.archivePath = "C:\\V\\WP";
        context.zipArchiveExtractedWhole = c.extractedWhole;
        // This replaces the whole settings object, so the flags of the row must be set after it or
        // they would be lost.
        context.programSettings = GoProgram();
        context.programSettings.updateOption = c.updateOption;
        context.programSettings.selectiveExtraction = c.selective;
        context.programSettings.floppy = c.floppy;
        core_test::RunEnd end = core_test::RunUntilEnded([&context] { LaunchProgram(context); });
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_TRUE(end.Shows("The program name you specified does not exist!")) << end.screens;
        // The signal file reports the error in every row, whether or not the archive was removed.
        EXPECT_EQ(varno_test::ReadHostFile(drives.Host() + "/V/S.VSF"), "Error=ERROR\r\n");
        EXPECT_EQ(fs::exists(drives.Host() + "/V/WP.ZIP"), !c.archiveRemoved);
    }
}

}  // namespace
}  // namespace core
