// Running child programs: start errors, exit words, output into a file or to a callback,
// the command tail split at blanks with no shell, the start directory.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::ReadHostFile;

// Starts programs through dos::RunChild, mostly the small probe whose first argument picks its
// behaviour, and checks the start error, the exit word and the output. TempDrives comes first in
// each test, because DOS paths are resolved against its drives. The timing tests let the probe
// wait for a host file that only a callback makes, so the probe's exit status tells whether the
// callback ran while the child was alive. The last two tests use the probe as a client of the dos
// library, once to report its COMSPEC and once under strace to count directory scans.
std::string Probe() { return dos::DosPathOf(DOS_CHILD_PROBE); }

// Runs the probe with `tail`, collecting its standard output.
dos::ChildResult RunProbe(const std::string& tail, std::string* output) {
    dos::ChildOptions options;
    options.output = dos::ChildOptions::Output::kCallback;
    // Output arrives in pieces of any length without a terminating zero, so the size must be used
    // and the pieces joined.
    options.onOutput = [output](const char* data, size_t size) { output->append(data, size); };
    return dos::RunChild(Probe(), tail, options);
}

TEST(DosChild, StartErrors) {
    varno_test::TempDrives drives("C");
    // A file made this way has no execute permission, which is what this row's access error rests
    // on.
    std::ofstream(drives.Host() + "/NOEXEC.EXE") << "data";
    std::ofstream(drives.Host() + "/GARBAGE.EXE") << "\x01\x02 not a program";
    // With execute permission granted, the start gets as far as the contents and fails on their
    // format instead.
    chmod((drives.Host() + "/GARBAGE.EXE").c_str(), 0755);
    fs::create_directory(drives.Host() + "/DIR.EXE");
    struct Case {
        const char* program;
        dos::Error error;
    } cases[] = {
        {"C:\\MISSING.EXE", dos::kErrFileNotFound},
        {"C:\\NODIR\\MISSING.EXE", dos::kErrPathNotFound},
        {"Q:\\UNMAPPED.EXE", dos::kErrInvalidDrive},
        {"C:\\NOEXEC.EXE", dos::kErrAccessDenied},
        {"C:\\DIR.EXE", dos::kErrAccessDenied},
        {"C:\\GARBAGE.EXE", dos::kErrBadFormat},
    };
    for (const Case& c : cases) {
        dos::ChildResult result = dos::RunChild(c.program, "");
        EXPECT_EQ(result.startError, c.error) << c.program;
        // The word is 0 after a failed start, just as after a clean "exit 0", so a caller has to
        // look at startError first.
        EXPECT_EQ(result.exitWord, 0) << c.program;
    }
}

TEST(DosChild, ExitWordCarriesStatusAndTerminationType) {
    varno_test::TempDrives drives("C");
    struct Case {
        const char* tail;
        // The high byte is the termination type and the low byte the exit status or signal number.
        // "exit 3" gives 0x0003, "signal 2" gives 0x0102 and "signal 15" gives 0x020F. Only the
        // interrupt counts as type 1; the other signals tried here are type 2.
        uint16_t exitWord;
    } cases[] = {
        {"exit 0", 0x0000},
        {"exit 3", 0x0003},
        {"exit 255", 0x00FF},
        {"signal 2", 0x0100 | SIGINT},
        {"signal 15", 0x0200 | SIGTERM},
        {"signal 9", 0x0200 | SIGKILL},
    };
    for (const Case& c : cases) {
        std::string output;
        dos::ChildResult result = RunProbe(c.tail, &output);
        EXPECT_EQ(result.startError, 0) << c.tail;
        EXPECT_EQ(result.exitWord, c.exitWord) << c.tail;
    }
}

TEST(DosChild, TailIsSplitAtBlanksAndNeverSeenByAShell) {
    varno_test::TempDrives drives("C");
    std::string output;
    std::string marker = drives.Host() + "/INJECTED";
    // Holds what a shell would act on: a semicolon, a pipe, both forms of command substitution and
    // a redirection. Double blanks, a tab and trailing blanks are there to test the splitting.
    std::string tail = "args  one\ttwo;three |four $(touch " + marker + ") `touch " + marker + "` >x  ";
    dos::ChildResult result = RunProbe(tail, &output);
    ASSERT_EQ(result.startError, 0);
    EXPECT_EQ(result.exitWord, 0);
    // The probe prints one argument per line. A run of blanks separates only once, the blanks at
    // the end add no empty argument, and every special character arrives as it was written.
    EXPECT_EQ(output, "one\ntwo;three\n|four\n$(touch\n" + marker + ")\n`touch\n" + marker + "`\n>x\n");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(drives.Host() + "/x"));
}

// A Ctrl-C reaches the whole foreground process group: it ends the child, and the program
// waiting for the child goes on and sees termination type 1.
TEST(DosChild, InterruptEndsTheChildNotTheWaitingProgram) {
    varno_test::TempDrives drives("C");
    std::string never = drives.Host() + "/NEVER";
    pid_t waiting = fork();
    ASSERT_GE(waiting, 0);
    if (waiting == 0) {
        // A process group of its own keeps the signal sent below from reaching the test runner.
        setpgid(0, 0);
        dos::ChildOptions options;
        options.output = dos::ChildOptions::Output::kCallback;
        // Runs when the probe's "first" arrives, so the child is certainly up by then. Process 0
        // means everyone in the sender's group, the waiting program included.
        options.onOutput = [](const char*, size_t) { kill(0, SIGINT); };
        // Nobody makes the file NEVER. Without the interrupt the probe would give up after about
        // ten seconds with status 1, and the check below would fail.
        dos::ChildResult result = dos::RunChild(Probe(), "stream " + never, options);
        _exit(result.startError == 0 && result.exitWord == (0x0100 | SIGINT) ? 0 : 1);
    }
    int status = 0;
    waitpid(waiting, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the waiting program was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DosChild, OutputIntoAFile) {
    varno_test::TempDrives drives("C");
    // The old text is longer than the new, so a file that was not emptied first would show
    // leftovers. The mixed-case name must be found from the upper-case path and kept.
    std::ofstream(drives.Host() + "/Capture.RND") << "old contents that are longer";
    dos::ChildOptions options;
    options.output = dos::ChildOptions::Output::kFile;
    options.outputFile = "C:\\CAPTURE.RND";
    dos::ChildResult result = dos::RunChild(Probe(), "args listing line", options);
    ASSERT_EQ(result.startError, 0);
    EXPECT_EQ(ReadHostFile(drives.Host() + "/Capture.RND"), "listing\nline\n");
    options.outputFile = "C:\\NODIR\\CAPTURE.RND";
    // An output file that cannot be made is reported as a start error, in the same field as a
    // missing program.
    EXPECT_EQ(dos::RunChild(Probe(), "args x", options).startError, dos::kErrPathNotFound);
}

TEST(DosChild, CallbackGetsOutputWhileTheChildRuns) {
    varno_test::TempDrives drives("C");
    std::string go = drives.Host() + "/GO";
    std::string output;
    dos::ChildOptions options;
    options.output = dos::ChildOptions::Output::kCallback;
    options.onOutput = [&](const char* data, size_t size) {
        output.append(data, size);
        // The search runs over everything received so far, since "first" may come split over two
        // calls. Making the file releases the probe.
        if (output.find("first\n") != std::string::npos) std::ofstream(go) << "go";
    };
    dos::ChildResult result = dos::RunChild(Probe(), "stream " + go, options);
    ASSERT_EQ(result.startError, 0);
    EXPECT_EQ(result.exitWord, 0);  // 1 when "first" did not arrive before the end
    EXPECT_EQ(output, "first\nsecond\n");
}

// A wake while the child is silent reaches onWake at once: the child waits for a file that only
// onWake makes, so it cannot end before the wake is handled; the output passes through whole.
TEST(DosChild, WakeIsHandledWhileTheChildIsSilent) {
    varno_test::TempDrives drives("C");
    struct Case {
        dos::ChildOptions::Output output;
        // On a terminal each newline reaches the callback as carriage return and line feed; the
        // plain callback gets the bytes as the probe wrote them.
        const char* expected;
    } cases[] = {
        {dos::ChildOptions::Output::kCallback, "first\nsecond\n"},
        {dos::ChildOptions::Output::kTerminal, "first\r\nsecond\r\n"},
    };
    for (const Case& c : cases) {
        std::string go = drives.Host() + "/GO";
        // The file left by the previous row would let the probe run on without waiting.
        fs::remove(go);
        int wake[2];
        ASSERT_EQ(pipe(wake), 0);
        std::string output;
        std::string outputAtWake;
        bool asked = false;
        int wakes = 0;
        dos::ChildOptions options;
        options.output = c.output;
        options.onOutput = [&](const char* data, size_t size) {
            output.append(data, size);
            // Looks for "first" without a newline, because the terminal form has a carriage return
            // after it. The flag keeps later output from asking for a second wake.
            if (!asked && output.find("first") != std::string::npos) {
                asked = true;
                ASSERT_EQ(write(wake[1], "ab", 2), 2);
            }
        };
        options.wakeDescriptor = wake[0];
        options.onWake = [&] {
            char bytes[2];
            // Both bytes are taken in one read. Anything left in the pipe would keep the
            // descriptor readable and could bring a further wake, while exactly one is expected.
            ASSERT_EQ(read(wake[0], bytes, sizeof bytes), 2);
            ++wakes;
            outputAtWake = output;
            std::ofstream(go) << "go";
        };
        dos::ChildResult result = dos::RunChild(Probe(), "stream " + go, options);
        close(wake[0]);
        close(wake[1]);
        ASSERT_EQ(result.startError, 0);
        EXPECT_EQ(result.exitWord, 0);  // 1 when the wake was not handled while the child waited
        EXPECT_EQ(wakes, 1);
        // "second" is printed only after the file exists, so finding it here would mean that the
        // wake came too late.
        EXPECT_EQ(outputAtWake.find("second"), std::string::npos);
        EXPECT_EQ(output, c.expected);
    }
}

TEST(DosChild, TerminalOutputLooksLikeAScreen) {
    varno_test::TempDrives drives("C");
    std::string output;
    dos::ChildOptions options;
    options.output = dos::ChildOptions::Output::kTerminal;
    options.onOutput = [&output](const char* data, size_t size) { output.append(data, size); };
    dos::ChildResult result = dos::RunChild(Probe(), "tty", options);
    ASSERT_EQ(result.startError, 0);
    EXPECT_EQ(result.exitWord, 0);
    // Standard output and standard error are both terminals, 80 columns by 25 rows, like a DOS
    // text screen.
    EXPECT_EQ(output, "out 1 err 1 size 80x25\r\n");
    output.clear();
    result = dos::RunChild(Probe(), "exit 7", options);
    EXPECT_EQ(result.exitWord, 7);
    // Having a terminal adds nothing of its own: a silent child gives no output at all.
    EXPECT_EQ(output, "");
}

TEST(DosChild, StartsInTheCurrentDosDirectory) {
    varno_test::TempDrives drives("CD");
    ASSERT_EQ(dos::MakeDirectory("D:\\Work"), dos::kOk);
    ASSERT_EQ(dos::SetCurrentDrive('D'), dos::kOk);
    ASSERT_EQ(dos::ChangeDirectory("D:\\WORK"), dos::kOk);
    std::string output;
    ASSERT_EQ(RunProbe("pwd", &output).startError, 0);
    // getcwd gives a path with links resolved, so the expected one is resolved too. It has the
    // host's spelling "Work", although the directory was entered as WORK.
    EXPECT_EQ(output, fs::canonical(drives.Host('D') + "/Work").string() + "\n");
}

// The default COMSPEC is found beside the running program, then in ../bin.
TEST(DosEnvironment, DefaultComspecNamesOurCommandInterpreter) {
    varno_test::TempDrives drives("C");
    std::string tree = drives.Root() + "/build";
    fs::create_directories(tree + "/dist");
    fs::create_directories(tree + "/bin");
    // The search starts from the running program's own place, so the probe is copied into a tree
    // where the test decides what lies around it.
    fs::copy_file(DOS_CHILD_PROBE, tree + "/dist/probe");
    std::ofstream(tree + "/bin/COMMAND.COM") << "interpreter";
    std::string probe = dos::DosPathOf(tree + "/dist/probe");
    const char* old = std::getenv("COMSPEC");
    // Copied because the pointer from getenv may not survive the changes to the environment below;
    // afterwards old only tells whether the variable was set.
    std::string saved = old ? old : "";
    unsetenv("COMSPEC");
    std::string output;
    dos::ChildOptions options;
    options.output = dos::ChildOptions::Output::kCallback;
    options.onOutput = [&output](const char* data, size_t size) { output.append(data, size); };
    ASSERT_EQ(dos::RunChild(probe, "comspec", options).startError, 0);
    // Nothing lies beside the probe yet, so the search falls through to ../bin. Once dist has a
    // COMMAND.COM as well, that one must win.
    EXPECT_EQ(output, dos::DosPathOf(tree + "/bin/COMMAND.COM") + "\n");
    std::ofstream(tree + "/dist/COMMAND.COM") << "installed";
    output.clear();
    ASSERT_EQ(dos::RunChild(probe, "comspec", options).startError, 0);
    EXPECT_EQ(output, dos::DosPathOf(tree + "/dist/COMMAND.COM") + "\n");
    setenv("COMSPEC", "", 1);  // set to nothing: no COMSPEC at all
    EXPECT_EQ(dos::GetEnvironment("COMSPEC"), "");
    setenv("COMSPEC", "C:\\DOS\\COMMAND.COM", 1);
    EXPECT_EQ(dos::GetEnvironment("COMSPEC"), "C:\\DOS\\COMMAND.COM");
    if (old) setenv("COMSPEC", saved.c_str(), 1);
    else unsetenv("COMSPEC");
}

// Watched with strace: a name in the case asked for costs no directory scan, nor does a name
// in a directory the process made itself (making it scans its parent once).
TEST(DosLookup, ExactCaseCostsNoDirectoryScan) {
    if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    varno_test::TempDrives drives("C");
    // A trial run, since strace can be installed and still be forbidden to trace, as in some
    // containers. Z: reaches the host's root, so this is /usr/bin/strace.
    if (dos::RunChild("Z:\\usr\\bin\\strace", "-o /dev/null /bin/true").exitWord != 0) {
        GTEST_SKIP() << "strace may not trace here";
    }
    // A sanitizer build's leak check cannot run under strace; it is not what is watched here.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    fs::create_directories(drives.Host() + "/Prog/Sub");
    std::ofstream(drives.Host() + "/Prog/Sub/ReadMe.Txt") << "x";
    struct Case {
        const char* verb;
        const char* path;
        // Directory scans expected for the whole run. In the upper-case row, PROG costs a scan of
        // the drive's root, SUB one of Prog and README.TXT one of Sub, which makes 3.
        size_t scans;
    } cases[] = {
        {"lookup", "C:\\Prog\\Sub\\ReadMe.Txt", 0},
        {"lookup", "C:\\Prog\\Sub\\NewName.Txt", 1},  // absent: its directory is scanned once
        {"lookup", "C:\\PROG\\SUB\\README.TXT", 3},   // each name in another case
        {"fill", "C:\\Prog\\Sub\\Made", 1},
    };
    for (const Case& c : cases) {
        std::string trace = drives.Root() + "/trace.txt";
        std::string output;
        dos::ChildOptions options;
        options.output = dos::ChildOptions::Output::kCallback;
        options.onOutput = [&output](const char* data, size_t size) { output.append(data, size); };
        // The tail is split at blanks without any quoting, so none of these paths may contain one.
        // The trace goes to a file and leaves the probe's output clean.
        std::string tail = "-e trace=getdents64,getdents -o " + trace + " " + DOS_CHILD_PROBE + " " + c.verb + " " + c.path;
        dos::ChildResult result = dos::RunChild("Z:\\usr\\bin\\strace", tail, options);
        ASSERT_EQ(result.startError, 0);
        ASSERT_EQ(result.exitWord, 0) << c.path;
        // A scan reads its directory until a read returns nothing.
        std::istringstream lines(ReadHostFile(trace));
        size_t scans = 0;
        for (std::string line; std::getline(lines, line);) {
            // Counts only the call that ends a scan, so a directory read in several calls still
            // counts once. The prefix covers getdents and getdents64, and the length test keeps
            // the subtraction from wrapping on a short line.
            scans += line.rfind("getdents", 0) == 0 && line.size() > 4 && line.compare(line.size() - 4, 4, " = 0") == 0;
        }
        EXPECT_EQ(scans, c.scans) << c.path;
        // Shows that the probe really resolved the path on this drive; a count of 0 alone would
        // also fit a run that did nothing.
        EXPECT_NE(output.find(drives.Host() + "/Prog/Sub/"), std::string::npos) << output;
    }
}

}  // namespace
