// The launch coordinator with the real processor: the checks and their messages, /TEST, a whole
// launch of a Windows program (a small host program standing for it), and the ends of a
// processor that fails.
#include <sys/stat.h>

#include "tests/e2e/frontend_fixture.h"

namespace {

using varno_test::FrontEndTest;

// Builds the records for whole launches, which run the processor with DECOMPRESS, then the
// program, then the processor with COMPRESS. The scenarios follow that order through the "start"
// lines of the log, the exit code and the files left behind. SetUp provides the processor and a
// program that writes ran.txt; with CompressionType=NONE that file can still be read after the
// launch. The text in `extra` goes last, so it can add keys or give one a second time, and its
// lines must bring their own CR LF. Many scenarios also check that no .VSF signal file stays in
// the home directory.
std::string ProgramFile(const std::string& directory, const std::string& extra = "") {
    return "Varno Professional For Windows - Varno Information File\r\n"
           "ProgramDrive=C:\r\nProgramDirectory=" + directory + "\r\nProgramName=APP.EXE\r\n"
           "ApplicationType=WINDOWS\r\nCompressedFileName=APP\r\nCompressionType=NONE\r\n" + extra;
}

class FrontEndLaunchTest : public FrontEndTest {
protected:
    // The base class comes first because it creates the home directory, and copying the processor
    // does not create directories.
    void SetUp() override {
        FrontEndTest::SetUp();
        InstallProcessor("VARNOWIN");
        // The Windows program: notes where it ran.
        Write("APP/APP.EXE", "#!/bin/sh\npwd > ran.txt\n");
        // The program is a shell script that the system starts directly, so it needs the execute
        // permission.
        chmod(Host("APP/APP.EXE").c_str(), 0755);
    }
    // Files left in the home directory with extension `extension`.
    int CountInHome(const std::string& extension, const std::string& home = "VARNOWIN") const {
        int count = 0;
        // Looks at the directory's own entries only. The extension is compared exactly, with its
        // dot and in the same case, so callers pass ".VSF".
        for (const auto& entry : std::filesystem::directory_iterator(Host(home))) {
            count += entry.path().extension() == extension ? 1 : 0;
        }
        return count;
    }
};

TEST_F(FrontEndLaunchTest, ChecksRefuseWithTheirMessageAndExitCodeOne) {
    struct Case {
        std::string file;
        const char* message;
    };
    // Heading for the records that must lack a key; ProgramFile cannot serve there because it
    // writes them all.
    const std::string title = "Varno Professional For Windows - Varno Information File\r\n";
    // Some records leave out one required key, the others name a directory that must not be
    // compressed. In the two parent cases \APP itself would be allowed, so the refusal can only
    // come from the parent directory.
    const Case cases[] = {
        {title + "ProgramDirectory=\\APP\r\n", "No program drive was specified in the .VPF file."},
        {title + "ProgramDrive=C:\r\n", "No program directory was specified in the .VPF file."},
        {ProgramFile("\\"), "You cannot compress the root directory."},
        {ProgramFile("\\BIN"), "You cannot compress the \\BIN sub-directory."},
        {ProgramFile("\\DOS"), "You cannot compress the \\DOS sub-directory."},
        {ProgramFile("\\APP", "ProgramParentDrive=C:\r\nProgramParentDirectory=\\DOS\r\n"),
         "You cannot compress the \\DOS sub-directory."},
        {ProgramFile("\\APP", "ProgramParentDrive=C:\r\nProgramParentDirectory=\\\r\n"),
         "You cannot compress the root directory."},
        {ProgramFile("\\WINDOWS"), "You cannot compress the \\WINDOWS sub-directory."},
        {ProgramFile("\\WINDOWS\\SYSTEM"), "You cannot compress the \\WINDOWS\\SYSTEM sub-directory."},
        {ProgramFile("\\VARNOWIN"), "You cannot compress the \\VARNOWIN sub-directory."},
        {title + "ProgramDrive=C:\r\nProgramDirectory=\\APP\r\nCompressedFileName=A\r\n",
         "No program name was specified in the .VPF file."},
        {title + "ProgramDrive=C:\r\nProgramDirectory=\\APP\r\nProgramName=A.EXE\r\n",
         "No compressed file name was specified in the .VPF file."},
    };
    for (const Case& c : cases) {
        Write("VARNOWIN/CHECK.VPF", c.file);
        // The name is given in small letters and without its extension, and still has to lead to
        // CHECK.VPF.
        auto run = RunWith({"check"});
        // The quotes on both sides make this a comparison with the whole message, not with a part
        // of it.
        EXPECT_TRUE(run.Logged(std::string("box \"Error\" none OK \"") + c.message + "\"")) << c.message << "\n" << run.log;
        EXPECT_EQ(run.exitCode, 1) << c.message;
        // A refusal comes before anything is started, the processor included.
        EXPECT_FALSE(run.Logged("start \"")) << c.message;
        EXPECT_EQ(CountInHome(".VSF"), 0);
    }
    // A trailing backslash is not the refused directory.
    Write("VARNOWIN/CHECK.VPF", ProgramFile("\\WINDOWS\\", "CompressDecompressOnly=YES\r\n"));
    // Only the passing of the checks matters here, so the exit code is not looked at.
    EXPECT_TRUE(RunWith({"CHECK"}).Logged("start \""));
}

TEST_F(FrontEndLaunchTest, MissingSettingsFileEndsTheLaunch) {
    // The record itself is complete, which leaves the missing settings file as the only reason for
    // the launch to end.
    Write("VARNOWIN/W.VPF", ProgramFile("\\APP"));
    std::filesystem::remove(Host("VARNOWIN/VARNOWIN.INI"));
    auto run = RunWith({"w"});
    EXPECT_TRUE(run.Logged("\"The VARNOWIN.INI file could not be found.\""));
    EXPECT_EQ(run.exitCode, 1);
}

TEST_F(FrontEndLaunchTest, TestOptionRunsTheProcessorAloneAndCreatesNothing) {
    // The option is recognised in small letters and with other letters around it. No W.VPF is
    // written beforehand, and its name still reaches the processor, in capitals.
    auto run = RunWith({"w.vpf", "x/testy"}, {}, {{"VARNO_KEYS", "Esc Esc Esc Esc Esc Esc Esc Esc"}});
    EXPECT_TRUE(run.Logged("VARNOPRC.EXE /TEST C:\\VARNOWIN\\ W.VPF\""));
    EXPECT_EQ(CountInHome(".VSF"), 0);
    EXPECT_EQ(run.exitCode, 0);
}

TEST_F(FrontEndLaunchTest, WindowsProgramRunsInItsDirectoryBetweenTheTwoProcessorRuns) {
    Write("VARNOWIN/APP.VPF", ProgramFile("\\APP"));
    auto run = RunWith({"app"});
    // The leading blank matters in these searches: DECOMPRESS contains COMPRESS, so without it the
    // search for the second run could find the first.
    size_t decompress = run.log.find(" DECOMPRESS C:\\VARNOWIN\\ APP.VPF ");
    size_t program = run.log.find("APP/APP.EXE\"");
    size_t compress = run.log.find(" COMPRESS C:\\VARNOWIN\\ APP.VPF ");
    // These must stop the test before the order is compared. A text that is not found gives npos,
    // the largest size_t, so a missing COMPRESS run would otherwise count as coming after the
    // program.
    ASSERT_NE(decompress, std::string::npos) << run.log << run.standardError;
    ASSERT_NE(program, std::string::npos) << run.log;
    ASSERT_NE(compress, std::string::npos) << run.log;
    EXPECT_LT(decompress, program);
    EXPECT_LT(program, compress);
    // The program wrote its working directory, and pwd ends its output with a line feed.
    EXPECT_EQ(Read("APP/ran.txt"), Host("APP") + "\n");
    EXPECT_EQ(CountInHome(".VSF"), 0) << "the signal file is erased";
    EXPECT_EQ(run.exitCode, 0);
}

TEST_F(FrontEndLaunchTest, CompressDecompressOnlyRunsNoProgram) {
    Write("VARNOWIN/APP.VPF", ProgramFile("\\APP", "CompressDecompressOnly=YES\r\n"));
    auto run = RunWith({"APP"});
    // SetUp did install the program, so the missing ran.txt means that it was passed over, not
    // that it could not be found.
    EXPECT_FALSE(Exists("APP/ran.txt"));
    EXPECT_EQ(CountInHome(".VSF"), 0);
}

TEST_F(FrontEndLaunchTest, MissingProgramEndsWithoutCompressRun) {
    Write("VARNOWIN/APP.VPF", ProgramFile("\\APP"));
    // Takes away the program that SetUp installed, so the record names a file that is not there.
    std::filesystem::remove(Host("APP/APP.EXE"));
    auto run = RunWith({"APP"});
    EXPECT_TRUE(run.Logged("\"The program specified in the .VPF file does not exist.\""));
    EXPECT_FALSE(run.Logged(" COMPRESS "));
    EXPECT_EQ(CountInHome(".VSF"), 0);
}

TEST_F(FrontEndLaunchTest, ProcessorThatFailsEndsTheLaunchWithExitCodeOne) {
    Write("VARNOWIN/APP.VPF", ProgramFile("\\APP"));
    struct Case {
        const char* processor;
        const char* message;
    };
    // Three ways to fail: an ordinary exit code, an end by signal, and a file that has the execute
    // permission but is nothing the system can start. Each has its own message.
    for (const Case c : {Case{"#!/bin/sh\nexit 3\n", "The VProcessor ended with exit code 3."},
                         Case{"#!/bin/sh\nkill -9 $$\n", "The VProcessor was ended by signal 9."},
                         Case{"not a program", "could not be started."}}) {
        // Takes the place of the real processor that SetUp installed.
        Write("VARNOWIN/VARNOPRC.EXE", c.processor);
        chmod(Host("VARNOWIN/VARNOPRC.EXE").c_str(), 0755);
        auto run = RunWith({"APP"});
        EXPECT_TRUE(run.Logged(c.message)) << run.log;
        EXPECT_EQ(run.exitCode, 1);
        // The failure comes in the DECOMPRESS run, so neither the program nor the COMPRESS run may
        // follow.
        EXPECT_FALSE(Exists("APP/ran.txt"));
        EXPECT_FALSE(run.Logged(" COMPRESS "));
        EXPECT_EQ(CountInHome(".VSF"), 0);
    }
}

TEST_F(FrontEndLaunchTest, HomeDirectoryWithABlankReachesTheProcessorWhole) {
    std::filesystem::create_directories(Host("MY HOME"));
    Write("MY HOME/VARNOWIN.INI", varno_test::kFrontEndIni);
    Write("MY HOME/APP.VPF", ProgramFile("\\APP"));
    // SetUp filled only VARNOWIN, so the second home directory needs its own processor beside its
    // settings and record.
    InstallProcessor("MY HOME");
    // The environment variable moves the home directory, and its value ends with a backslash like
    // the path in the log.
    auto run = RunWith({"APP"}, {}, {{"VARNOWIN", "C:\\MY HOME\\"}});
    EXPECT_TRUE(run.Logged(" COMPRESS C:\\MY HOME\\ APP.VPF ")) << run.log;
    EXPECT_EQ(Read("APP/ran.txt"), Host("APP") + "\n");
    EXPECT_EQ(CountInHome(".VSF", "MY HOME"), 0);
}

TEST_F(FrontEndLaunchTest, DosProgramEndsAfterTheDecompressRun) {
    // The record now holds ApplicationType twice, WINDOWS from ProgramFile and then DOS. The
    // scenario counts on the later line to decide.
    Write("VARNOWIN/APP.VPF", ProgramFile("\\APP", "ApplicationType=DOS\r\n"));
    auto run = RunWith({"APP"});
    EXPECT_TRUE(run.Logged(" DECOMPRESS "));
    EXPECT_FALSE(run.Logged(" COMPRESS "));
    EXPECT_EQ(CountInHome(".VSF"), 0);
}

TEST_F(FrontEndLaunchTest, CompressRunWaitsForWhatTheProgramLeftRunning) {
    // The script ends at once, but the part it leaves in the background writes late.txt a second
    // later. A launch that waited only for the script itself could end before that file exists.
    Write("APP/APP.EXE", "#!/bin/sh\n(sleep 1; pwd > late.txt) &\n");
    Write("VARNOWIN/APP.VPF", ProgramFile("\\APP"));
    auto run = RunWith({"APP"});
    EXPECT_TRUE(run.Logged(" COMPRESS "));
    EXPECT_TRUE(Exists("APP/late.txt")) << "the launch ended only after the program's whole tree";
}

TEST_F(FrontEndLaunchTest, TestRunSavesAndLaunchesTheFileJustSaved) {
    // Button 207 asks for the test run, and the single YES agrees to both the saving and the
    // launch. The name APP has no directory, so the record goes to the home directory.
    auto run = RunWindow({"menu 24329", "set * 1100 APP", "set * 1101 c:\\app\\app.exe", "click * 207", "answer YES"},
                         {{"VARNO_UI_SCREEN", std::nullopt}});
    EXPECT_TRUE(run.Logged("box \"Warning!\" question YESNO \"By running this program now, the current settings "
                           "will be saved and this program will be executed through Varno Pro.  Do you want to "
                           "continue?\""));
    EXPECT_TRUE(Exists("VARNOWIN/APP.VPF"));
    EXPECT_TRUE(run.Logged(" DECOMPRESS C:\\VARNOWIN\\ APP.VPF ")) << run.log;
    // The editor's default compression is the internal engine, so the program's tree (with the
    // file it wrote) is in its archive again after the launch: the start of the program is what
    // shows that the file just saved was launched.
    EXPECT_TRUE(run.Logged("start \"" + Host("APP") + "/APP.EXE\"")) << run.log;

    // A file saved elsewhere is not confused with one of the same name in the home directory.
    auto elsewhere = RunWindow({"menu 24329", "set * 1100 c:\\app\\app", "set * 1101 c:\\app\\app.exe",
                                "click * 207", "answer YES", "answer OK", "close", "answer YES"});
    // The first launch left VARNOWIN/APP.VPF behind. Starting by the bare name would pick up that
    // older record, so the run is refused and no DECOMPRESS may appear, although the file has been
    // saved where the user asked.
    EXPECT_TRUE(Exists("APP/APP.VPF"));
    EXPECT_TRUE(elsewhere.Logged("cannot be run: the processor finds program information files only in"));
    EXPECT_FALSE(elsewhere.Logged(" DECOMPRESS "));
}

}  // namespace
