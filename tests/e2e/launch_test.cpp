// The launch of a DOS program, whole: the real VARNOPRC.EXE runs a managed program's IN
// commands, the program (directly, through COMMAND.COM, or inside the launch batch file with
// resident-program commands) and its OUT commands. Every program is the stand-in
// launch_probe copied under the name the settings give, so each run leaves a line saying
// where it ran, with which arguments, and which batch and swap files it saw.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/processor_run.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::EnvironmentChanges;
using varno_test::ProcessorRun;
using varno_test::ReadHostFile;
using varno_test::WriteHostFile;

// The [OPTIONS] section stays last and the text ends in a line break, so a test can append further
// options as plain lines and they land in that section, as the swap file test does with
// UseXMSForExecSwap.
constexpr char kIni[] = "INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=NO\r\n";

// A test copies probes into place, writes the settings, calls Launch() and then reads three traces
// of the run: the probe log, the signal file and any run files left behind. GoogleTest builds a
// new fixture for each test, so drives and log start fresh there. Inside a test that launches in a
// loop they do not: the probe opens its log for appending, so the loop has to remove log_ before
// each launch.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // V is the home directory handed to the processor, APP the directory of the managed
        // program, and WORK the alternate launch directory some tests choose.
        for (const char* directory : {"V", "APP", "WORK"}) fs::create_directories(Host(directory));
        WriteHostFile(Host("V/VARNOWIN.INI"), kIni);
        scratch_ = drives_.Root() + "/scratch";
        fs::create_directories(scratch_);
        log_ = scratch_ + "/probe.log";
    }

    std::string Host(const std::string& relative) const { return drives_.Host() + "/" + relative; }

    // A copy of the probe at `relative` (under drive C).
    void Probe(const std::string& relative) {
        // The name given to the copy matters: the probe logs the file name it was started under
        // and takes its behaviour from the variable built from it, so APP/IN1.EXE obeys PROBE_IN1.
        // Without overwrite_existing, copy_file throws when the target is already there.
        fs::copy_file(LAUNCH_PROBE, Host(relative), fs::copy_options::overwrite_existing);
    }

    // The program information file: a DOS program GO.EXE in C:\APP, nothing compressed, then
    // the given lines (later items override earlier ones; list items add entries).
    void Settings(const std::vector<std::string>& lines) {
        std::string text =
            "Varno Professional For Windows - Varno Information File\r\nVIFVersion=2.02\r\n"
            "ProgramDrive=C:\r\nProgramDirectory=\\APP\r\nProgramName=GO.EXE\r\n"
            "ApplicationType=DOS\r\nCompressedFileName=GO\r\nCompressionType=NONE\r\n"
            "ProgramParentDrive=C:\r\nProgramParentDirectory=\\\r\n"
            "UseCommandProcessorForProgram=NO\r\nProgramSwap=NO\r\nINFileSwap=NO\r\nOUTFileSwap=NO\r\n";
        // The text is built from the defaults on each call, so a case in a loop inherits nothing
        // from the case before it. Appending is what lets a test replace a default:
        // ProgramName=GO.BAT comes after ProgramName=GO.EXE and wins.
        for (const std::string& line : lines) text += line + "\r\n";
        WriteHostFile(Host("V/GO.VPF"), text);
    }

    ProcessorRun Launch(EnvironmentChanges changes = {}) {
        // Emptied before each launch, so that what SignalFile() returns afterwards was written by
        // this run alone.
        WriteHostFile(Host("V/S.VSF"), "");
        // emplace leaves a key that is already present alone, so these are only defaults. A caller
        // that passes PROBE_LIST keeps its own value: Host("V") lists the home directory instead,
        // and an empty value switches the listing off.
        changes.emplace("PROBE_LOG", log_);
        changes.emplace("PROBE_LIST", Host("APP"));
        // The last argument, the instance file, is empty here; the test of the instance file lock
        // therefore calls RunVarnoProcessor itself.
        return varno_test::RunVarnoProcessor({"DECOMPRESS", "C:\\V\\", "GO.VPF", "S.VSF", ""}, changes,
                                             scratch_);
    }

    std::string ProbeLog() const { return ReadHostFile(log_); }
    std::string SignalFile() const { return ReadHostFile(Host("V/S.VSF")); }

    // Batch and swap files of the launch (eight hexadecimal digits, ".BAT" or ".SWF") left in
    // the program directory or the home directory.
    std::vector<std::string> LeftOver() const {
        std::vector<std::string> found;
        for (const char* directory : {"APP", "V"}) {
            for (const auto& entry : fs::directory_iterator(Host(directory))) {
                std::string name = entry.path().filename().string();
                // Twelve characters are eight digits, the dot and a three-letter extension. The
                // first character that is no upper-case hexadecimal digit must then be the dot at
                // index 8: 0A1B2C3D.BAT passes, while GO.BAT is too short and VARNOWIN.INI has the
                // wrong ending.
                bool runFile = name.size() == 12 && (name.ends_with(".BAT") || name.ends_with(".SWF")) &&
                               name.find_first_not_of("0123456789ABCDEF") == 8;
                if (runFile) found.push_back(name);
            }
        }
        return found;
    }

    varno_test::TempDrives drives_;
    std::string scratch_;
    std::string log_;
};

// The whole signal file after a launch without a failure. It is compared for equality, so an extra
// line fails the test; a failed launch is expected to have exactly one more line after these two.
constexpr char kNoFailure[] = "ProgramNumberFile=\r\nUserNumberFile=\r\n";

// Each case compares the complete list of runs, which checks order, directory and arguments at
// once, and also that nothing else ran. In the first case the two blanks in "X  y" separate two
// arguments, logged as [X][y].
TEST_F(LaunchTest, ChildrenRunInOrderWithTheirCommandLinesAndDirectories) {
    for (const char* name : {"APP/GO.EXE", "APP/IN1.EXE", "APP/OUT1.EXE", "APP/TSR1.EXE", "APP/TSR2.EXE",
                             "APP/INNER.EXE", "WORK/GO.EXE"}) {
        Probe(name);
    }
    // A batch file writes nothing to the probe log, so it starts INNER and hands on its first
    // parameter. The line "INNER.EXE ... args=[X]" is then the proof that GO.BAT ran and received
    // X.
    WriteHostFile(Host("APP/GO.BAT"), "@ECHO OFF\r\nINNER %1\r\n");
    const std::string app = Host("APP"), work = Host("WORK");
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        std::string expected;  // the probe log, file listings left out
        // Stays false for the cases that do not name it, so they also check that no launch batch
        // file was made.
        bool batchFile = false;  // a launch batch file was seen
    } cases[] = {
        {"IN, program and OUT in the program directory",
         {"Parameters=X  y", "INCommand=IN1 A", "OUTCommand=OUT1 B"},
         "IN1.EXE cwd=" + app + " args=[A]\nGO.EXE cwd=" + app + " args=[X][y]\nOUT1.EXE cwd=" + app +
             " args=[B]\n"},
        {"alternate launch directory: full program path, started there",
         {"UseAlternateEXELaunchDirectory=YES", "AlternateEXELaunchDrive=C:",
          "AlternateEXELaunchDirectory=\\WORK", "INCommand=IN1", "OUTCommand=OUT1"},
         "IN1.EXE cwd=" + app + " args=\nGO.EXE cwd=" + work + " args=\nOUT1.EXE cwd=" + app + " args=\n"},
        {"resident-program commands around the program in the alternate directory",
         {"UseAlternateEXELaunchDirectory=YES", "AlternateEXELaunchDrive=C:",
          "AlternateEXELaunchDirectory=\\WORK", "Parameters=X", "TSRPreProgramCommand=TSR1 P",
          "TSRPostProgramCommand=TSR2 Q"},
         "TSR1.EXE cwd=" + app + " args=[P]\nGO.EXE cwd=" + work + " args=[X]\nTSR2.EXE cwd=" + app +
             " args=[Q]\n",
         true},
        {"a batch program runs through the command processor though the switch is off",
         {"ProgramName=GO.BAT", "Parameters=X"}, "INNER.EXE cwd=" + app + " args=[X]\n"},
        {"a batch program inside the launch batch file: its own extension is called",
         {"ProgramName=GO.BAT", "Parameters=X", "TSRPreProgramCommand=TSR1"},
         "TSR1.EXE cwd=" + app + " args=\nINNER.EXE cwd=" + app + " args=[X]\n", true},
        {"post list switched on but empty: no batch file",
         {"UseTSRPostCommands=YES", "UseTSRPreCommands=NO", "TSRPreProgramCommand=TSR1"},
         "GO.EXE cwd=" + app + " args=\n"},
        {"switches off: lists unused", {"UseINCommands=NO", "INCommand=IN1", "UseOUTCommands=NO", "OUTCommand=OUT1"},
         "GO.EXE cwd=" + app + " args=\n"},
        {"decompress only: nothing runs", {"CompressDecompressOnly=YES", "INCommand=IN1"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(log_);
        Settings(c.settings);
        ProcessorRun run = Launch();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(run.Shows(" Error! ")) << run.screenLog;
        std::string log = ProbeLog();
        std::string calls;
        bool batchFile = false;
        // Splits the log into runs and file listings. A listing line starts with two blanks, a run
        // line with the program's name. Each line keeps its line break, because the expected text
        // contains them, and the probe ends every line with one, so the search for it succeeds.
        for (size_t at = 0; at < log.size();) {
            size_t end = log.find('\n', at);
            std::string line = log.substr(at, end - at + 1);
            // GO.BAT is the managed program in two cases and lies in the listed directory from the
            // start of the test, so it must not count as the launch batch file.
            if (line.compare(0, 2, "  ") != 0) calls += line;
            else if (line.find(".BAT") != std::string::npos && line.find("GO.BAT") == std::string::npos) batchFile = true;
            at = end + 1;
        }
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(batchFile, c.batchFile) << log;
        EXPECT_EQ(SignalFile(), kNoFailure);
        EXPECT_TRUE(LeftOver().empty());
    }
}

TEST_F(LaunchTest, LaunchBatchFileIsHiddenReadOnlyWhileItRunsAndGoneAfter) {
    Probe("APP/GO.EXE");
    Probe("APP/TSR1.EXE");
    // With the swap on, the run also makes a swap file, and the last check covers the removal of
    // both kinds of file.
    Settings({"TSRPreProgramCommand=TSR1", "ProgramSwap=YES"});
    ProcessorRun run = Launch();
    EXPECT_EQ(run.exitCode, 0) << run.screenLog;
    std::string log = ProbeLog();
    // Seen by both children: one batch file, read-only and hidden; no swap file in the program
    // directory (the swap file lies in the home directory).
    EXPECT_NE(log.find("TSR1.EXE cwd"), std::string::npos) << log;
    // In the DOS attribute byte read-only is 1 and hidden is 2, so 0x3 is both. The test puts no
    // batch file of its own in APP, so a match is the launch batch file.
    size_t first = log.find(".BAT 0x3");
    ASSERT_NE(first, std::string::npos) << log;
    // Each probe lists the directory once, so the match in TSR1's listing must be followed by a
    // second one from GO. Starting one character further on keeps the search from finding the
    // first match again.
    EXPECT_NE(log.find(".BAT 0x3", first + 1), std::string::npos) << log;
    EXPECT_TRUE(LeftOver().empty());
}

TEST_F(LaunchTest, TerminationWhileTheBatchFileRunsWaitsUntilItIsGone) {
    Probe("APP/GO.EXE");
    Probe("APP/TSR1.EXE");
    Settings({"TSRPreProgramCommand=TSR1", "OUTCommand=TSR1"});
    // The command interpreter running the batch file is the parent of GO.EXE, and the processor is
    // the parent of that. The signal thus reaches the processor while its batch file is still in
    // use. It must still end by SIGTERM, as its caller expects, but only after removing the file.
    ProcessorRun run = Launch({{"PROBE_GO", "term-grandparent"}});
    EXPECT_EQ(run.signal, SIGTERM);
    // Looks for a second run of GO.EXE. Listing lines name only .BAT and .SWF files, so the name
    // can come from run lines alone. If it is missing altogether, npos + 1 wraps to 0 and this
    // check passes too, which is why the next one asks for the first run.
    EXPECT_EQ(ProbeLog().find("GO.EXE", ProbeLog().find("GO.EXE") + 1), std::string::npos) << ProbeLog();
    EXPECT_NE(ProbeLog().find("GO.EXE"), std::string::npos) << ProbeLog();
    EXPECT_TRUE(LeftOver().empty());
}

// The probe lists the home directory while it runs, since that is where the swap file lies. A file
// must show up when no memory driver is there or the driver has too little room, and must not when
// EMS or XMS holds the image. In either case nothing may remain afterwards.
TEST_F(LaunchTest, SwappedChildHasASwapFileUnlessMemoryTakesTheImage) {
    WriteHostFile(Host("V/VARNOWIN.INI"), std::string(kIni) + "UseXMSForExecSwap=YES\r\n");
    Probe("APP/GO.EXE");
    Settings({"ProgramSwap=YES"});
    struct Case {
        const char* name;
        EnvironmentChanges environment;
        bool swapFile;
    } cases[] = {
        {"no memory driver", {}, true},
        {"EMS driver", {{"VARNO_EMS_FREE", "100000"}}, false},
        {"XMS driver", {{"VARNO_XMS_FREE", "100000"}}, false},
        {"EMS driver too small", {{"VARNO_EMS_FREE", "1"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(log_);
        EnvironmentChanges environment = c.environment;
        // Set before Launch() adds its own default of APP, which then has no effect.
        environment.emplace("PROBE_LIST", Host("V"));
        ProcessorRun run = Launch(environment);
        EXPECT_EQ(run.exitCode, 0) << run.screenLog;
        EXPECT_EQ(ProbeLog().find(".SWF") != std::string::npos, c.swapFile) << ProbeLog();
        EXPECT_TRUE(LeftOver().empty());
    }
}

// The DEFAULT cases pin the boundary: 550001 bytes free is more than 550000 and runs unswapped,
// exactly 550000 is not more and swaps. The trip point of 0 is written for these cases as well,
// and the swap at 550000 shows that DEFAULT does not go by it. Under AUTO that trip point counts,
// and 1 free is enough to stay unswapped.
TEST_F(LaunchTest, ProgramSwapFollowsFreeMemory) {
    Probe("APP/GO.EXE");
    struct Case {
        const char* name;
        const char* settings;
        const char* freeMemory;
        bool swapped;
    } cases[] = {
        {"DEFAULT, more than 550000 free", "ProgramSwap=DEFAULT", "550001", false},
        {"DEFAULT, exactly 550000 free", "ProgramSwap=DEFAULT", "550000", true},
        {"AUTO with trip point 0", "ProgramSwap=AUTO", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(log_);
        Settings({c.settings, "ProgramTripPoint=0"});
        ProcessorRun run = Launch({{"VARNO_FREE_MEMORY", c.freeMemory}, {"PROBE_LIST", Host("V")}});
        EXPECT_EQ(run.exitCode, 0) << run.screenLog;
        EXPECT_EQ(ProbeLog().find(".SWF") != std::string::npos, c.swapped) << ProbeLog();
    }
}

// The cases stop the launch at different stages, and the list of children that ran shows where. A
// missing program is found before the IN commands, so IN1 does not run, whereas a missing parent
// directory is found only after OUT1 has run. "Exit code" in a message means the child ran or the
// interpreter answered for it; "error code" means that it could not be started.
TEST_F(LaunchTest, FailingChildEndsTheLaunchWithItsMessage) {
    for (const char* name : {"APP/GO.EXE", "APP/IN1.EXE", "APP/IN2.EXE", "APP/OUT1.EXE", "APP/TSR1.EXE"}) {
        Probe(name);
    }
    // A directory under a program's name: the path exists, yet it must be treated as a missing
    // program.
    fs::create_directories(Host("APP/DIRPROG.EXE"));
    Probe("APP/NOEXEC.EXE");
    // The copy takes over the probe's execute permission, so it has to be removed for the start to
    // fail with error 5.
    chmod(Host("APP/NOEXEC.EXE").c_str(), 0644);
    // Makes the command line too long. The alternate launch directory calls for the full path:
    // "C:" (2), this directory (121) and "\GO.EXE" (7) give 130 characters, and with a blank and
    // 130 characters of parameters the line has 261, over the limit of 255. With the bare name
    // GO.EXE it would be only 137.
    const std::string longDirectory = "\\" + std::string(120, 'D');
    fs::create_directories(Host(longDirectory.substr(1)));
    Probe(longDirectory.substr(1) + "/GO.EXE");
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        EnvironmentChanges environment;
        // Each name is followed by one blank, the last one too, because the loop below builds its
        // text that way.
        std::string ran;  // the children that ran, in order
        std::vector<std::string> shown;  // pieces of the message (the box wraps it)
        std::string signalLine;
    } cases[] = {
        {"first of two IN commands fails",
         {"INCommand=IN1", "INCommand=IN2", "OUTCommand=OUT1"}, {{"PROBE_IN1", "1"}}, "IN1.EXE ",
         {"An exit code of 1 was reported", "IN command."}, "ExitCodeError=ERROR"},
        {"IN command the interpreter does not know", {"INCommand=NOSUCH", "INCommand=IN2"}, {}, "",
         {"An exit code of 1 was reported", "IN command."}, "ExitCodeError=ERROR"},
        {"program ends with exit code 3", {"INCommand=IN1", "OUTCommand=OUT1"}, {{"PROBE_GO", "3"}},
         "IN1.EXE GO.EXE ", {"An exit code of 3 was reported", "selected program."},
         "ExitCodeError=ERROR"},
        {"program killed by a signal", {"OUTCommand=OUT1"}, {{"PROBE_GO", "kill"}}, "GO.EXE ",
         {"An exit code of 521 was reported", "selected program."},
         "ExitCodeError=ERROR"},
        {"program inside the batch file ends with exit code 2", {"TSRPreProgramCommand=TSR1", "OUTCommand=OUT1"},
         {{"PROBE_GO", "2"}}, "TSR1.EXE GO.EXE ",
         {"An exit code of 2 was reported", "selected program."},
         "ExitCodeError=ERROR"},
        {"OUT command fails", {"OUTCommand=OUT1"}, {{"PROBE_OUT1", "3"}}, "GO.EXE OUT1.EXE ",
         {"An exit code of 3 was reported", "OUT command."}, "ExitCodeError=ERROR"},
        {"program without the execute bit", {"ProgramName=NOEXEC.EXE", "OUTCommand=OUT1"}, {}, "",
         {"An error code of 5 was reported", "selected program."},
         "ExecError=ERROR"},
        {"program command line over 255 characters",
         {"UseAlternateEXELaunchDirectory=YES", "AlternateEXELaunchDrive=C:",
          "AlternateEXELaunchDirectory=\\WORK", "ProgramDirectory=" + longDirectory,
          "Parameters=" + std::string(130, 'P')},
         {}, "", {"An error code of 11 was reported", "selected program."},
         "ExecError=ERROR"},
        {"program that is a directory", {"ProgramName=DIRPROG.EXE"}, {}, "",
         {"The program name you specified does not exist!"}, "Error=ERROR"},
        {"program file missing", {"ProgramName=NONE.EXE", "INCommand=IN1"}, {}, "",
         {"The program name you specified does not exist!"}, "Error=ERROR"},
        {"alternate launch directory missing", {"UseAlternateEXELaunchDirectory=YES",
          "AlternateEXELaunchDrive=C:", "AlternateEXELaunchDirectory=\\NONE"}, {}, "",
         {"The alternate launch directory does not exist"}, "Error=ERROR"},
        {"parent directory missing after the OUT commands", {"OUTCommand=OUT1", "ProgramParentDirectory=\\NONE"},
         {}, "GO.EXE OUT1.EXE ", {"The parent program directory does not exist"}, "Error=ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(log_);
        Settings(c.settings);
        ProcessorRun run = Launch(c.environment);
        // A failed launch still ends with 0; the failure is told by the message on the screen and
        // the line in the signal file.
        EXPECT_EQ(run.exitCode, 0);
        for (const std::string& piece : c.shown) EXPECT_TRUE(run.Shows(piece)) << piece << "\n" << run.screenLog;
        EXPECT_EQ(SignalFile(), kNoFailure + c.signalLine + "\r\n");
        std::string log = ProbeLog(), ran;
        // Keeps the first word of each run line, so "GO.EXE cwd=..." becomes "GO.EXE ". The step
        // relies on every line ending in a line break: without one, npos + 1 would put `at` back
        // to 0 and the loop would not end.
        for (size_t at = 0; at < log.size(); at = log.find('\n', at) + 1) {
            if (log.compare(at, 2, "  ") != 0) ran += log.substr(at, log.find(' ', at) - at) + " ";
        }
        EXPECT_EQ(ran, c.ran);
        EXPECT_TRUE(LeftOver().empty());
        // Only the unknown IN command fits this: an exit code was reported although no probe ran.
        // The interpreter itself must then have printed its message on the terminal, on either
        // output stream.
        if (c.ran.empty() && c.signalLine == "ExitCodeError=ERROR") {
            std::string terminal = run.standardOutput + run.standardError;
            EXPECT_NE(terminal.find("Bad command or file name"), std::string::npos) << terminal;
        }
    }
}

TEST_F(LaunchTest, ProgramPathWithBlanksIsNeverSplit) {
    // A program and a batch program in "C:\MY  APPS", and programs named by the path's first
    // word ("C:\MY", MY.EXE, MY.BAT) that a split path would start instead.
    fs::create_directories(Host("MY  APPS"));
    Probe("MY  APPS/GO.EXE");
    Probe("APP/INNER.EXE");
    Probe("APP/TSR1.EXE");
    // INNER is named by its full path because the batch file runs with WORK as its current
    // directory, where there is no INNER.
    WriteHostFile(Host("MY  APPS/GO.BAT"), "@ECHO OFF\r\nC:\\APP\\INNER %1\r\n");
    Probe("MY");
    Probe("MY.EXE");
    // Starts MY.EXE, so that a wrongly chosen MY.BAT leaves a line in the probe log as well.
    WriteHostFile(Host("MY.BAT"), "@C:\\MY.EXE\r\n");
    const std::string work = Host("WORK");
    const std::string ranExe = "GO.EXE cwd=" + work + " args=[X]\n";
    const std::string ranBat = "INNER.EXE cwd=" + work + " args=[X]\n";
    const std::string tsr = "TSR1.EXE cwd=" + Host("MY  APPS") + " args=\n";
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        std::string ran;
    } cases[] = {
        {"a program run directly", {"UseCommandProcessorForProgram=NO"}, ranExe},
        {"a program through the command processor", {"UseCommandProcessorForProgram=YES"}, ranExe},
        {"a batch program", {"ProgramName=GO.BAT"}, ranBat},
        {"a program in the launch batch file", {"TSRPreProgramCommand=C:\\APP\\TSR1"}, tsr + ranExe},
        {"a batch program in the launch batch file", {"ProgramName=GO.BAT", "TSRPreProgramCommand=C:\\APP\\TSR1"},
         tsr + ranBat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(log_);
        std::vector<std::string> settings = {"ProgramDirectory=\\MY  APPS", "UseAlternateEXELaunchDirectory=YES",
                                             "AlternateEXELaunchDrive=C:", "AlternateEXELaunchDirectory=\\WORK",
                                             "Parameters=X"};
        // Added after the common settings, so that a case's ProgramName takes effect over the
        // default GO.EXE.
        settings.insert(settings.end(), c.settings.begin(), c.settings.end());
        Settings(settings);
        // An empty PROBE_LIST suppresses the file listings, so the whole log can be compared with
        // the expected run lines.
        ProcessorRun run = Launch({{"PROBE_LIST", ""}});
        EXPECT_EQ(run.exitCode, 0) << run.screenLog;
        EXPECT_EQ(ProbeLog(), c.ran);
        EXPECT_EQ(SignalFile(), kNoFailure);
        EXPECT_EQ(run.standardError.find("Bad command or file name"), std::string::npos) << run.standardError;
    }
}

TEST_F(LaunchTest, ProcessorHoldsItsInstanceFileLockedWhileItRuns) {
    // The program looks for a lock on the instance file among the host's locks.
    WriteHostFile(Host("V/I.IID"), "");
    const std::string seen = scratch_ + "/lock.txt";
    // A shell script takes the place of the probe here. /proc/locks shows a locked file as
    // major:minor:inode followed by a blank, so searching for the inode between ":" and " " does
    // not match a longer number that merely contains it.
    WriteHostFile(Host("APP/GO.EXE"), "#!/bin/sh\ninode=$(stat -c %i " + Host("V/I.IID") +
                                          ")\nif grep -q \":$inode \" /proc/locks; then echo locked; else echo unlocked; "
                                          "fi > " + seen + "\n");
    // The script is written as a plain text file and needs the execute permission before the
    // processor can start it.
    fs::permissions(Host("APP/GO.EXE"), fs::perms::owner_all);
    Settings({});
    ProcessorRun run = varno_test::RunVarnoProcessor({"DECOMPRESS", "C:\\V\\", "GO.VPF", "S.VSF", "I.IID"}, {},
                                                     scratch_);
    EXPECT_EQ(run.exitCode, 0) << run.screenLog;
    EXPECT_EQ(ReadHostFile(seen), "locked\n");
    EXPECT_FALSE(fs::exists(Host("V/I.IID"))) << "removed at the end";
}

// SET changes only the environment of the interpreter that executes it. GO.EXE sees the value only
// if it is started by that same interpreter, from the same batch file; otherwise the log would end
// in "PROBE_MODE=" with nothing after it.
TEST_F(LaunchTest, ResidentProgramCommandSetsTheProgramsEnvironment) {
    Probe("APP/GO.EXE");
    Settings({"TSRPreProgramCommand=SET PROBE_MODE=FAST"});
    ProcessorRun run = Launch({{"PROBE_SHOW", "PROBE_MODE"}});
    EXPECT_EQ(run.exitCode, 0) << run.screenLog;
    EXPECT_NE(ProbeLog().find("GO.EXE cwd=" + Host("APP") + " args= PROBE_MODE=FAST"), std::string::npos)
        << ProbeLog();
}

}  // namespace
