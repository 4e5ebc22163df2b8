// Applying script actions to dialogs, boxes, file dialogs and the main window.
#include "platform/win/script_player.h"

#include <cstdlib>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/main_window.h"

namespace win {

namespace {

// Feeds the actions of one UI script to whatever part of the program is waiting. The waiting
// dialog, box, file dialog or main loop calls its own method, and these all draw from the same
// script_, so the order of the script must match the order in which the program waits. A handler
// called from StepMainLoop may open a dialog, which then takes the actions that follow. An action
// that does not fit is reported and used up, not kept for later.
std::vector<int> ButtonAnswers(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::kOk: return {kIdOk};
        case BoxButtons::kOkCancel: return {kIdOk, kIdCancel};
        case BoxButtons::kYesNo: return {kIdYes, kIdNo};
        case BoxButtons::kYesNoCancel: return {kIdYes, kIdNo, kIdCancel};
        case BoxButtons::kRetryCancel: return {kIdRetry, kIdCancel};
        case BoxButtons::kAbortRetryIgnore: return {kIdAbort, kIdRetry, kIdIgnore};
    }
    return {kIdOk};
}

// The case of the word does not matter. An unknown word gives 0, which is no button's number, so
// AnswerBox reports it like a button the box lacks.
int AnswerNumber(const std::string& word) {
    static const std::pair<const char*, int> kWords[] = {
        {"OK", kIdOk},       {"CANCEL", kIdCancel}, {"YES", kIdYes},       {"NO", kIdNo},
        {"RETRY", kIdRetry}, {"ABORT", kIdAbort},   {"IGNORE", kIdIgnore},
    };
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& [text, number] : kWords) {
        if (upper == text) return number;
    }
    return 0;
}

// In a multi-line edit the two characters "\n" of a script line stand for a line break.
std::string ScriptText(const Dialog& dialog, int id, const std::string& text) {
    bool multiLine = false;
    for (const ControlState& control : dialog.Controls()) {
        if (control.resource->id == id) multiLine = control.resource->kind == ControlKind::kMultiLineEdit;
    }
    if (!multiLine) return text;
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the pair of a backslash and an n is replaced, so a backslash before another
        // character or at the end stays as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result.push_back('\n');
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

}  // namespace

int NeutralAnswer(BoxButtons buttons) {
    std::vector<int> answers = ButtonAnswers(buttons);
    // The order of preference decides: Yes/No/Cancel gives No, Retry/Cancel gives Cancel,
    // Abort/Retry/Ignore gives Ignore. A box with only OK matches none of them and falls through
    // to OK.
    for (int preferred : {kIdNo, kIdCancel, kIdIgnore}) {
        for (int answer : answers) {
            if (answer == preferred) return answer;
        }
    }
    return kIdOk;
}

ScriptPlayer::ScriptPlayer() {
    const char* path = std::getenv("VARNO_UI_SCRIPT");
    // An empty variable counts the same as an unset one.
    hasScript_ = path && *path;
    script_ = UiScript::FromFile(hasScript_ ? path : "");
}

// Applies at most one fitting action per call, so that the caller can check whether the dialog has
// ended before the next. False means that the script ran out; the headless back end then cancels
// the dialog.
bool ScriptPlayer::StepDialog(Dialog& dialog) {
    while (std::optional<ScriptAction> action = script_.Next()) {
        const std::string& verb = action->verb;
        bool forDialog = verb == "set" || verb == "check" || verb == "select" || verb == "click";
        // The dialog name "*" fits whichever dialog is open.
        if (!forDialog || (action->dialog != "*" && action->dialog != dialog.Name())) {
            ReportUnfitAction(*action, "dialog " + std::string(dialog.Name()) + " is open");
            continue;
        }
        bool done = false;
        if (verb == "set") done = dialog.UserSetText(action->id, ScriptText(dialog, action->id, action->argument));
        // Any argument other than "on" clears the check.
        if (verb == "check") done = dialog.UserCheck(action->id, action->argument == "on");
        if (verb == "select") done = dialog.UserSelect(action->id, action->argument);
        if (verb == "click") done = dialog.UserClick(action->id);
        if (!done) ReportUnfitAction(*action, "no such enabled control, or the focus stayed");
        // True even when the control refused the action, since the action is spent and the script
        // may go on.
        return true;
    }
    return false;
}

// Goes on past actions that do not fit until one names a button of this box; an empty result means
// the script ended first, and the caller then chooses the answer.
std::optional<int> ScriptPlayer::AnswerBox(BoxButtons buttons) {
    while (std::optional<ScriptAction> action = script_.Next()) {
        if (action->verb != "answer") {
            ReportUnfitAction(*action, "a message box is open");
            continue;
        }
        int answer = AnswerNumber(action->argument);
        for (int allowed : ButtonAnswers(buttons)) {
            if (allowed == answer) return answer;
        }
        ReportUnfitAction(*action, "the box has no such button");
    }
    return std::nullopt;
}

// The outer optional is empty when the script has run out, the inner one when the script cancels
// the dialog with a "file" action that has no argument.
std::optional<std::optional<std::string>> ScriptPlayer::AnswerFileDialog() {
    while (std::optional<ScriptAction> action = script_.Next()) {
        if (action->verb != "file") {
            ReportUnfitAction(*action, "a file dialog is open");
            continue;
        }
        if (action->argument.empty()) return std::optional<std::string>();
        return std::optional<std::string>(action->argument);
    }
    return std::nullopt;
}

// Takes exactly one action per call and returns true even if it did not fit, so the caller can
// check for a closed window in between. A "wait" uses up its turn and does nothing.
bool ScriptPlayer::StepMainLoop(MainWindow& window) {
    std::optional<ScriptAction> action = script_.Next();
    if (!action) return false;
    const std::string& verb = action->verb;
    if (verb == "menu") {
        window.Events().Command(action->id);
    } else if (verb == "icon" || verb == "rightclick") {
        bool found = false;
        // Looks through the titles only to see whether one matches; the handler gets the title and
        // is called once, even if two icons share it.
        for (const IconTile& icon : window.Icons()) found = found || icon.title == action->argument;
        if (!found || !window.Visible()) ReportUnfitAction(*action, "no icon of that title");
        else if (verb == "icon") window.Events().IconDoubleClicked(action->argument);
        else window.Events().IconRightClicked(action->argument);
    } else if (verb == "close") {
        // Goes through the handler's CanClose, so the exit question may be asked and the window
        // may stay open.
        window.RequestClose();
    } else if (verb != "wait") {
        ReportUnfitAction(*action, "the main window is waiting");
    }
    return true;
}

}  // namespace win
