// The kit's Program Manager: the DDE server "PROGMAN" turns program groups and items into
// entries of the host's application menu, XDG desktop entries under
// $XDG_DATA_HOME/applications (default ~/.local/share/applications).
//
// - It answers an initiate only when that directory exists or can be created (a missing
//   $XDG_DATA_HOME is made with mode 0700) and can be written.
// - [CreateGroup(NAME)] makes the group a folder of that directory, named after NAME (letters,
//   digits, '.', '_' and '-' kept, every other run of characters a '-'), and makes it the
//   group that items go to. [ShowGroup(...)] is accepted and changes nothing.
// - [AddItem(PROGRAM[,NAME])] adds to the current group the entry PROGRAM.desktop (the
//   program's base name, its extension dropped) for the DOS path PROGRAM: its title is NAME
//   (the base name when none is given), it starts the program's host file with the program's
//   directory as its working directory ("Path="), and "Exec=" holds the path quoted, so blanks
//   and quote characters in it never split or change the command. The whole of PROGRAM is the
//   program's path; no arguments are carried.
// - An execute string is checked whole before anything is written: an unknown command, an item
//   before any group, a name that leaves nothing to name a file after, a program with no host
//   path or one holding a control character refuse the whole string.
// - Each entry is written under a temporary name and renamed over the old one, and folders and
//   files are reached without following a link in their last name, so a link planted in the
//   menu directory is replaced, never written through.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/win/dde.h"

namespace win {

// The server, or nullptr when the menu directory cannot be written.
std::unique_ptr<DdeServer> OpenProgramManager();

// The host directory of the application menu ("" when neither $XDG_DATA_HOME nor $HOME is an
// absolute path).
std::string ApplicationMenuDirectory();

// The text of a desktop entry that starts `hostProgram` titled `title` in `hostDirectory`.
std::string DesktopEntryText(std::string_view title, std::string_view hostProgram, std::string_view hostDirectory);

}  // namespace win
