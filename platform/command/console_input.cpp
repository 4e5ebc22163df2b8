// Reading what the user types (see console_input.h).
#include "platform/command/console_input.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace command {
namespace {

// Written by the signal handler and read by WaitForKey(); volatile sig_atomic_t is the type the
// language provides for that.
volatile std::sig_atomic_t gKeyInterrupted = 0;

void NoteKeyInterrupt(int) { gKeyInterrupted = 1; }

}  // namespace

bool ReadInputLine(std::string* line) {
    line->clear();
    char c;
    ssize_t got;
    while ((got = read(STDIN_FILENO, &c, 1)) == 1 && c != '\n') *line += c;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    // A line feed leaves `got` at 1, so an empty line still counts as read; an unterminated last
    // line counts through its text.
    return got == 1 || !line->empty();
}

bool InputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

bool WaitForKey() {
    struct sigaction note = {}, old = {};
    note.sa_handler = NoteKeyInterrupt;  // no SA_RESTART: the read returns on Ctrl-C
    sigemptyset(&note.sa_mask);
    gKeyInterrupted = 0;
    sigaction(SIGINT, &note, &old);
    termios saved;
    bool terminal = InputIsTerminal() && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        // ISIG is left alone, so where it is set Ctrl-C still raises SIGINT instead of arriving as
        // a key.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    char key;
    if (gKeyInterrupted == 0) {
        ssize_t got = read(STDIN_FILENO, &key, 1);
        (void)got;
    }
    // The terminal is restored before the old handler, so a Ctrl-C in between cannot end the
    // program with echo off.
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    sigaction(SIGINT, &old, nullptr);
    return gKeyInterrupted == 0;
}

}  // namespace command
