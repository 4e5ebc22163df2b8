// Plays the actions of VARNO_UI_SCRIPT against what a program has open: the headless back end
// always, the desktop back end when a script is given (its windows are then drawn as the
// actions are taken, for tests and demonstrations).
#pragma once

#include <optional>
#include <string>

#include "platform/win/ui.h"
#include "platform/win/ui_script.h"

namespace win {

class Dialog;
class MainWindow;

class ScriptPlayer {
public:
    // Reads VARNO_UI_SCRIPT (unset: no script).
    ScriptPlayer();
    bool HasScript() const { return hasScript_; }

    // Takes actions until one is applied to `dialog`; false when the script is used up.
    bool StepDialog(Dialog& dialog);
    // The answer of the box now open, or nothing when the script is used up.
    std::optional<int> AnswerBox(BoxButtons buttons);
    // The file dialog's answer (a path, or nothing for cancel); nothing at all when the script
    // is used up.
    std::optional<std::optional<std::string>> AnswerFileDialog();
    // Takes one action for the main window; false when the script is used up.
    bool StepMainLoop(MainWindow& window);

private:
    UiScript script_;
    bool hasScript_ = false;
};

// The answer that changes nothing: OK alone, else No, else Cancel, else Ignore.
int NeutralAnswer(BoxButtons buttons);

}  // namespace win
