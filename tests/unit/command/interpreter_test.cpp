// COMMAND.COM run as a real process over temporary drives: command lines after /C, batch files,
// exit codes and ERRORLEVEL, messages, redirection and pipes, the built-in commands and Ctrl-C.
// The stand-in program PROBE.EXE (C:\BIN, on PATH) prints its arguments and working directory
// and exits with its first argument ("PROBE read" copies its input instead).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/child_process.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

using Outcome = varno_test::ChildResult;
using varno_test::ReadHostFile;

// Starts the real COMMAND.COM as a child process for each run and judges it by standard output,
// error output and exit code or signal. The fixture maps temporary drives C and D, puts the probe
// program on PATH and gives the tests helpers to write batch files and run a line. Since each run
// is a new process, nothing but the files on the drives carries over from one run to the next.
// Most tests are tables of lines with the results they must give.
class CommandInterpreter : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so without VARNO_BIN_DIR each test
    // fails at once and no wrong interpreter is started.
    void SetUp() override {
        const char* bin = std::getenv("VARNO_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        interpreter_ = std::string(bin) + "/COMMAND.COM";
        fs::create_directories(drives_.Host('C') + "/BIN");
        fs::copy_file(COMMAND_TEST_PROBE, drives_.Host('C') + "/BIN/PROBE.EXE");
        fs::create_directories(drives_.Host('D') + "/WORK");
        // PATH is in host form. The system directories are included on purpose: some rows start
        // true and false from there, and others prove that FIND and SORT are not taken from there.
        path_ = drives_.Host('C') + "/BIN:/usr/bin:/bin";
    }

    // Writes a file on drive C (a path relative to its root), lines ended by CR LF.
    void WriteBatch(const std::string& name, const std::vector<std::string>& lines) {
        // Opening the stream truncates, so a table can write TEST.BAT anew for each row. The
        // binary mode keeps the CR LF endings exactly as given.
        std::ofstream out(drives_.Host('C') + "/" + name, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }

    // Runs COMMAND.COM with `args` in drive C's root, `input` on standard input.
    Outcome Run(const std::vector<std::string>& args, const std::string& input = "") {
        // The interpreter's own path goes first as the program to start. The elements of args stay
        // separate, so a test can choose between "PROBE 7" as one argument and PROBE, 7 as two.
        std::vector<std::string> arguments{interpreter_};
        arguments.insert(arguments.end(), args.begin(), args.end());
        return varno_test::RunChild(arguments, {{"PATH", path_}}, input);
    }

    // This is the last line the probe prints. The path is made canonical so that a temporary
    // directory reached through a symbolic link still compares equal. The line ends in a bare LF
    // because the probe writes it, while the interpreter's own text ends in CR LF.
    std::string Cwd(char drive, const std::string& sub = "") {
        return "cwd:" + fs::canonical(drives_.Host(drive) + sub).string() + "\n";
    }

    // C and D are the drives the tests create. Q: is used throughout as a drive that does not
    // exist.
    varno_test::TempDrives drives_{"CD"};
    std::string interpreter_;
    std::string path_;
};

TEST_F(CommandInterpreter, RunsAProgramAndEndsWithItsExitCode) {
    // The command may follow /C directly, as one argument or spread over several, and these must
    // all come to the same line. A bare /C has nothing to run and ends with 0.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"/C", "PROBE", "0"}, 0},
        {{"/C", "PROBE 7"}, 7},
        {{"/C", "probe.exe", "3"}, 3},
        {{"/CPROBE", "4"}, 4},
        {{"/C", "C:\\BIN\\PROBE 5"}, 5},
        {{"/C", "c:/bin/Probe.Exe 6"}, 6},
        {{"/C", "@PROBE 8"}, 8},
        {{"/C", "CALL PROBE 9"}, 9},
        {{"/C"}, 0},
        {{"C:\\", "/E:1024", "/c", "PROBE", "3"}, 3},  // other switches before /C are ignored
        {{"/C", "true"}, 0},   // host programs by their bare names along PATH
        {{"/C", "false"}, 1},
    };
    for (const Case& c : cases) {
        Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.args.back();
        EXPECT_EQ(outcome.errors, "") << c.args.back();
    }
    EXPECT_EQ(Run({"/C", "PROBE", "0", "x"}).output, "arg:0\narg:x\n" + Cwd('C'));
}

// The line is split at blanks alone, so a;b and x=y stay whole, and nothing is expanded or handed
// to a host shell. The second run puts the same text through batch substitution, which must leave
// it alone as well.
TEST_F(CommandInterpreter, ShellCharactersReachTheProgramAsText) {
    const std::string expected = "arg:0\narg:a;b\narg:c\narg:$(id)\narg:`id`\narg:&&\narg:*\narg:x=y\n";
    EXPECT_EQ(Run({"/C", "PROBE 0 a;b c $(id) `id` && * x=y"}).output, expected + Cwd('C'));
    WriteBatch("SPECIAL.BAT", {"@PROBE 0 a;b c $(id) `id` && * x=y"});
    EXPECT_EQ(Run({"/C", "SPECIAL"}).output, expected + Cwd('C'));
}

// Candidates that share a name end with different codes: a copy of the probe returns its argument
// 5, while each batch file returns a fixed number of its own. The exit code therefore tells which
// file was started.
TEST_F(CommandInterpreter, SearchesTheCurrentDirectoryThenPathByExtension) {
    const std::string bin = drives_.Host('C') + "/BIN/";
    fs::copy_file(COMMAND_TEST_PROBE, bin + "ORDER.EXE");
    WriteBatch("ORDER.BAT", {"@PROBE 4"});
    fs::copy_file(COMMAND_TEST_PROBE, bin + "PICK.EXE");
    WriteBatch("BIN/PICK.BAT", {"@PROBE 6"});
    WriteBatch("BIN/ALT.BTM", {"@PROBE 7"});
    // A host program in lower case without an extension. If it were preferred to TOOL.BAT, the
    // result would be 5 and not 8.
    fs::copy_file(COMMAND_TEST_PROBE, bin + "tool");
    WriteBatch("BIN/TOOL.BAT", {"@PROBE 8"});
    struct Case {
        const char* line;
        int exitCode;
    } cases[] = {
        {"ORDER 5", 4},  // the current directory before PATH
        {"PICK 5", 5},   // .EXE before .BAT
        {"ALT 5", 7},    // .BTM
        {"TOOL 5", 8},   // .BAT before a host program's bare name
        {"tool 5", 8},
    };
    for (const Case& c : cases) EXPECT_EQ(Run({"/C", c.line}).exitCode, c.exitCode) << c.line;
}

TEST_F(CommandInterpreter, MissingProgramIsReportedWithExitCodeOne) {
    // This file exists under the very name that is typed, but it is no program and must be
    // reported like a missing one.
    std::ofstream(drives_.Host('C') + "/DATA") << "not a program";
    for (const char* line : {"NOPE", "NOPE.EXE", "C:\\BIN\\NOPE", "*.EXE", "Q:\\NOPE", "DATA"}) {
        Outcome outcome = Run({"/C", line});
        EXPECT_EQ(outcome.exitCode, 1) << line;
        EXPECT_EQ(outcome.errors, "Bad command or file name\r\n") << line;
        EXPECT_EQ(outcome.output, "") << line;
    }
}

TEST_F(CommandInterpreter, QuotedProgramNameKeepsItsBlanks) {
    // A program and a batch file in a directory with blanks, and decoys named by the path's
    // first word, which an unquoted reading would start instead.
    fs::create_directories(drives_.Host('C') + "/MY  APPS");
    fs::copy_file(COMMAND_TEST_PROBE, drives_.Host('C') + "/MY  APPS/GO.EXE");
    // The batch file passes its first parameter on, so the number typed after the quoted name
    // comes back as the exit code in the same way as with GO.EXE.
    WriteBatch("MY  APPS/GO.BAT", {"@PROBE %1"});
    fs::copy_file(COMMAND_TEST_PROBE, drives_.Host('C') + "/MY.EXE");
    WriteBatch("MY.BAT", {"@PROBE 99"});
    // Code 8 from the last line shows that control came back to this batch file after both the
    // quoted program and the quoted CALL.
    WriteBatch("LAUNCH.BAT", {"@ECHO OFF", "\"C:\\MY  APPS\\GO.EXE\" 6 a", "CALL \"C:\\MY  APPS\\GO.BAT\" 7",
                              "PROBE 8"});
    const std::string app = "C:\\MY  APPS\\";
    // The closing quote ends the name even with no blank after it, so in the row with "GO.EXE"9
    // the 9 arrives as the first argument.
    struct Case {
        std::string line;
        int exitCode;
        std::string output;
    } cases[] = {
        {"\"" + app + "GO.EXE\" 3 x", 3, "arg:3\narg:x\n"},
        {"\"" + app + "GO\" 4", 4, "arg:4\n"},  // found by extension, as unquoted names are
        {"\"" + app + "GO.BAT\" 5", 5, "arg:5\n"},
        {"CALL \"" + app + "GO.BAT\" 5", 5, "arg:5\n"},
        {"\"" + app + "GO.EXE\"9", 9, "arg:9\n"},
        {"LAUNCH", 8, "arg:6\narg:a\n" + Cwd('C') + "arg:7\n" + Cwd('C') + "arg:8\n"},
    };
    for (const Case& c : cases) {
        Outcome outcome = Run({"/C", c.line});
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.line;
        EXPECT_EQ(outcome.output, c.output + Cwd('C')) << c.line;
        EXPECT_EQ(outcome.errors, "") << c.line;
    }
    // An empty quoted name, or one naming nothing, is not found.
    for (const char* line : {"\"\"", "\"\" 3", "\"C:\\MY  APPS\\NONE\" 3"}) {
        Outcome outcome = Run({"/C", line});
        EXPECT_EQ(outcome.exitCode, 1) << line;
        EXPECT_EQ(outcome.errors, "Bad command or file name\r\n") << line;
    }
}

TEST_F(CommandInterpreter, RunsABatchFileWithDriveChangesCallsAndVariables) {
    // The batch file lives on C but goes on being read after the switch to D. CD\\WORK without a
    // blank is a valid form, and 100%% must reach the probe as 100%.
    WriteBatch("RUN.BAT", {
        "@ECHO OFF",
        "REM PROBE 99 is never run",
        "SET GREETING=hello",
        "D:",
        "CD\\WORK",
        "PROBE 0 %GREETING% %1 100%%",
        "CALL C:\\SUB first second",
        "C:",
        "CD \\",
        "PROBE 4 %0",
    });
    // SUB.BAT gets two parameters, so %3 is empty and adds no argument. %0 is the name as the
    // caller typed it, C:\\SUB, without the extension.
    WriteBatch("SUB.BAT", {"PROBE 0 %0 %1 %2 %3"});
    Outcome outcome = Run({"/C", "RUN.BAT", "param"});
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(outcome.output, "arg:0\narg:hello\narg:param\narg:100%\n" + Cwd('D', "/WORK") +
                               "arg:0\narg:C:\\SUB\narg:first\narg:second\n" + Cwd('D', "/WORK") +
                               "arg:4\narg:RUN.BAT\n" + Cwd('C'));
}

TEST_F(CommandInterpreter, BatchControlFlowAndExitCodes) {
    WriteBatch("SUB.BAT", {"@PROBE 2"});
    WriteBatch("QUIT.BAT", {"@EXIT 6"});
    // This file calls itself without end, so the run finishes only because the interpreter limits
    // the nesting. The message must appear once, not once per level.
    WriteBatch("SELF.BAT", {"@CALL SELF"});
    // In the GOTO row the code is 3: ERRORLEVEL 4 is false because the test means "at least",
    // ERRORLEVEL 3 is true, and mid finds :MID whatever the case, so PROBE 12 ends the run. In the
    // row that names SUB without CALL, control moves over for good, and the result is 2 and not 9.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* parameters;
        // The code of the last program counts, and built-in commands such as ECHO leave it alone.
        // A missing program gives 1 after PROBE 0, but a program run later replaces that result.
        int exitCode;
        const char* err;
    } cases[] = {
        {"last program's code, not ECHO's", {"PROBE 5", "ECHO done"}, "", 5, ""},
        {"EXIT ends the batch", {"PROBE 3", "EXIT", "PROBE 0"}, "", 3, ""},
        {"EXIT n", {"EXIT 9", "PROBE 0"}, "", 9, ""},
        {"EXIT in a CALLed batch ends all", {"CALL QUIT", "PROBE 0"}, "", 6, ""},
        {"a batch named without CALL does not return", {"SUB", "PROBE 9"}, "", 2, ""},
        {"a later program clears a missing one", {"NOPE", "PROBE 0"}, "", 0, "Bad command or file name\r\n"},
        {"a missing program last", {"PROBE 0", "NOPE"}, "", 1, "Bad command or file name\r\n"},
        {"IF ERRORLEVEL and GOTO",
         {"PROBE 3", "IF ERRORLEVEL 4 GOTO HIGH", "IF ERRORLEVEL 3 GOTO mid", "PROBE 10", ":HIGH", "PROBE 11",
          ":MID", "PROBE 12"},
         "", 12, ""},
        {"IF NOT ERRORLEVEL", {"PROBE 2", "IF NOT ERRORLEVEL 3 PROBE 13"}, "", 13, ""},
        {"IF EXIST", {"IF NOT EXIST C:\\NOFILE PROBE 21", "IF EXIST c:\\bin\\probe.exe PROBE 22"}, "", 22, ""},
        {"IF EXIST on a missing file", {"PROBE 0", "IF EXIST C:\\NOFILE PROBE 23"}, "", 0, ""},
        {"IF EXIST DIR\\NUL", {"IF EXIST C:\\BIN\\NUL PROBE 24", "IF EXIST C:\\NODIR\\NUL PROBE 0"}, "", 24, ""},
        {"IF EXIST of any device name",
         {"IF EXIST C:\\BIN\\CON PROBE 28", "IF EXIST C:\\NODIR\\PRN.TXT PROBE 0"},
         "",
         28,
         ""},
        {"IF string comparison", {"IF \"%1\"==\"\" PROBE 25", "IF \"%1\"==\"x\" PROBE 0"}, "", 25, ""},
        {"IF NOT string comparison", {"IF NOT %1==b PROBE 26"}, "a", 26, ""},
        {"SHIFT", {"SHIFT", "PROBE %1"}, "30 27", 27, ""},
        {"GOTO a missing label", {"GOTO NOWHERE", "PROBE 0"}, "", 1, "Label not found\r\n"},
        {"IF without a command", {"PROBE 0", "IF EXIST X"}, "", 1, "Syntax error\r\n"},
        {"CALLs nested without end", {"CALL SELF"}, "", 1, "Batch files nested too deeply\r\n"},
        {"an unset variable", {"SET V=1", "SET V=", "IF \"%V%\"==\"\" PROBE 28"}, "", 28, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines{"@ECHO OFF"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        // The helper batch files above have other names, so rewriting TEST.BAT for each row leaves
        // them in place.
        WriteBatch("TEST.BAT", lines);
        Outcome outcome = Run({"/C", std::string("TEST ") + c.parameters});
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(outcome.errors, c.err) << c.name;
    }
}

TEST_F(CommandInterpreter, EchoShowsLinesAfterThePromptUntilTurnedOff) {
    // A leading @ hides its own line, so @ECHO OFF does not appear. ECHO alone reports the state,
    // ECHO. prints an empty line, and the blanks before "two words" are dropped.
    WriteBatch("SHOW.BAT", {"ECHO hello", "REM note", "ECHO", "@ECHO OFF", "ECHO", "ECHO.", "ECHO  two words"});
    EXPECT_EQ(Run({"/C", "SHOW"}).output,
              "C:\\>ECHO hello\r\nhello\r\nC:\\>REM note\r\nC:\\>ECHO\r\nECHO is on\r\n"
              "ECHO is off\r\n\r\ntwo words\r\n");
}

TEST_F(CommandInterpreter, RunsAHiddenReadOnlyBatchFileNamedWithOrWithoutExtension) {
    WriteBatch("GO.BAT", {"@ECHO OFF", "PROBE 3 %1"});
    // The attributes are set in the test process and have to take effect in the child. The search
    // for a batch file must not pass over hidden files, and reading must not need write access.
    ASSERT_EQ(dos::SetAttributes("C:\\GO.BAT", dos::kAttrReadOnly | dos::kAttrHidden), dos::kOk);
    struct Case {
        const char* line;
        const char* parameter;
    } cases[] = {{"GO.BAT X", "X"}, {"go x", "x"}, {"CALL GO Y", "Y"}, {"C:\\GO Z", "Z"}};
    for (const Case& c : cases) {
        Outcome outcome = Run({"/C", c.line});
        EXPECT_EQ(outcome.exitCode, 3) << c.line;
        EXPECT_EQ(outcome.output, "arg:3\narg:" + std::string(c.parameter) + "\n" + Cwd('C')) << c.line;
    }
}

// The shape of the batch file the processor writes to run a program between resident-program
// commands: hidden and read-only, in the program directory, switching to the launch directory.
TEST_F(CommandInterpreter, RunsTheProcessorsLaunchBatchFile) {
    fs::create_directories(drives_.Host('C') + "/WP");
    fs::create_directories(drives_.Host('D') + "/DATA");
    WriteBatch("WP/GO.BAT", {"@ECHO OFF", "PROBE 0 %1"});
    // Drive and directory are set in separate lines because CD alone does not change the drive.
    // CALL is needed around GO, or the closing commands after it would not run.
    WriteBatch("WP/1A2B3C4D.BAT", {"@ECHO OFF", "C:", "CD\\WP", "PROBE 0 pre", "D:", "CD\\DATA",
                                   "CALL C:\\WP\\GO X", "C:", "CD\\WP", "PROBE 7 post"});
    ASSERT_EQ(dos::SetAttributes("C:\\WP\\1A2B3C4D.BAT", dos::kAttrReadOnly | dos::kAttrHidden), dos::kOk);
    Outcome outcome = Run({"/C", "C:\\WP\\1A2B3C4D.BAT"});
    EXPECT_EQ(outcome.exitCode, 7);
    EXPECT_EQ(outcome.errors, "");
    // The three directories show the order: the first command in C:\\WP, the program in D:\\DATA,
    // the last one in C:\\WP again. The exit code 7 is that of the last command, not the 0 from
    // GO.
    EXPECT_EQ(outcome.output, "arg:0\narg:pre\n" + Cwd('C', "/WP") + "arg:0\narg:X\n" + Cwd('D', "/DATA") +
                               "arg:7\narg:post\n" + Cwd('C', "/WP"));
}

TEST_F(CommandInterpreter, RedirectsOutputIntoFilesAndNul) {
    // The next three runs depend on each other through this file: > creates it, >> adds to it, and
    // the final > empties it before writing. The names c:\\out.txt and OUT.TXT must lead to the
    // same host file.
    const std::string out = drives_.Host('C') + "/OUT.TXT";
    EXPECT_EQ(Run({"/C", "ECHO hi>C:\\OUT.TXT"}).output, "");
    EXPECT_EQ(ReadHostFile(out), "hi\r\n");
    EXPECT_EQ(Run({"/C", "PROBE 5 one >> c:\\out.txt"}).exitCode, 5);
    EXPECT_EQ(ReadHostFile(out), "hi\r\narg:5\narg:one\n" + Cwd('C'));
    EXPECT_EQ(Run({"/C", "PROBE 0 > OUT.TXT"}).exitCode, 0);
    EXPECT_EQ(ReadHostFile(out), "arg:0\n" + Cwd('C'));

    WriteBatch("SUB.BAT", {"@ECHO inner", "@PROBE 0"});
    // A redirection on CALL covers everything the batch file prints, both its ECHO text and the
    // output of the programs it starts.
    EXPECT_EQ(Run({"/C", "CALL SUB >C:\\ALL.TXT"}).output, "");
    EXPECT_EQ(ReadHostFile(drives_.Host('C') + "/ALL.TXT"), "inner\r\narg:0\n" + Cwd('C'));

    Outcome quiet = Run({"/C", "PROBE 0 x >NUL"});
    EXPECT_EQ(quiet.output, "");
    // The message goes to the error output, which >NUL does not catch.
    Outcome missing = Run({"/C", "NOPE >NUL"});
    EXPECT_EQ(missing.errors, "Bad command or file name\r\n");
    // A missing name is an error in the line itself, while a name on a drive that does not exist,
    // as in the run below, fails when the file is opened. The messages differ, but both runs end
    // with 1.
    Outcome noFile = Run({"/C", "ECHO x >"});
    EXPECT_EQ(noFile.exitCode, 1);
    EXPECT_EQ(noFile.errors, "Syntax error\r\n");
    Outcome badDrive = Run({"/C", "ECHO x > Q:\\F"});
    EXPECT_EQ(badDrive.exitCode, 1);
    EXPECT_EQ(badDrive.errors, "File creation error\r\n");
}

TEST_F(CommandInterpreter, SetPathIsFollowedByLaterSearches) {
    fs::create_directories(drives_.Host('C') + "/OTHER");
    fs::copy_file(COMMAND_TEST_PROBE, drives_.Host('C') + "/OTHER/tool");
    // The new PATH replaces the old one, so PROBE in C:\\BIN is no longer found while TOOL is.
    // Exactly one error message and the code 8 confirm both.
    WriteBatch("PATHS.BAT", {"@ECHO OFF", "SET PATH=C:\\OTHER", "SET", "PROBE 0", "TOOL 8"});
    Outcome outcome = Run({"/C", "PATHS"});
    EXPECT_EQ(outcome.exitCode, 8);
    // SET without arguments lists the whole environment, which depends on the machine, so only the
    // PATH line is looked for.
    EXPECT_NE(outcome.output.find("PATH=C:\\OTHER\r\n"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.errors, "Bad command or file name\r\n");
}

TEST_F(CommandInterpreter, DirectoryAndDriveCommands) {
    struct Case {
        const char* line;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {"CD", 0, "C:\\\r\n", ""},
        {"CD D:", 0, "D:\\\r\n", ""},
        {"CD \\NOWHERE", 1, "", "Invalid directory\r\n"},
        {"CHDIR Q:\\", 1, "", "Invalid drive\r\n"},
        {"Q:", 1, "", "Invalid drive\r\n"},
    };
    for (const Case& c : cases) {
        Outcome outcome = Run({"/C", c.line});
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.line;
        EXPECT_EQ(outcome.output, c.out) << c.line;
        EXPECT_EQ(outcome.errors, c.err) << c.line;
    }
    // CD D:\\WORK changes the directory remembered for D without leaving C, and CD D: merely shows
    // it. After the switch to D, CD.. goes up to the root, which the last CD prints as D:\\.
    WriteBatch("MOVE.BAT", {"@ECHO OFF", "CD D:\\WORK", "CD D:", "D:", "CD..", "CD"});
    EXPECT_EQ(Run({"/C", "MOVE"}).output, "D:\\WORK\r\nD:\\\r\n");
}

TEST_F(CommandInterpreter, PauseWaitsForAKeyAndReadsCommandsWithoutC) {
    WriteBatch("WAIT.BAT", {"@PAUSE", "@PROBE 4"});
    Outcome paused = Run({"/C", "WAIT"}, "x");
    EXPECT_EQ(paused.exitCode, 4);
    // The prompt is 31 characters plus CR LF, 33 in all. What follows it is the output of PROBE.
    EXPECT_EQ(paused.output.substr(0, 33), "Press any key to continue . . .\r\n");

    // Without /C: lines from standard input, the key for PAUSE taken from the same input.
    Outcome interactive = Run({}, "PAUSE\nk\nPROBE 2\nECHO after\nEXIT\nPROBE 0\n");
    EXPECT_EQ(interactive.exitCode, 2);
    EXPECT_EQ(interactive.output, "Press any key to continue . . .\r\narg:2\n" + Cwd('C') + "after\r\n");
}

TEST_F(CommandInterpreter, AnInterruptedChildEndsEveryBatchAndTheInterpreter) {
    WriteBatch("INT.BAT", {"@ECHO OFF", "CALL INNER", "PROBE 5"});
    // The probe interrupts itself when given int. Neither PROBE 6 here nor PROBE 5 in the calling
    // batch file may run afterwards.
    WriteBatch("INNER.BAT", {"PROBE int", "PROBE 6"});
    Outcome outcome = Run({"/C", "INT"});
    // The interpreter itself ends by the signal and not with an ordinary exit code, so that its
    // own caller can see the interruption.
    EXPECT_EQ(outcome.signal, SIGINT);
    EXPECT_EQ(outcome.output, "arg:int\n" + Cwd('C'));
}

TEST_F(CommandInterpreter, CtrlCAtPauseEndsTheRunAndSetsTheTerminalBack) {
    WriteBatch("HOLD.BAT", {"@PAUSE", "@PROBE 0"});
    int terminal = -1;
    // A pseudo-terminal is needed because a pipe has no key modes to switch and to put back. The
    // new process has it as its controlling terminal.
    pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("PATH", path_.c_str(), 1);
        execl(interpreter_.c_str(), interpreter_.c_str(), "/C", "HOLD", nullptr);
        // Reached only if the start failed. The forked copy of the test program must end here, or
        // it would go on to run the remaining tests itself.
        _exit(127);
    }
    // Ctrl-C once PAUSE has put the terminal into single-key mode.
    termios modes;
    // The key must wait for the mode change: an earlier Ctrl-C could end the interpreter before
    // PAUSE is reached, and the test would prove nothing. Up to 1000 tries of 10 ms make about ten
    // seconds.
    for (int tries = 0; tries < 1000; ++tries) {
        ASSERT_EQ(tcgetattr(terminal, &modes), 0);
        if (!(modes.c_lflag & ICANON)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(modes.c_lflag & ICANON);
    ASSERT_EQ(write(terminal, "\x03", 1), 1);
    std::string shown;
    char buffer[256];
    pollfd readable{terminal, POLLIN, 0};
    // The output is read before waiting for the child, so that a full terminal buffer cannot hold
    // it up. On Linux the read fails once the child's side is closed, which ends the loop, and ten
    // seconds of silence end it as well.
    while (poll(&readable, 1, 10000) > 0) {
        ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;
        shown.append(buffer, static_cast<size_t>(got));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_NE(shown.find("Press any key to continue . . ."), std::string::npos);
    EXPECT_EQ(shown.find("arg:0"), std::string::npos);
    // The modes belong to the terminal and outlast the child, but they can be read only while this
    // end is still open. Line mode and echo must be on again, or the user's shell would be left
    // without them.
    ASSERT_EQ(tcgetattr(terminal, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    close(terminal);
}

// One behaviour of the batch language or of a built-in command per row: a batch file (after
// "@ECHO OFF") run over a drive holding DATA\A.TXT ("alpha", then a Ctrl-Z and more),
// DATA\B.TXT ("beta") and the read-only DATA\RO.DAT, with `input` on standard input.
TEST_F(CommandInterpreter, BatchFilesSeeDosBehaviour) {
    fs::create_directories(drives_.Host('C') + "/DATA");
    // The text after the Ctrl-Z must not show up when the file is typed or joined to another. The
    // escape \\x1a ends at the r because r is no hex digit; a letter from a to f in that place
    // would become part of the number.
    varno_test::WriteHostFile(drives_.Host('C') + "/DATA/A.TXT", "alpha\r\n\x1arest");
    varno_test::WriteHostFile(drives_.Host('C') + "/DATA/B.TXT", "beta\r\n");
    varno_test::WriteHostFile(drives_.Host('C') + "/DATA/RO.DAT", "keep");
    // RO.DAT lets the DEL row check that a refused deletion leaves the content in place.
    ASSERT_EQ(dos::SetAttributes("C:\\DATA\\RO.DAT", dos::kAttrReadOnly), dos::kOk);
    // Rows with several missing programs add this text up, once per failed line.
    const std::string bad = "Bad command or file name\r\n";
    struct Case {
        const char* name;
        // The loop variable is written %%V because batch substitution turns %% into a single %
        // before FOR reads the line. In the label row, LONGLABEL2 is cut to LONGLABE, which
        // already matches :LONGLABEL1, so "first" is printed.
        std::vector<std::string> lines;
        // Batch parameters are split at commas, semicolons and equals signs too, so a,b;c=d gives
        // four of them. The arguments handed to a program are not split there.
        const char* parameters;
        // Answers to the questions that DEL and TIME ask. When the input runs out, the question
        // counts as answered with an empty line: TIME refuses 12:00, asks again and then ends.
        std::string input;
        // An answer that was read is repeated after its question, as in "(Y/N)?n", although no
        // terminal is there to show it.
        std::string out;
        // Messages about failures go here, but the count of copied files stays on standard output
        // even when it is 0.
        std::string err;
        // A failure of the interpreter leaves ERRORLEVEL as it was: after PROBE 3 and NOPE it is
        // still 3, and the run ends with 3. If it was 0, IF ERRORLEVEL 1 stays false, yet the run
        // as a whole ends with 1.
        int exitCode;
    } cases[] = {
        // The batch language.
        {"parameters split at , ; =", {"ECHO %1/%2/%3/%4"}, "a,b;c=d", "", "a/b/c/d\r\n", "", 0},
        {"labels compared on 8 characters",
         {"GOTO LONGLABEL2", ":LONGLABEL1", "ECHO first", "GOTO END", ":LONGLABEL2", "ECHO second", ":END"}, "", "",
         "first\r\n", "", 0},
        {"FOR over a list", {"FOR %%V IN (a,b c) DO ECHO [%%V]"}, "", "", "[a]\r\n[b]\r\n[c]\r\n", "", 0},
        {"FOR over a pattern", {"FOR %%F IN (DATA\\*.TXT) DO TYPE %%F"}, "", "", "alpha\r\nbeta\r\n", "", 0},
        {"FOR inside FOR", {"FOR %%A IN (1) DO FOR %%B IN (2) DO ECHO x"}, "", "", "", "FOR cannot be nested\r\n", 1},
        {"PATH set and shown", {"PATH C:\\OTHER", "PATH", "PROBE 0"}, "", "", "PATH=C:\\OTHER\r\n", bad, 1},
        {"PATH removed", {"PATH ;", "PATH"}, "", "", "No Path\r\n", "", 0},
        {"PROMPT shown when echo is on", {"PROMPT $N$Q$G", "ECHO ON", "REM x", "@PROMPT"}, "", "", "C=>REM x\r\n", "", 0},
        // ERRORLEVEL after the interpreter's own failures.
        {"a missing program keeps ERRORLEVEL", {"PROBE 3 >NUL", "NOPE", "IF ERRORLEVEL 3 ECHO kept"}, "", "",
         "kept\r\n", bad, 3},
        {"a missing label keeps ERRORLEVEL", {"PROBE 2 >NUL", "GOTO NOWHERE"}, "", "", "", "Label not found\r\n", 2},
        {"a failure alone ends with 1", {"NOPE", "IF ERRORLEVEL 1 ECHO set"}, "", "", "", bad, 1},
        {"a drive that is not mapped", {"Q:"}, "", "", "", "Invalid drive\r\n", 1},
        // Internal commands and DOS external commands never run host tools.
        {"MKDIR is internal", {"MKDIR M", "IF EXIST M\\NUL ECHO made"}, "", "", "made\r\n", "", 0},
        {"FIND and SORT are not host tools", {"FIND x", "SORT"}, "", "", "", bad + bad, 1},
        {"a host tool named with its path runs", {"Z:\\usr\\bin\\sort <NUL", "ECHO ran"}, "", "", "ran\r\n", "", 0},
        // Input redirection and pipes.
        {"input from a file", {"PROBE read < DATA\\B.TXT"}, "", "", "in:beta\n", "", 0},
        {"input from NUL", {"PROBE read <NUL"}, "", "x\n", "", "", 0},
        {"input from a missing file", {"PROBE read <NOFILE"}, "", "", "", "File not found\r\n", 1},
        {"a pipeline of three", {"TYPE DATA\\B.TXT | PROBE read|PROBE read"}, "", "", "in:in:beta\n", "", 0},
        {"a pipe into an output file", {"ECHO one|PROBE read >P.TXT", "TYPE P.TXT"}, "", "", "in:one\n", "", 0},
        {"a pipe with nothing after it", {"ECHO one|"}, "", "", "", "Syntax error\r\n", 1},
        // The screen commands.
        {"VER", {"VER"}, "", "", "\r\nMS-DOS Version 6.22\r\n\r\n", "", 0},
        {"CLS into a file", {"CLS"}, "", "", "\x1b[2J", "", 0},
        {"DATE refuses a new date", {"ECHO.|DATE 01-01-99"}, "", "",
         "Invalid date\r\nEnter new date (mm-dd-yy): \r\n", "", 0},
        {"TIME refuses what is typed", {"TIME 1:00"}, "", "12:00\n",
         "Invalid time\r\nEnter new time: 12:00\r\nInvalid time\r\nEnter new time: \r\n", "", 0},
        // The file commands.
        {"TYPE stops at Ctrl-Z", {"TYPE DATA\\A.TXT"}, "", "", "alpha\r\n", "", 0},
        {"TYPE of a missing file", {"TYPE NOFILE"}, "", "", "", "File not found - NOFILE\r\n", 1},
        {"COPY into a directory", {"COPY DATA\\B.TXT C:\\", "TYPE B.TXT"}, "", "",
         "        1 file(s) copied\r\nbeta\r\n", "", 0},
        {"COPY joins with +", {"COPY DATA\\A.TXT + DATA\\B.TXT J.TXT", "TYPE J.TXT"}, "", "",
         "DATA\\A.TXT\r\nDATA\\B.TXT\r\n        1 file(s) copied\r\nalpha\r\nbeta\r\n", "", 0},
        {"COPY A+B with no destination appends to A",
         {"COPY DATA\\B.TXT X.TXT >NUL", "COPY X.TXT+DATA\\A.TXT", "TYPE X.TXT"}, "", "",
         "X.TXT\r\nDATA\\A.TXT\r\n        1 file(s) copied\r\nbeta\r\nalpha\r\n", "", 0},
        {"COPY a pattern", {"MD W", "COPY DATA\\*.TXT W", "DIR /B W"}, "", "",
         "DATA\\A.TXT\r\nDATA\\B.TXT\r\n        2 file(s) copied\r\nA.TXT\r\nB.TXT\r\n", "", 0},
        {"COPY onto itself", {"COPY DATA\\B.TXT DATA"}, "", "", "        0 file(s) copied\r\n",
         "File cannot be copied onto itself\r\n", 1},
        {"COPY of a missing file", {"COPY NOFILE X"}, "", "", "        0 file(s) copied\r\n",
         "File not found - NOFILE\r\n", 1},
        {"COPY join onto a later source",
         {"COPY DATA\\B.TXT+DATA\\A.TXT DATA\\A.TXT", "TYPE DATA\\A.TXT"}, "", "",
         "        0 file(s) copied\r\nalpha\r\n", "Content of destination lost before copy\r\n", 1},
        {"DEL", {"COPY DATA\\B.TXT X.TXT >NUL", "DEL X.TXT", "IF NOT EXIST X.TXT ECHO gone"}, "", "", "gone\r\n", "",
         0},
        {"DEL of a missing file", {"DEL NOFILE"}, "", "", "", "File not found\r\n", 1},
        {"DEL of a read-only file", {"ERASE DATA\\RO.DAT", "TYPE DATA\\RO.DAT"}, "", "", "keep",
         "Access denied\r\n", 1},
        {"DEL of a directory asks first", {"DEL DATA", "IF EXIST DATA\\B.TXT ECHO kept"}, "", "n\n",
         "All files in directory will be deleted!\r\nAre you sure (Y/N)?n\r\nkept\r\n", "", 0},
        {"REN with patterns", {"MD W", "COPY DATA\\*.TXT W >NUL", "REN W\\*.TXT *.BAK", "DIR /B W"}, "", "",
         "A.BAK\r\nB.BAK\r\n", "", 0},
        {"REN onto an existing name", {"RENAME DATA\\A.TXT B.TXT", "TYPE DATA\\B.TXT"}, "", "", "beta\r\n",
         "Duplicate file name or file not found\r\n", 1},
        {"MD and RD", {"MD NEW", "IF EXIST NEW\\NUL ECHO made", "RD NEW", "IF NOT EXIST NEW\\NUL ECHO gone"}, "", "",
         "made\r\ngone\r\n", "", 0},
        {"MD of an existing directory", {"MD DATA"}, "", "", "", "Unable to create directory\r\n", 1},
        {"RD of a directory with files", {"RMDIR DATA"}, "", "", "",
         "Invalid path, not directory,\r\nor directory not empty\r\n", 1},
        {"DIR /B lists every extension of a bare name", {"DIR /B DATA\\A"}, "", "", "A.TXT\r\n", "", 0},
        {"DIR of nothing", {"DIR /B DATA\\*.XYZ"}, "", "", "", "File not found\r\n", 1},
    };
    for (const Case& c : cases) {
        // With echo left on, each line would also appear after the prompt and the expected output
        // would have to include it. The PROMPT row turns it back on for that reason.
        std::vector<std::string> lines{"@ECHO OFF"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        WriteBatch("TEST.BAT", lines);
        Outcome outcome = Run({"/C", std::string("TEST ") + c.parameters}, c.input);
        EXPECT_EQ(outcome.output, c.out) << c.name;
        EXPECT_EQ(outcome.errors, c.err) << c.name;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
        // Only these directories are cleared between rows. Files such as X.TXT and everything in
        // DATA stay, so a new row must not change DATA, or the rows after it see different
        // content.
        for (const char* made : {"M", "W", "NEW"}) fs::remove_all(drives_.Host('C') + "/" + made);
    }
}

// DIR's listing in the columns DOS prints, with a fixed stamp on every entry.
TEST_F(CommandInterpreter, DirListsInDosColumns) {
    const std::string list = drives_.Host('C') + "/LIST";
    fs::create_directories(list + "/SUB");
    // Five digits before the decimal point make the thousands comma visible, and the name with its
    // extension shows the split into two columns.
    varno_test::WriteHostFile(list + "/COMMAND.COM", std::string(54645, 'x'));
    varno_test::WriteHostFile(list + "/README", "hi");
    // The packed date 0x1CBF holds year 14 after 1980, month 5 and day 31; the packed time 0x32C0
    // holds 6 hours and 22 minutes. The listing shows them as 05-31-94 and 6:22a.
    const auto stamp = std::chrono::system_clock::from_time_t(dos::FromDosDateTime({0x1CBF, 0x32C0}));
    // The empty name stands for LIST itself and is stamped once all its entries exist, because
    // creating an entry changes the directory's own time. The . and .. rows are both expected to
    // show this stamp.
    for (const char* name : {"/COMMAND.COM", "/README", "/SUB", ""}) {
        fs::last_write_time(list + name, fs::file_time_type::clock::from_sys(stamp));
    }
    Outcome outcome = Run({"/C", "DIR C:\\LIST"});
    EXPECT_EQ(outcome.errors, "");
    std::vector<std::string> lines;
    std::istringstream text(outcome.output);
    // Lines are cut at LF, so the CR stays at the end and is part of the comparisons below.
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // Four heading lines, seven compared rows and the line with the free space. The check must
    // stop the test on a mismatch, since the indexes below run up to 11.
    ASSERT_EQ(lines.size(), 12u) << outcome.output;
    EXPECT_EQ(lines[0], "\r");
    EXPECT_EQ(lines[1], " Volume in drive C has no label\r");
    // The serial number is not fixed, so the comparison ends before it.
    EXPECT_EQ(lines[2].substr(0, 25), " Volume Serial Number is ");
    EXPECT_EQ(lines[3], " Directory of C:\\LIST\r");
    // The count of 5 includes the directories and the two dot entries, while the bytes are those
    // of the files alone: 54,645 + 2 = 54,647.
    const std::vector<std::string> expected = {
        "\r",
        ".            <DIR>         05-31-94   6:22a\r",
        "..           <DIR>         05-31-94   6:22a\r",
        "COMMAND  COM        54,645 05-31-94   6:22a\r",
        "README                   2 05-31-94   6:22a\r",
        "SUB          <DIR>         05-31-94   6:22a\r",
        "        5 file(s)         54,647 bytes\r",
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[4 + i], expected[i]);
    // The amount of free space varies, so only its column is checked: the number ends just before
    // position 32, in line with the byte total above it.
    EXPECT_EQ(lines[11].find(" bytes free\r"), 32u) << lines[11];
}

TEST_F(CommandInterpreter, CopyTypedAtThePromptAsksBeforeReplacing) {
    WriteBatch("A.TXT", {"new"});
    WriteBatch("B.TXT", {"old"});
    // COPY asks because the command comes straight from /C. The refusal counts as 0 files copied
    // and must leave the old content.
    Outcome declined = Run({"/C", "COPY A.TXT B.TXT"}, "n\n");
    EXPECT_EQ(declined.output, "Overwrite B.TXT (Yes/No/All)?n\r\n        0 file(s) copied\r\n");
    EXPECT_EQ(ReadHostFile(drives_.Host('C') + "/B.TXT"), "old\r\n");
    // No input is given here, so with /Y the copy has to go through without an answer.
    EXPECT_EQ(Run({"/C", "COPY A.TXT B.TXT /Y"}).output, "        1 file(s) copied\r\n");
    EXPECT_EQ(ReadHostFile(drives_.Host('C') + "/B.TXT"), "new\r\n");
}

TEST_F(CommandInterpreter, DateAndTimeShowTheClockInDosForm) {
    // The empty line answers the question and leaves the date as it is. A pattern is used because
    // the clock moves on between runs.
    Outcome date = Run({"/C", "DATE"}, "\n");
    EXPECT_TRUE(std::regex_match(date.output, std::regex("Current date is (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                                                         "[01][0-9]-[0-3][0-9]-[0-9]{4}\r\n"
                                                         "Enter new date \\(mm-dd-yy\\): \r\n")))
        << date.output;
    Outcome time = Run({"/C", "TIME"}, "\n");
    // The hour takes two places, with a blank in front of a single digit, and is followed at the
    // end by a or p for the half of the day.
    EXPECT_TRUE(std::regex_match(time.output, std::regex("Current time is [ 1][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9]{2}[ap]"
                                                         "\r\nEnter new time: \r\n")))
        << time.output;
}

}  // namespace
