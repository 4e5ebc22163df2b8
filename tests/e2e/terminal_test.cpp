// The real VARNOPRC.EXE under a real terminal (tmux, UTF-8): its message boxes are drawn whole on
// the terminal (also on one of 80x24, the usual size of a terminal window), answered with keys,
// and the terminal is given back in its line mode afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/pane_frame.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using varno_test::WriteHostFile;

constexpr char kIni[] = "INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=NO\r\n";
constexpr char kProgram[] =
    "ProgramDrive=C:\r\nProgramDirectory=\\APP\r\nProgramName=APP.EXE\r\n"
    "ApplicationType=WINDOWS\r\nCompressedFileName=APP\r\nCompressionType=NONE\r\n";

class ProcessorTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!varno_test::TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
        fs::create_directories(drives_.Host() + "/V");
        fs::create_directories(drives_.Host() + "/APP");
        WriteHostFile(drives_.Host() + "/V/VARNOWIN.INI", kIni);
        WriteHostFile(drives_.Host() + "/V/W.VPF", kProgram);
        WriteHostFile(drives_.Host() + "/APP/APP.EXE", "program");
    }

    // Starts the processor in drive C's root with the drives of this test, on a terminal of
    // 80 columns and `rows` rows.
    void StartProcessor(const std::string& arguments, int rows) {
        std::string program = std::string(std::getenv("VARNO_DIST_DIR")) + "/VARNOPRC.EXE";
        pane_.Start("VARNO_DRIVES='" + std::string(std::getenv("VARNO_DRIVES")) + "' '" + program +
                        "' " + arguments,
                    drives_.Host(), 80, rows);
    }

    varno_test::TempDrives drives_;
    varno_test::TmuxPane pane_;
};

TEST_F(ProcessorTerminalTest, MessageBoxesAnsweredByKeys) {
    struct Case {
        const char* name;
        bool withSettings;         // VARNOWIN.INI present
        const char* arguments;
        int rows;                  // of the terminal, 80 columns wide
        std::vector<const char*> boxes;  // a text only each box shows, answered with Enter in turn
        int exitCode;
    } cases[] = {
        {"missing VARNOWIN.INI", false, "DECOMPRESS 'C:\\V\\' W.VPF S.VSF I.IID", 25,
         {"The file VARNOWIN.INI could not be found"}, 1},
        // The first line of each display box, in order: the command processor, three of the
        // global settings, four of the program settings.
        {"test displays", true, "/TEST 'C:\\V\\' W.VPF", 24,
         {"CurrentDriveLetter=C", "AccurateFileSizeCalculation=LEVEL2", "LHAPath=C:\\V\\",
          "UseEMSForExecSwap=True", "CompressDecompressOnly=False", "IntZipCompressionMode=BESTMETHOD",
          "ProgramName=APP.EXE", "UpdateOption=False"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withSettings) fs::remove(drives_.Host() + "/V/VARNOWIN.INI");
        else WriteHostFile(drives_.Host() + "/V/VARNOWIN.INI", kIni);
        StartProcessor(c.arguments, c.rows);
        for (const char* box : c.boxes) {
            if (!pane_.WaitFor(box)) return;
            std::string screen = pane_.Screen();
            EXPECT_NE(screen.find("┌─[■]"), std::string::npos) << screen;
            std::vector<std::string> cells = pane_.Cells();
            varno_test::PaneFrame frame;
            EXPECT_EQ(varno_test::CheckBoxFrame(cells, &frame), "") << screen;
            EXPECT_TRUE(frame.Holds(cells, box)) << screen;
            EXPECT_NE(screen.find("Varno Professional For Windows v2.02"), std::string::npos) << screen;
            pane_.Keys({"Enter"});
        }
        EXPECT_EQ(pane_.ExitCode(), c.exitCode);
        pane_.ExpectTerminalRestored(c.boxes.back());
    }
}

}  // namespace
