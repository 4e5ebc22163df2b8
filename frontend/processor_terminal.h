// The terminal window the processor runs in on a desktop, as named by VARNOPRC.PIF in the home
// directory.
//
// Host decision: VARNOPRC.PIF is a text file of "key=value" lines. "Terminal=" holds the
// terminal's argument words before the program's own (default "xterm -e"); "Iconic=" the words
// that start it iconified, put after the terminal's name (default "-iconic"). Words are split
// at blanks; no shell is involved.
#pragma once

#include <string>

#include "platform/win/program.h"

namespace frontend {

win::TerminalCommand ReadProcessorTerminal(const std::string& homeDirectory);

}  // namespace frontend
