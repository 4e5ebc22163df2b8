// Shows the processor's screens as a program of its own, for tests that run it headless and
// under a real terminal.
//
//   textui_demo [--delay-ms N] [--pid-file PATH] box TITLE TEXT BUTTONSET [L|C]
//       the title screen and a message box; the exit code is the box's result
//   textui_demo [options] error TITLE TEXT      an error box; exit code 0
//   textui_demo [options] windowed STATUS TEXT  the windowed child screen with TEXT written
//       into it, then an "O&k" box; exit code 0
//   textui_demo [options] child STATUS PROGRAM TAIL  the windowed child screen with a real child
//       program's output fed into it (PROGRAM a DOS path, TAIL its DOS command tail), then an
//       "O&k" box; exit code 0
//   textui_demo [options] signal TEXT           a signal handler (SIGUSR1, on an alternate
//       stack) draws the title screen and an "O&k" box with TEXT and ends with exit code 7; any
//       memory allocation inside the handler aborts the program
// In TEXT, "\r" stands for a carriage return and "\n" for a line feed. --delay-ms waits after the title screen is up
// (keys typed meanwhile are waiting when the box comes); --pid-file writes the process id.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/dos/dos.h"
#include "processor/textui/run_ended.h"
#include "processor/textui/textui.h"

// Allocation inside the signal handler is a fault: the screens promise to allocate nothing there.
volatile sig_atomic_t g_inHandler = 0;

void* operator new(size_t size) {
    if (g_inHandler) std::abort();
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace {

char g_signalText[1024];

void DrawFromSignal(int) {
    g_inHandler = 1;
    textui::BeginSignalDrawing();
    textui::ShowTitleScreen();
    textui::ShowMessageBox(" Error! ", g_signalText, textui::Alignment::kLeft, textui::kButtonsOk);
    textui::RestoreScreen();
    textui::EndFromSignal(7);
}

int RunSignalMode(const std::string& text) {
    std::snprintf(g_signalText, sizeof g_signalText, "%s", text.c_str());
    static char stack[64 * 1024];
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_handler = DrawFromSignal;
    action.sa_flags = SA_ONSTACK;
    sigaction(SIGUSR1, &action, nullptr);
    textui::ShowStatusBar("Working.");
    kill(getpid(), SIGUSR1);
    return 1;  // not reached: the handler ends the program
}

std::string Unescape(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '\\' && (p[1] == 'r' || p[1] == 'n')) {
            out += p[1] == 'r' ? '\r' : '\n';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

int Usage() {
    std::fprintf(stderr, "usage: textui_demo [--delay-ms N] [--pid-file PATH] box|error|windowed ...\n");
    return 64;
}

}  // namespace

int RunDemo(int argc, char** argv) {
    int delayMs = 0;
    int arg = 1;
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        if (std::strcmp(argv[arg], "--delay-ms") == 0) {
            delayMs = std::atoi(argv[arg + 1]);
        } else if (std::strcmp(argv[arg], "--pid-file") == 0) {
            FILE* file = std::fopen(argv[arg + 1], "w");
            if (!file) return Usage();
            std::fprintf(file, "%d\n", static_cast<int>(getpid()));
            std::fclose(file);
        } else {
            return Usage();
        }
    }
    if (arg >= argc) return Usage();
    std::string mode = argv[arg++];
    int rest = argc - arg;

    textui::InitializeScreen();
    if (mode == "box" && (rest == 3 || rest == 4)) {
        textui::ShowTitleScreen();
        if (delayMs > 0) usleep(static_cast<useconds_t>(delayMs) * 1000);
        auto alignment = rest == 4 && argv[arg + 3][0] == 'C' ? textui::Alignment::kCentre : textui::Alignment::kLeft;
        int result = textui::ShowMessageBox(argv[arg], Unescape(argv[arg + 1]), alignment,
                                            static_cast<textui::ButtonSet>(std::atoi(argv[arg + 2])));
        textui::RestoreScreen();
        return result;
    }
    if (mode == "error" && rest == 2) {
        textui::ShowTitleScreen();
        textui::ShowErrorBox(argv[arg], Unescape(argv[arg + 1]));
        textui::RestoreScreen();
        return 0;
    }
    if (mode == "windowed" && rest == 2) {
        textui::PrepareWindowedChildScreen(argv[arg]);
        textui::WriteText(Unescape(argv[arg + 1]));
        textui::ShowMessageBox(" Done ", "The output is above.", textui::Alignment::kLeft, textui::kButtonsOk);
        textui::RestoreScreen();
        return 0;
    }
    if (mode == "child" && rest == 3) {
        textui::PrepareWindowedChildScreen(argv[arg]);
        dos::ChildOptions options;
        options.output = dos::ChildOptions::Output::kCallback;
        textui::ShowChildOutput(options);
        dos::ChildResult child = dos::RunChild(argv[arg + 1], argv[arg + 2], options);
        if (child.startError != 0) return 100 + child.startError;
        textui::ShowMessageBox(" Done ", "The output is above.", textui::Alignment::kLeft, textui::kButtonsOk);
        textui::RestoreScreen();
        return 0;
    }
    if (mode == "signal" && rest == 1) return RunSignalMode(Unescape(argv[arg]));
    return Usage();
}

// A screen that ends the run (too many lines, a window that cannot be made) ends the demo with
// its exit code, as it ends the processor.
int main(int argc, char** argv) {
    try {
        return RunDemo(argc, argv);
    } catch (const textui::RunEnded& ended) {
        return ended.ExitCode();
    }
}
