// The installer's resources: the menu of its main window and its dialogs, with their control
// numbers and texts, and the texts the installer shows.
#pragma once

#include <string_view>

#include "platform/win/resource.h"

namespace setup {

inline constexpr std::string_view kSetupTitle = "OBLT Setup Utility v1.00";

// Menu 1000.
inline constexpr int kMenuId = 1000;
inline constexpr int kCmdStartInstall = 1;
inline constexpr int kCmdExit = 24340;

// Control numbers shared by the dialogs: the two edits of INSTALL and WINDIR, the title of
// the about box, the two names of STATUS.
inline constexpr int kFirstField = 1100;
inline constexpr int kSecondField = 1101;

// The longest path an edit takes.
inline constexpr int kPathLimit = 128;

extern const win::MenuResource kSetupMenu;
extern const win::DialogResource kAboutBox;       // ABOUTBOX
extern const win::DialogResource kInstallDialog;  // INSTALL: source (1100), destination (1101)
extern const win::DialogResource kWindowsDialog;  // WINDIR: Windows (1100), System (1101)
extern const win::DialogResource kStatusDialog;   // STATUS: source name (1100), target (1101)

}  // namespace setup
