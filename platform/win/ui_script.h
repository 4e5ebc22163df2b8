// The action script that drives a program without a screen (VARNO_UI_SCRIPT): one action a
// line, blank lines and "#" lines skipped, taken in order each time the program waits for the
// user. The actions:
//   set DIALOG ID TEXT        the edit text of control ID
//   check DIALOG ID on|off    a check box or radio button, on or off
//   select DIALOG ID TEXT     a list or combo item
//   click DIALOG ID           a button (IDOK 1, IDCANCEL 2)
//   answer OK|CANCEL|YES|NO|RETRY|ABORT|IGNORE   the message box now open
//   menu ID                   a command of the main window's menu
//   icon TITLE                double-click the icon of that title
//   rightclick TITLE          right-click the icon of that title
//   file [PATH]               the answer of the file dialog now open (none: cancelled)
//   wait                      let the message loop run until no started program runs
//   close                     the main window's close box
// DIALOG is the dialog's resource name, or "*" for the one open.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace win {

struct ScriptAction {
    std::string verb;      // set, check, select, click, answer, menu, icon, rightclick, file, wait, close
    std::string dialog;    // set/check/select/click: the dialog's name or "*"
    int id = 0;            // set/check/select/click/menu: the control or command number
    std::string argument;  // the text, on|off, the answer, the title or the path
    std::string line;      // the line as written, for reports
};

class UiScript {
public:
    // Reads the script file (host path); a missing file is an empty script.
    static UiScript FromFile(const std::string& hostPath);
    static UiScript FromText(std::string_view text);

    // The next action, or nothing when the script is used up. Malformed lines are reported on
    // standard error and skipped.
    std::optional<ScriptAction> Next();
    bool UsedUp() const { return actions_.empty(); }

private:
    std::deque<std::string> actions_;
};

// Reports an action that does not fit what is open (standard error).
void ReportUnfitAction(const ScriptAction& action, std::string_view why);

}  // namespace win
