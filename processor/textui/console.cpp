// The processor's one screen and its back end (see console.h and textui.h).
//
// The back end is chosen once: the terminal when standard output is a terminal and
// VARNO_HEADLESS is not "1" (keys from standard input, or from /dev/tty when standard input
// is not a terminal); headless otherwise. At exit (atexit, EndFromSignal, the terminating
// signals) the last snapshot is logged and the terminal put back, once.
#include "processor/textui/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "processor/textui/headless_backend.h"
#include "processor/textui/resize_signal.h"
#include "processor/textui/run_ended.h"
#include "processor/textui/screen_log.h"
#include "processor/textui/terminal_backend.h"
#include "processor/textui/textui.h"

namespace textui {
namespace {

ScreenModel g_screen;
CrtState g_crt;
ScreenLog g_log;
Backend* g_backend = nullptr;
bool g_initialized = false;
volatile sig_atomic_t g_finished = 0;
volatile sig_atomic_t g_inSignal = 0;
volatile sig_atomic_t g_redrawAll = 0;

constexpr int kTerminatingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT};

// The exit snapshot and the terminal, once on whichever way out comes first.
void Finish() {
    if (g_finished) return;
    g_finished = 1;
    if (g_backend) g_backend->Present(g_screen, g_crt, g_redrawAll != 0);
    g_log.Append(g_screen);
    if (g_backend) g_backend->Restore();
}

void FinishAtExit() { Finish(); }

void OnTerminatingSignal(int signal) {
    Finish();
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Ctrl+Z: the terminal goes back while the processor is stopped and is taken again after.
void OnStop(int) {
    if (g_backend) g_backend->Suspend();
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
}

void OnContinue(int) {
    if (g_finished || !g_backend) return;
    g_backend->Resume();
    g_redrawAll = 1;
    WakeForRedraw();  // a key wait draws the screen again at once
    std::signal(SIGTSTP, OnStop);
}

// Only where nobody has chosen otherwise: an ignored signal stays ignored, another handler stays.
void InstallIfDefault(int signal, void (*handler)(int)) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_DFL) std::signal(signal, handler);
}

void InstallSignalHandlers() {
    for (int signal : kTerminatingSignals) InstallIfDefault(signal, OnTerminatingSignal);
    InstallIfDefault(SIGTSTP, OnStop);
    InstallIfDefault(SIGCONT, OnContinue);
}

Backend* ChooseBackend() {
    const char* headless = std::getenv("VARNO_HEADLESS");
    bool wantTerminal = isatty(STDOUT_FILENO) && !(headless && std::strcmp(headless, "1") == 0);
    if (wantTerminal) {
        int input = isatty(STDIN_FILENO) ? STDIN_FILENO : open("/dev/tty", O_RDWR | O_CLOEXEC);
        static TerminalBackend terminal;
        if (input >= 0 && terminal.Open(input, STDOUT_FILENO)) {
            InstallSignalHandlers();
            return &terminal;
        }
    }
    const char* keys = std::getenv("VARNO_KEYS");
    static HeadlessBackend headlessBackend(ParseKeyList(keys ? keys : ""));
    return &headlessBackend;
}

Backend& Active() {
    InitializeScreen();
    return *g_backend;
}

}  // namespace

void InitializeScreen() {
    if (g_initialized) return;
    g_initialized = true;
    const char* logPath = std::getenv("VARNO_SCREEN_LOG");
    if (logPath && *logPath) g_log.Open(logPath);
    g_backend = ChooseBackend();
    std::atexit(FinishAtExit);
}

ScreenModel& Screen() {
    InitializeScreen();
    return g_screen;
}

CrtState& Crt() {
    InitializeScreen();
    return g_crt;
}

void Present() {
    bool everything = g_redrawAll != 0;
    g_redrawAll = 0;
    Active().Present(g_screen, g_crt, everything);
}

void ScreenElementChanged() {
    Present();
    g_log.Append(g_screen);
}

Key ReadKey() {
    Present();
    g_log.Append(g_screen);
    return Active().ReadKey();
}

void DiscardWaitingKey() { Active().DiscardWaitingKey(); }

int RedrawWakeDescriptor() { return Active().RedrawWakeDescriptor(); }

void RedrawAfterWake() {
    if (TakeResize()) g_redrawAll = 1;
    Present();
}

std::string ReadScreenRow(int row) {
    if (row < 1 || row > kScreenRows) return {};
    std::string text(kScreenColumns, ' ');
    for (int column = 1; column <= kScreenColumns; ++column) {
        text[column - 1] = static_cast<char>(Screen().At(column, row).character);
    }
    return text;
}

bool KeysExhausted() { return Active().Exhausted(); }

void ReleaseTerminal() {
    Present();
    Active().Suspend();
}

void ReclaimTerminal() {
    Active().Resume();
    g_redrawAll = 1;
    Present();
}

void BeginSignalDrawing() {
    g_inSignal = 1;
    g_redrawAll = 1;
}

void EndFromSignal(int code) {
    Finish();
    _exit(code);
}

void ExitWithCode(int code) {
    ScreenModel& screen = Screen();
    screen.Fill(kFullScreen, ' ', kAttrNormal);
    g_crt = CrtState{};
    if (g_inSignal) EndFromSignal(code);
    throw RunEnded(code);
}

void UseBackendForTesting(Backend* backend) {
    g_initialized = backend != nullptr;
    g_backend = backend;
    g_finished = 0;
    g_log.Close();
    g_screen.Fill(kFullScreen, ' ', kAttrNormal);
    g_crt = CrtState{};
}

}  // namespace textui
