// The launch under a real terminal (tmux): the managed program gets the terminal as a DOS
// program gets the screen, with line input, and the processor's screen comes back after it,
// drawn for the size the terminal has by then.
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

TEST(LaunchTerminalTest, ProgramOwnsTheTerminalAndTheScreenComesBack) {
    if (!varno_test::TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    varno_test::TempDrives drives;
    fs::create_directories(drives.Host() + "/V");
    fs::create_directories(drives.Host() + "/APP");
    WriteHostFile(drives.Host() + "/V/VARNOWIN.INI", "INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=NO\r\n");
    WriteHostFile(drives.Host() + "/V/GO.VPF",
                  "ProgramDrive=C:\r\nProgramDirectory=\\APP\r\nProgramName=GO.EXE\r\nApplicationType=DOS\r\n"
                  "CompressedFileName=GO\r\nCompressionType=NONE\r\nUseCommandProcessorForProgram=NO\r\n"
                  "OUTCommand=OUT1\r\n");
    WriteHostFile(drives.Host() + "/V/S.VSF", "");
    for (const char* name : {"/APP/GO.EXE", "/APP/OUT1.EXE"}) fs::copy_file(LAUNCH_PROBE, drives.Host() + name);

    varno_test::TmuxPane pane;
    std::string program = std::string(std::getenv("VARNO_DIST_DIR")) + "/VARNOPRC.EXE";
    pane.Start("VARNO_DRIVES='" + std::string(std::getenv("VARNO_DRIVES")) + "' PROBE_LOG='" + pane.Directory() +
                   "/probe.log' PROBE_GO=pause PROBE_OUT1=3 '" + program + "' DECOMPRESS 'C:\\V\\' GO.VPF S.VSF ''",
               drives.Host());

    // The program writes on the terminal and reads a typed line from it.
    ASSERT_TRUE(pane.WaitFor("GO.EXE is waiting"));
    pane.Keys({"-l", "typed line"});
    ASSERT_TRUE(pane.WaitFor("typed line")) << "the program's input is echoed as on a DOS screen";
    // The user makes the terminal smaller while the program has it.
    pane.Resize(70, 22);
    pane.Keys({"Enter"});

    // The failing OUT command's message is drawn on the processor's own screen again, whole on
    // the smaller terminal, with the notice on its bottom row.
    ASSERT_TRUE(pane.WaitFor("An exit code of 3 was reported"));
    std::string screen = pane.Screen();
    EXPECT_NE(screen.find("Varno Professional For Windows v2.02"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("GO.EXE is waiting"), std::string::npos) << screen;
    std::vector<std::string> cells = pane.Cells();
    varno_test::PaneFrame frame;
    EXPECT_EQ(varno_test::CheckBoxFrame(cells, &frame), "") << screen;
    EXPECT_TRUE(frame.Holds(cells, "An exit code of 3 was reported")) << screen;
    ASSERT_EQ(cells.size(), 22u) << screen;
    EXPECT_NE(cells.back().find("the screen needs 80x25"), std::string::npos) << screen;
    pane.Keys({"Enter"});
    EXPECT_EQ(pane.ExitCode(), 0);
    pane.ExpectTerminalRestored("An exit code of 3 was reported");
}

}  // namespace
