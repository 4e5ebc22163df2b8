// The headless back end: nothing is drawn; the actions of VARNO_UI_SCRIPT play the user, each
// taken when the program next waits (a dialog, a message box, a file dialog, the main loop).
// When the script is used up a box takes the answer that changes nothing, a dialog and a file
// dialog are cancelled, and the main loop ends as if the window were closed and its exit
// question answered Yes.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/back_end.h"
#include "platform/win/dialog.h"
#include "platform/win/main_window.h"
#include "platform/win/program.h"
#include "platform/win/ui_script.h"

namespace win {

namespace {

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

// The answer that changes nothing: OK alone, else No, else Cancel, else Ignore.
int NeutralAnswer(BoxButtons buttons) {
    std::vector<int> answers = ButtonAnswers(buttons);
    for (int preferred : {kIdNo, kIdCancel, kIdIgnore}) {
        for (int answer : answers) {
            if (answer == preferred) return answer;
        }
    }
    return kIdOk;
}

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
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result.push_back('\n');
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

class HeadlessBackEnd : public BackEnd {
public:
    HeadlessBackEnd() {
        const char* path = std::getenv("VARNO_UI_SCRIPT");
        script_ = UiScript::FromFile(path ? path : "");
    }

    int RunDialog(Dialog& dialog) override {
        while (!dialog.Ended()) {
            std::optional<ScriptAction> action = script_.Next();
            if (!action) {
                dialog.EndDialog(kIdCancel);
                break;
            }
            const std::string& verb = action->verb;
            bool forDialog = verb == "set" || verb == "check" || verb == "select" || verb == "click";
            if (!forDialog || (action->dialog != "*" && action->dialog != dialog.Name())) {
                ReportUnfitAction(*action, "dialog " + std::string(dialog.Name()) + " is open");
                continue;
            }
            bool done = false;
            if (verb == "set") done = dialog.UserSetText(action->id, ScriptText(dialog, action->id, action->argument));
            if (verb == "check") done = dialog.UserCheck(action->id, action->argument == "on");
            if (verb == "select") done = dialog.UserSelect(action->id, action->argument);
            if (verb == "click") done = dialog.UserClick(action->id);
            if (!done) ReportUnfitAction(*action, "no such enabled control, or the focus stayed");
        }
        return dialog.Result();
    }

    void ShowModeless(Dialog&, bool) override {}

    int MessageBox(std::string_view, std::string_view, BoxIcon, BoxButtons buttons) override {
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
        return NeutralAnswer(buttons);
    }

    std::optional<std::string> ChooseFile(std::string_view, std::string_view) override {
        while (std::optional<ScriptAction> action = script_.Next()) {
            if (action->verb != "file") {
                ReportUnfitAction(*action, "a file dialog is open");
                continue;
            }
            if (action->argument.empty()) return std::nullopt;
            return action->argument;
        }
        return std::nullopt;
    }

    void ShowHelp(const std::string&, std::string_view) override {}

    void RunMessageLoop(MainWindow& window) override {
        while (!window.Closed()) {
            std::optional<ScriptAction> action = script_.Next();
            if (!action) {
                window.Close();
                break;
            }
            const std::string& verb = action->verb;
            if (verb == "menu") {
                window.Events().Command(action->id);
            } else if (verb == "icon") {
                bool found = false;
                for (const IconTile& icon : window.Icons()) found = found || icon.title == action->argument;
                if (found && window.Visible()) window.Events().IconDoubleClicked(action->argument);
                else ReportUnfitAction(*action, "no icon of that title");
            } else if (verb == "close") {
                window.RequestClose();
            } else if (verb != "wait") {
                ReportUnfitAction(*action, "the main window is waiting");
            }
        }
    }

    void WindowChanged(MainWindow&) override {}

    void WaitForEvent(StartedProgram&) override {
        // No messages arrive without a screen: sleep until a child changes state.
        siginfo_t info{};
        waitid(P_ALL, 0, &info, WEXITED | WNOWAIT);
    }

    ScreenSize Screen() override {
        ScreenSize size;
        if (const char* text = std::getenv("VARNO_UI_SCREEN")) {
            int width = 0, height = 0;
            if (std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
                size.width = width;
                size.height = height;
            }
        }
        return size;
    }

    bool IsDesktop() const override { return false; }

private:
    UiScript script_;
};

}  // namespace

BackEnd* MakeHeadlessBackEnd() { return new HeadlessBackEnd(); }

}  // namespace win
