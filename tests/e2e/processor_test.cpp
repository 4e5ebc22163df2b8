// The processor run whole, as the front end runs it: start-up and its early failures, the
// /TEST displays, the DECOMPRESS and COMPRESS sequences, the signal file, the files left
// behind, and the run-time error screen. Every run uses a short home directory (C:\V\) so a
// /TEST box stays within its ten lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/dos/dos.h"
#include "tests/e2e/processor_run.h"
#include "tests/support/drive_files.h"
#include "tests/support/settings_text.h"

namespace {

namespace fs = std::filesystem;
using varno_test::EnvironmentChanges;
using varno_test::ProcessorRun;

// Tests that keep these settings expect the ProgramNumberFile= and UserNumberFile= lines of the
// signal file to be written with nothing after the equals sign.
const std::string kIni = varno_test::GlobalSettingsText({"NetworkMultitasker=NO"});
// The base text that other cases vary: one replaces the ApplicationType line, another appends a
// second ProgramDirectory line. Changing the wording or the order here changes what those cases
// test.
const std::string kWindowsProgram = varno_test::ProgramInformationText(
    {"ProgramDrive=C:", "ProgramDirectory=\\APP", "ProgramName=APP.EXE", "ApplicationType=WINDOWS",
     "CompressedFileName=APP", "CompressionType=NONE"});

// Each test gets a drive with a home directory V and a program directory APP, runs the processor
// against them, and then compares exit status, screen log and files left on the drive.
class ProcessorTest : public ::testing::Test, protected varno_test::DriveFiles {
protected:
    // Must stay safe to call twice in one test: EarlyFailuresEndWithCodeOneAndTouchNothing calls
    // it before each case to put back what the case before it changed. create_directories accepts
    // a directory that already exists, and the writes replace the settings, the program
    // information and the program.
    void SetUp() override {
        fs::create_directories(Host("V"));
        fs::create_directories(Host("APP"));
        Write("V/VARNOWIN.INI", kIni);
        Write("V/W.VPF", kWindowsProgram);
        Write("APP/APP.EXE", "program");
        // A run creates screen.log here, so the before-and-after comparisons of Entries() hold
        // only while this directory lies outside what Entries() lists.
        scratch_ = drives_.Root() + "/scratch";
        fs::create_directories(scratch_);
    }

    // A signal file and an instance file as the front end makes them (read-only and hidden).
    void MakeHandOffFiles(const std::string& signalText = "") {
        // The two names must match those passed by Decompress() and Compress(). Tests with a loop
        // call this again while the files of the pass before may still exist as read-only.
        WriteWithAttributes("V/S.VSF", signalText, dos::kAttrReadOnly | dos::kAttrHidden);
        WriteWithAttributes("V/I.IID", "", dos::kAttrReadOnly | dos::kAttrHidden);
    }

    // Waits for the processor to end. The changes are laid over the defaults, so VARNO_KEYS has no
    // value unless the test gives one. The log is deleted before each start, so screenLog never
    // carries text from an earlier run.
    ProcessorRun Run(const std::vector<std::string>& arguments, EnvironmentChanges changes = {}) {
        return varno_test::RunVarnoProcessor(arguments, changes, scratch_);
    }
    ProcessorRun Decompress(EnvironmentChanges changes = {}) {
        return Run({"DECOMPRESS", "C:\\V\\", "W.VPF", "S.VSF", "I.IID"}, changes);
    }
    ProcessorRun Compress() { return Run({"COMPRESS", "C:\\V\\", "W.VPF", "S.VSF", "I.IID"}); }

    std::string scratch_;
};

// The arguments are in lower case on purpose: the mode word, the home directory and the file name
// must all be accepted in either case. One Enter is supplied for each of the three displays.
TEST_F(ProcessorTest, TestModeShowsThreeDisplaysInOrderAndChangesNothing) {
    // Another user holds the program: the selective lock and the number files are theirs.
    Write("V/VARNOWIN.INI", varno_test::GlobalSettingsText({"NetworkMultitasker=YES"}));
    for (const char* name : {"V/APP.SXT", "V/APP.U00", "V/APP.P00"}) Write(name, "x");
    MakeHandOffFiles();
    // Taken after the lock, number and hand-off files are written, so the last check also proves
    // that these survive the run.
    auto before = Entries();
    ProcessorRun run = Run({"/test", "c:\\v\\", "w.vpf"}, {{"VARNO_KEYS", "Enter Enter Enter"}});
    EXPECT_EQ(run.exitCode, 0) << run.screenLog;
    size_t commandProcessor = run.Find(" Command Processor Information Display ");
    size_t global = run.Find(" INI Parameter Display ");
    size_t program = run.Find(" VPF Parameter Display ");
    // These checks must stop the test before the order is compared. npos is the largest size_t, so
    // if the second display were missing, the first comparison would still pass.
    ASSERT_NE(commandProcessor, std::string::npos) << run.screenLog;
    ASSERT_NE(global, std::string::npos) << run.screenLog;
    ASSERT_NE(program, std::string::npos) << run.screenLog;
    EXPECT_LT(commandProcessor, global);
    EXPECT_LT(global, program);
    EXPECT_TRUE(run.Shows("CurrentDriveLetter=C"));
    EXPECT_TRUE(run.Shows("CurrentDrive=C:"));
    EXPECT_TRUE(run.Shows("COMSPECCommand=Z:\\")) << run.screenLog;
    EXPECT_TRUE(run.Shows("Varno Professional For Windows v2.02"));
    EXPECT_EQ(Entries(), before);
}

// An empty COMSPEC gives two results: with PATH empty too the processor settles for COMMAND /C,
// but with a PATH that holds no command processor it fails. The last case names APP.EXE, which
// holds only the text "program", so /TEST needs the file to exist, not to be runnable.
TEST_F(ProcessorTest, CommandProcessorCheck) {
    struct Case {
        const char* name;
        EnvironmentChanges environment;
        int exitCode;
        const char* shown;
    } cases[] = {
        {"COMSPEC and PATH empty", {{"COMSPEC", ""}, {"PATH", ""}}, 0, "COMSPECCommand=COMMAND /C"},
        {"COMSPEC empty, PATH set", {{"COMSPEC", ""}, {"PATH", "/usr/bin:/bin"}}, 1,
         "A valid command processor could not be found on your path."},
        {"COMSPEC names no file", {{"COMSPEC", "C:\\NONE\\COMMAND.COM"}}, 1,
         "A valid command processor could not be found on your path."},
        {"COMSPEC names a file", {{"COMSPEC", "C:\\APP\\APP.EXE"}}, 0, "COMSPECCommand=C:\\APP\\APP.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessorRun test = Run({"/TEST", "C:\\V\\", "W.VPF"}, c.environment);
        EXPECT_EQ(test.exitCode, c.exitCode) << test.screenLog;
        EXPECT_TRUE(test.Shows(c.shown)) << test.screenLog;
        // Only the two failing cases go on to a real launch.
        if (c.exitCode == 0) continue;
        // A failed check in a real launch writes nothing and leaves the instance file.
        MakeHandOffFiles();
        // Includes the empty signal file, so a line written to it by the failed launch would show
        // up as a difference.
        auto before = Entries();
        EnvironmentChanges environment = c.environment;
        ProcessorRun launch = Decompress(environment);
        EXPECT_EQ(launch.exitCode, 1);
        EXPECT_TRUE(launch.Shows(" Error! "));
        EXPECT_EQ(Entries(), before);
    }
}

// An unknown word is no error in itself: the run ends with 0 and leaves both hand-off files in
// place, unlike a completed DECOMPRESS, which removes the instance file.
TEST_F(ProcessorTest, UnknownModeWordReadsTheSettingsAndEndsQuietly) {
    MakeHandOffFiles();
    auto before = Entries();
    ProcessorRun run = Run({"FROB", "C:\\V\\", "W.VPF", "S.VSF", "I.IID"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.Shows(" Error! "));
    EXPECT_EQ(Entries(), before);

    // The first run cannot show whether the settings were read. With the program information file
    // gone, the same command must fail with 1, which proves the file is looked for before the mode
    // word is passed over.
    fs::remove(Host("V/W.VPF"));
    run = Run({"FROB", "C:\\V\\", "W.VPF", "S.VSF", "I.IID"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.Shows("The file C:\\V\\W.VPF could not be found.")) << run.screenLog;
}

TEST_F(ProcessorTest, DecompressOfAWindowsProgramLeavesItToTheFrontEnd) {
    MakeHandOffFiles("C:\\V\\S.VSF\r\n");
    ProcessorRun run = Decompress();
    EXPECT_EQ(run.exitCode, 0) << run.screenLog;
    EXPECT_FALSE(run.Shows(" Error! "));
    // The two lines are added after the text already there, even though the file is read-only. The
    // next check proves that its attributes are the same afterwards.
    EXPECT_EQ(Read("V/S.VSF"), "C:\\V\\S.VSF\r\nProgramNumberFile=\r\nUserNumberFile=\r\n");
    EXPECT_EQ(Attributes("V/S.VSF"), dos::kAttrReadOnly | dos::kAttrHidden);
    EXPECT_FALSE(Exists("V/I.IID"));

    // Without an instance file name the instance path is the home directory: it stays.
    run = Run({"DECOMPRESS", "C:\\V\\", "W.VPF", "S.VSF"});
    EXPECT_EQ(run.exitCode, 0) << run.screenLog;
    EXPECT_TRUE(Exists("V/VARNOWIN.INI"));
}

// APP.EXE from SetUp is plain text, so a real host program must overwrite it before this run can
// start it.
TEST_F(ProcessorTest, DecompressOfADosProgramGoesOnToTheEndOfTheRun) {
    std::string vpf = kWindowsProgram;
    // 23 is the length of "ApplicationType=WINDOWS": 15 for the key, 1 for the equals sign and 7
    // for the value. If the base text lost that line, find would return npos and replace would
    // throw.
    vpf.replace(vpf.find("ApplicationType=WINDOWS"), 23, "ApplicationType=DOS");
    Write("V/W.VPF", vpf);
    // The program is run: a host program that ends with exit code 0.
    fs::copy_file("/bin/true", Host("APP/APP.EXE"), fs::copy_options::overwrite_existing);
    MakeHandOffFiles();
    ProcessorRun run = Decompress();
    EXPECT_EQ(run.exitCode, 0) << run.screenLog;
    EXPECT_EQ(Read("V/S.VSF"), "ProgramNumberFile=\r\nUserNumberFile=\r\n");
    EXPECT_FALSE(Exists("V/I.IID"));
    EXPECT_TRUE(Exists("APP/APP.EXE"));
}

// Unlike the early failures, this one ends with exit code 0 and is reported through the signal
// file. The Error line follows the two number file lines, which shows they were written before the
// directory was checked, and the instance file is still removed.
TEST_F(ProcessorTest, MissingProgramDirectoryFailsAfterTheNumberFileLines) {
    fs::remove_all(Host("APP"));
    MakeHandOffFiles();
    ProcessorRun run = Decompress({{"VARNO_KEYS", "Enter"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.Shows("The program directory does not exist or could not be found.")) << run.screenLog;
    EXPECT_TRUE(run.Shows(" Error! "));
    EXPECT_EQ(Read("V/S.VSF"), "ProgramNumberFile=\r\nUserNumberFile=\r\nError=ERROR\r\n");
    EXPECT_FALSE(Exists("V/I.IID"));
}

// Both files are made and the signal file is then deleted, so the instance file is the only one
// present at the start. The new signal file holds just the error line, without number file lines,
// and has the same attributes as one made by the front end.
TEST_F(ProcessorTest, CompressWithoutASignalFileReportsItInANewOne) {
    MakeHandOffFiles();
    fs::permissions(Host("V/S.VSF"), fs::perms::owner_write, fs::perm_options::add);
    fs::remove(Host("V/S.VSF"));
    ProcessorRun run = Compress();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.Shows("The VProcessor signal file could not be found.")) << run.screenLog;
    EXPECT_EQ(Read("V/S.VSF"), "Error=ERROR\r\n");
    EXPECT_EQ(Attributes("V/S.VSF"), dos::kAttrReadOnly | dos::kAttrHidden);
    EXPECT_FALSE(Exists("V/I.IID"));
}

TEST_F(ProcessorTest, CompressRemovesTheFilesTheSignalFileNames) {
    Write("V/VARNOWIN.INI", "[OPTIONS]\r\nNetworkMultitasker=YES\r\nUseAtomicLockFiles=NO\r\n");
    // All are read-only, so removal has to work in spite of the attribute. APP.U01 is the one file
    // here that the signal text does not name.
    for (const char* name : {"APP.U00", "APP.P00", "APP.U01", "11111111.SXF", "22222222.SCF"}) {
        WriteWithAttributes(std::string("V/") + name, "x", dos::kAttrReadOnly);
    }
    // The program number file is given in lower case while the file was created as APP.P00, so the
    // removal must match names without regard to case.
    std::string signal = "C:\\V\\S.VSF\r\nProgramNumberFile=c:\\v\\app.p00\r\nUserNumberFile=C:\\V\\APP.U00\r\n"
                         "SelectiveExtractionSignalFile=C:\\V\\11111111.SXF\r\n"
                         "SelectiveExclusionSignalFile=C:\\V\\22222222.SCF\r\n";
    MakeHandOffFiles(signal);
    ProcessorRun run = Compress();
    EXPECT_EQ(run.exitCode, 0) << run.screenLog;
    EXPECT_FALSE(run.Shows(" Error! "));
    for (const char* gone : {"APP.U00", "APP.P00", "11111111.SXF", "22222222.SCF", "I.IID"}) {
        EXPECT_FALSE(Exists(std::string("V/") + gone)) << gone;
    }
    EXPECT_TRUE(Exists("V/APP.U01"));  // another user's
    // A successful COMPRESS adds nothing: the text must be identical to what was handed over.
    EXPECT_EQ(Read("V/S.VSF"), signal);
    EXPECT_EQ(Attributes("V/S.VSF"), dos::kAttrReadOnly | dos::kAttrHidden);
}

// The cases also pin down finer rules. A name without an extension gets .VPF, as NONE becomes
// NONE.VPF. An empty file is refused for its drive, and one with only a drive for its directory,
// so the drive is checked first. In the last case a second ProgramDirectory line follows \APP, and
// the refusal of \DOS shows that the later line counts.
TEST_F(ProcessorTest, EarlyFailuresEndWithCodeOneAndTouchNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> arguments;
        const char* shown;
    } cases[] = {
        {"no VARNOWIN.INI", [&] { fs::remove(Host("V/VARNOWIN.INI")); },
         {"DECOMPRESS", "C:\\V\\", "W.VPF", "S.VSF", "I.IID"},
         "The file VARNOWIN.INI could not be found in the Varno Pro"},
        {"home directory missing", [] {},
         {"DECOMPRESS", "C:\\NOHOME\\", "W.VPF", "S.VSF", "I.IID"},
         "The file VARNOWIN.INI could not be found in the Varno Pro"},
        {"program information file missing", [] {},
         {"COMPRESS", "C:\\V\\", "NONE", "S.VSF", "I.IID"}, "The file C:\\V\\NONE.VPF could not be"},
        {"empty program information file", [&] { Write("V/W.VPF", ""); },
         {"DECOMPRESS", "C:\\V\\", "W.VPF", "S.VSF", "I.IID"}, "A valid program drive was not specified."},
        {"directory in the name", [&] { fs::create_directories(Host("V/SUB")); Write("V/SUB/X.VPF", "ProgramDrive=C:\r\n"); },
         {"DECOMPRESS", "C:\\V\\", "SUB\\X.VPF", "S.VSF", "I.IID"}, "A valid program directory was not"},
        {"the DOS directory", [&] { Write("V/W.VPF", std::string(kWindowsProgram) + "ProgramDirectory=\\DOS\r\n"); },
         {"DECOMPRESS", "C:\\V\\", "W.VPF", "S.VSF", "I.IID"}, "You cannot compress the \\DOS sub-directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before arrange(), because it would otherwise undo the case's own change,
        // such as the deleted VARNOWIN.INI or the emptied W.VPF.
        SetUp();
        c.arrange();
        MakeHandOffFiles("C:\\V\\S.VSF\r\n");
        auto before = Entries();
        ProcessorRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.Shows(" Error! ")) << run.screenLog;
        EXPECT_TRUE(run.Shows(c.shown)) << run.screenLog;
        EXPECT_EQ(Entries(), before);
    }
}

TEST_F(ProcessorTest, OddSettingsFilesStillRunTheTestDisplays) {
    // The binary text needs its explicit length because it begins with a zero byte; built from the
    // bare literal, the string would end there and be empty, repeating the first case.
    struct Case {
        const char* name;
        std::string ini;
    } cases[] = {
        {"empty", ""},
        {"binary", std::string("\x00\x01\xff\xfe NetworkMultitasker=\x02\x1a\r\n\x7f", 26)},
        {"no line end", "NetworkMultitasker=NO"},
        {"LF only", "NetworkMultitasker=NO\nScanActivityIndicator=NONE\n"},
        {"very long line", "Note=" + std::string(5000, 'A') + "\r\nNetworkMultitasker=NO\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("V/VARNOWIN.INI", c.ini);
        auto before = Entries();
        ProcessorRun run = Run({"/TEST", "C:\\V\\", "W.VPF"});
        EXPECT_EQ(run.exitCode, 0) << run.screenLog;
        // This is the last of the three displays, so finding it shows that the run got past the
        // other two.
        EXPECT_TRUE(run.Shows(" VPF Parameter Display ")) << run.screenLog;
        EXPECT_EQ(Entries(), before);
    }
}

TEST_F(ProcessorTest, LongHomeDirectoryOverfillsTheSettingsBox) {
    // The path comes to 85 characters (3 + 40 + 1 + 40 + 1), against 5 for C:\V\, and is what
    // pushes the box over its limit of lines.
    std::string home = "C:\\" + std::string(40, 'H') + "\\" + std::string(40, 'O') + "\\";
    fs::create_directories(Host(std::string(40, 'H') + "/" + std::string(40, 'O')));
    Write(std::string(40, 'H') + "/" + std::string(40, 'O') + "/VARNOWIN.INI", kIni);
    Write(std::string(40, 'H') + "/" + std::string(40, 'O') + "/W.VPF", kWindowsProgram);
    ProcessorRun run = Run({"/TEST", home, "W.VPF"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.Shows("Attempted to display too many lines.")) << run.screenLog;
}

// These failures end with exit code 0, so only the screen tells them from a good run. The expected
// code depends on the signal file argument: 3 when its directory does not exist, 5 when no name is
// given.
TEST_F(ProcessorTest, UncheckedFileFailuresShowTheRunTimeErrorScreen) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* code;
        const char* message;
    } cases[] = {
        {"signal file in a missing directory", {"DECOMPRESS", "C:\\V\\", "W.VPF", "NODIR\\S.VSF", "I.IID"},
         "Code = 3", "Message = Path not found"},
        {"no signal file name", {"DECOMPRESS", "C:\\V\\", "W.VPF"}, "Code = 5", "Message = File access denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeHandOffFiles();
        auto before = Entries();
        ProcessorRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.Shows("A run-time error has occurred.")) << run.screenLog;
        // Only the label is checked, not the address that follows it.
        EXPECT_TRUE(run.Shows("Address = "));
        EXPECT_TRUE(run.Shows(c.code));
        EXPECT_TRUE(run.Shows(c.message));
        EXPECT_EQ(Entries(), before);  // no signal line, nothing removed
    }
}

}  // namespace
