// The installer SETUP.EXE: its main window, the about box at start-up, and Start Install with
// its dialogs, the copy of the file list under the STATUS notice, the settings-file question,
// the final messages and the Program Manager group. The program ends when the main window
// closes, which Start Install does when it has finished or was cancelled.
#pragma once

namespace setup {

int RunSetup();

}  // namespace setup
