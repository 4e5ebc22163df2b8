// Reading what the user types, from standard input (the terminal, a "<FILE" redirection or the
// left side of a pipe): whole lines for commands and answers, one key for PAUSE.
//
// Lines are read a byte at a time, so nothing past the line is taken from a program or a later
// question that reads the same input.
#pragma once

#include <string>

namespace command {

// One line (its CR LF or LF dropped); false at the end of the input with nothing read.
bool ReadInputLine(std::string* line);

// True when standard input is a terminal.
bool InputIsTerminal();

// Waits for one key (a single key press on a terminal; the end of the input also goes on);
// false when Ctrl-C came instead. The terminal is always set back.
bool WaitForKey();

}  // namespace command
