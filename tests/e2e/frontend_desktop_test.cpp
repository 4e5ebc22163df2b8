// The front end on a real (virtual) display: Xvfb runs, VARNOWIN.EXE opens its icon window and
// the Advanced editor with the desktop back end, driven by a UI script. The UI log must be the
// one the headless back end writes; the window pictures are kept under the build directory
// (test-artifacts/frontend-desktop) for a person to look at, and checked for their size and for
// not being blank.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "tests/e2e/frontend_fixture.h"

extern char** environ;

namespace {

using varno_test::FrontEndTest;

// A virtual display for one test; its number is chosen by the server itself.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char buffer[32] = {};
        ssize_t got = pid_ > 0 ? read(fds[0], buffer, sizeof buffer - 1) : 0;
        close(fds[0]);
        if (got > 0) name_ = ":" + std::string(buffer, static_cast<size_t>(got - (buffer[got - 1] == '\n' ? 1 : 0)));
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

struct Picture {
    int width = 0, height = 0;
    size_t colours = 0;
};

// Reads a binary PPM picture: its size and how many colours it uses.
Picture ReadPicture(const std::string& path) {
    std::string data = varno_test::ReadHostFile(path);
    Picture picture;
    int maximum = 0, used = 0;
    if (std::sscanf(data.c_str(), "P6\n%d %d\n%d\n%n", &picture.width, &picture.height, &maximum, &used) != 3) return picture;
    std::set<uint32_t> colours;
    for (size_t at = static_cast<size_t>(used); at + 2 < data.size(); at += 3) {
        colours.insert(static_cast<uint32_t>(static_cast<uint8_t>(data[at])) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 8 | static_cast<uint8_t>(data[at + 2]));
    }
    picture.colours = colours.size();
    return picture;
}

class FrontEndDesktopTest : public FrontEndTest {};

// A terminal program as many desktops have: it hands the command to a terminal server that is
// no child of the caller and returns at once. The server here is a thread of the test: it
// takes each request the terminal program leaves in its directory, waits a second (a slow
// terminal starting), notes "MODE begins" in the log and runs the command to its end.
class TerminalServer {
public:
    TerminalServer(std::string requests, std::string log) : requests_(std::move(requests)), log_(std::move(log)) {
        std::filesystem::create_directories(requests_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TerminalServer() {
        stop_ = true;
        thread_.join();
    }
    // The exit codes of the commands run so far.
    std::vector<int> ExitCodes() {
        std::lock_guard<std::mutex> guard(mutex_);
        return exitCodes_;
    }
    // The terminal program: VARNOPRC.PIF names it.
    static std::string Program(const std::string& requests) {
        return "#!/bin/sh\nprintf '%s\\0' \"$@\" > " + requests + "/$$.tmp && mv " + requests + "/$$.tmp " + requests +
               "/$$.req\n";
    }

private:
    void Serve() {
        while (!stop_) {
            for (const auto& entry : std::filesystem::directory_iterator(requests_)) {
                if (entry.path().extension() != ".req") continue;
                std::string text = varno_test::ReadHostFile(entry.path().string());
                std::filesystem::remove(entry.path());
                std::vector<std::string> arguments;
                for (size_t at = 0; at < text.size();) {
                    size_t end = text.find('\0', at);
                    arguments.push_back(text.substr(at, end - at));
                    at = end == std::string::npos ? text.size() : end + 1;
                }
                std::this_thread::sleep_for(std::chrono::seconds(1));
                if (arguments.size() > 1) {
                    std::ofstream(log_, std::ios::app) << arguments[1] << " begins\n";
                }
                varno_test::ChildResult run = varno_test::RunChild(arguments, {{"VARNO_HEADLESS", "1"}});
                std::lock_guard<std::mutex> guard(mutex_);
                exitCodes_.push_back(run.exitCode);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::string requests_, log_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<int> exitCodes_;
    std::thread thread_;
};

TEST_F(FrontEndDesktopTest, LaunchWaitsForTheProcessorNotForItsTerminalProgram) {
    VirtualDisplay display;
    if (display.Name().empty()) GTEST_SKIP() << "Xvfb is not available";
    InstallProcessor("VARNOWIN");
    const std::string scratch = drives_.Root() + "/terminal";
    const std::string log = scratch + "/order.log";
    TerminalServer server(scratch + "/requests", log);
    Write("VARNOWIN/TERM", TerminalServer::Program(scratch + "/requests"));
    chmod(Host("VARNOWIN/TERM").c_str(), 0755);
    Write("VARNOWIN/VARNOPRC.PIF", "Terminal=" + Host("VARNOWIN/TERM") + "\r\nIconic=\r\n");
    Write("APP/APP.EXE", "#!/bin/sh\necho program >> " + log + "\n");
    chmod(Host("APP/APP.EXE").c_str(), 0755);
    Write("VARNOWIN/APP.VPF",
          "ProgramDrive=C:\r\nProgramDirectory=\\APP\r\nProgramName=APP.EXE\r\nApplicationType=WINDOWS\r\n"
          "CompressedFileName=APP\r\nCompressionType=NONE\r\n");

    std::string suppressions = std::string(std::getenv("VARNO_SOURCE_DIR")) + "/tests/e2e/desktop_lsan.supp";
    auto run = RunWith({"APP"}, {}, {{"VARNO_UI", std::nullopt}, {"DISPLAY", display.Name()},
                                     {"LSAN_OPTIONS", "suppressions=" + suppressions}});
    EXPECT_EQ(run.exitCode, 0) << run.log << run.standardError;
    // Each processor ran to its end before the launch went on.
    EXPECT_EQ(varno_test::ReadHostFile(log), "DECOMPRESS begins\nprogram\nCOMPRESS begins\n");
    EXPECT_EQ(server.ExitCodes(), (std::vector<int>{0, 0}));
    for (const auto& entry : std::filesystem::directory_iterator(Host("VARNOWIN"))) {
        EXPECT_NE(entry.path().extension(), ".IID") << entry.path();
        EXPECT_NE(entry.path().extension(), ".VSF") << entry.path();
    }
}

TEST_F(FrontEndDesktopTest, IconWindowAndAdvancedEditorOnARealDisplay) {
    VirtualDisplay display;
    if (display.Name().empty()) GTEST_SKIP() << "Xvfb is not available";
    Write("VARNOWIN/VARNOWIN.INI", std::string(varno_test::kFrontEndIni) + "UserInterface=ADVANCED\r\n");
    Write("VARNOWIN/WORD.VPF", "ProgramDrive=C:\r\nProgramDirectory=\\APPS\r\nProgramName=WORD.EXE\r\n");
    Write("VARNOWIN/EXCEL.VPF", "");
    std::string artifacts = std::string(VARNO_TEST_ARTIFACT_DIR) + "/frontend-desktop";
    std::filesystem::remove_all(artifacts);
    std::filesystem::create_directories(artifacts);
    const std::vector<std::string> script = {"menu 24330", "file C:\\VARNOWIN\\WORD.VPF", "click EDITADVANCED 2",
                                             "close", "answer YES"};

    // In sanitizer builds: the font libraries keep their caches until the process ends.
    std::string suppressions = std::string(std::getenv("VARNO_SOURCE_DIR")) + "/tests/e2e/desktop_lsan.supp";
    auto desktop = RunWindow(script, {{"VARNO_UI", std::nullopt}, {"DISPLAY", display.Name()},
                                      {"VARNO_UI_SNAPSHOT_DIR", artifacts},
                                      {"LSAN_OPTIONS", "suppressions=" + suppressions}});
    auto headless = RunWindow(script);
    EXPECT_EQ(desktop.exitCode, 0) << desktop.standardError;
    EXPECT_TRUE(desktop.Logged("icon \"EXCEL\" 1 1\nicon \"WORD\" 1 52\n")) << desktop.log;
    EXPECT_TRUE(desktop.Logged("dialog EDITADVANCED \"Edit .VPF File\""));
    EXPECT_TRUE(desktop.Logged("control 1101 edit \"c:\\apps\\word.exe\""));
    EXPECT_TRUE(desktop.Logged("control 1103 edit \"c:\\apps\\word.zip\""));
    EXPECT_EQ(desktop.log, headless.log) << "both back ends leave the same trace";

    // The pictures: the main window is 3/4 of the screen wide and 2/3 high.
    Picture window = ReadPicture(artifacts + "/001-window.ppm");
    EXPECT_EQ(window.width, 1024 - 2 * 128);
    EXPECT_EQ(window.height, 768 - 2 * 128);
    EXPECT_GT(window.colours, 8u) << "the window is not blank";
    bool editorSeen = false;
    for (const auto& entry : std::filesystem::directory_iterator(artifacts)) {
        if (entry.path().filename().string().find("EDITADVANCED") == std::string::npos) continue;
        editorSeen = true;
        Picture editor = ReadPicture(entry.path().string());
        EXPECT_GT(editor.width, 300);
        EXPECT_GT(editor.height, 300);
        EXPECT_GT(editor.colours, 8u);
    }
    EXPECT_TRUE(editorSeen);
}

}  // namespace
