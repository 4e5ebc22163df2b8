// The window kit's services: modal dialogs, message boxes, file dialogs, help, the main
// window's message loop, and started programs. Each call goes to the back end in force and is
// written to the UI log, so the desktop and headless back ends leave the same trace.
//
// The back end is chosen once: VARNO_UI=headless, or a display that cannot be opened, gives the
// headless one (driven by VARNO_UI_SCRIPT); otherwise the desktop one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/resource.h"

namespace win {

class Dialog;
class MainWindow;

enum class BoxIcon : uint8_t { kNone, kQuestion, kExclamation, kInformation, kStop };
enum class BoxButtons : uint8_t { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel, kAbortRetryIgnore };

// Runs a dialog modally (its set-up, the user's actions, its end); the closing number.
int RunModalDialog(Dialog& dialog);

// Shows a dialog without waiting for it (a "please wait" notice), drawn at once; closed by
// CloseModelessDialog.
void ShowModelessDialog(Dialog& dialog);
void CloseModelessDialog(Dialog& dialog);
// Shows the controls of a dialog on show again after the program changed them (logged as the
// dialog with its controls once more).
void UpdateModelessDialog(Dialog& dialog);

// A message box; the answer (kIdOk, kIdYes, ...). A line break in `text` is "\n" or "\r".
int ShowMessageBox(std::string_view caption, std::string_view text, BoxIcon icon,
                   BoxButtons buttons);

// A file dialog with `caption` listing `mask` (a DOS path whose last part may hold wildcards).
// The chosen DOS path, or nothing when cancelled.
std::optional<std::string> ChooseFile(std::string_view caption, std::string_view mask);

// Opens help file `dosPath` at `keyword` (empty: its index).
void ShowHelp(std::string_view dosPath, std::string_view keyword);

// The anchor of the help document that a help keyword opens: lower case, every run of other
// characters a "-" ("Advanced Options (Defaults)" is "advanced-options-defaults"); "index" for
// an empty keyword.
std::string HelpAnchor(std::string_view keyword);

// Runs the main window's message loop until the window is closed.
void RunMessageLoop(MainWindow& window);

// The screen size in pixels (VARNO_UI_SCREEN="WxH" for the headless back end, 1024x768 when
// unset; the real screen for the desktop).
struct ScreenSize {
    int width = 1024;
    int height = 768;
};
ScreenSize GetScreenSize();

// Whether the desktop back end is in force (a display is open).
bool HasDesktop();

// Writes one line to the UI log (VARNO_UI_LOG), if one is kept.
void LogLine(std::string_view line);
// `text` in double quotes for the log: a line break (CR LF, CR or LF) shown as "\n".
std::string Quoted(std::string_view text);

}  // namespace win
