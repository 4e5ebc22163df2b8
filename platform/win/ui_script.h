// The action script that drives a program without a screen (VARNO_UI_SCRIPT): one action a
// line, blank lines and "#" lines skipped, taken in order each time the program waits for the
// user.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace win {

struct ScriptAction {
    std::string verb;      // set, check, select, click, answer, menu, icon, file, wait, close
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
