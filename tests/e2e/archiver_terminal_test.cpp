// An outside archiver's output on the real terminal (tmux): when the terminal is resized while
// the archiver prints nothing, the processor's screen is drawn again for the new size at once,
// not only with the archiver's next output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using varno_test::WriteHostFile;

TEST(ArchiverTerminalTest, ResizeWhileTheArchiverIsSilentRedrawsAtOnce) {
    if (!varno_test::TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    varno_test::TempDrives drives;
    for (const char* dir : {"/V", "/APP", "/ARC"}) fs::create_directories(drives.Host() + dir);
    fs::copy_file(FIXTURE_ARCHIVER, drives.Host() + "/V/ARJ.EXE");
    WriteHostFile(drives.Host() + "/V/VARNOWIN.INI",
                  "INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=NO\r\nAccurateFileSizeCalculation=LEVEL1\r\n");
    WriteHostFile(drives.Host() + "/V/APP.VPF",
                  "ProgramDrive=C:\r\nProgramDirectory=\\APP\r\nProgramName=APP.EXE\r\nApplicationType=WINDOWS\r\n"
                  "CompressedFileName=APP\r\nCompressedFileDrive=C:\r\nCompressedFileDirectory=\\ARC\r\n"
                  "CompressionType=ARJ\r\n");
    WriteHostFile(drives.Host() + "/V/S.VSF", "");
    WriteHostFile(drives.Host() + "/ARC/APP.ARJ", "VARNO FIXTURE ARCHIVE\nF 4 APP.EXE\nprog\n");

    // The archiver prints its first line, then is silent for six seconds before extracting.
    varno_test::TmuxPane pane;
    std::string program = std::string(std::getenv("VARNO_DIST_DIR")) + "/VARNOPRC.EXE";
    pane.Start("VARNO_DRIVES='" + std::string(std::getenv("VARNO_DRIVES")) +
                   "' VARNO_FIXTURE_BANNER='Archiver at work' VARNO_FIXTURE_SLEEP_MS=6000 '" + program +
                   "' DECOMPRESS 'C:\\V\\' APP.VPF S.VSF I.IID",
               drives.Host());
    ASSERT_TRUE(pane.WaitFor("Archiver at work"));
    pane.Resize(60, 20);

    ASSERT_TRUE(pane.WaitFor("the screen needs 80x25"));
    std::string screen = pane.Screen();
    EXPECT_EQ(screen.find("Extracting"), std::string::npos) << "drawn before the archiver's next output\n"
                                                            << screen;
    EXPECT_NE(screen.find("Archiver at work"), std::string::npos) << screen;
    std::vector<std::string> cells = pane.Cells();
    ASSERT_EQ(cells.size(), 20u) << screen;
    for (const std::string& row : cells) EXPECT_LE(row.size(), 60u) << screen;
    EXPECT_NE(cells.back().find("the screen needs 80x25"), std::string::npos) << screen;

    EXPECT_EQ(pane.ExitCode(), 0);
    EXPECT_EQ(varno_test::ReadHostFile(drives.Host() + "/APP/APP.EXE"), "prog");
    pane.ExpectTerminalRestored("Archiver at work");
}

}  // namespace
