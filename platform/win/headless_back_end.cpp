// The headless back end: nothing is drawn; the actions of VARNO_UI_SCRIPT play the user, each
// taken when the program next waits (a dialog, a message box, a file dialog, the main loop).
// When the script is used up a box takes the answer that changes nothing, a dialog and a file
// dialog are cancelled, and the main loop ends as if the window were closed and its exit
// question answered Yes.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win/back_end.h"
#include "platform/win/dialog.h"
#include "platform/win/main_window.h"
#include "platform/win/program.h"
#include "platform/win/script_player.h"

namespace win {

namespace {

class HeadlessBackEnd : public BackEnd {
public:
    int RunDialog(Dialog& dialog) override {
        while (!dialog.Ended()) {
            if (!player_.StepDialog(dialog)) dialog.EndDialog(kIdCancel);
        }
        return dialog.Result();
    }

    void ShowModeless(Dialog&, bool) override {}

    int MessageBox(std::string_view, std::string_view, BoxIcon, BoxButtons buttons) override {
        return player_.AnswerBox(buttons).value_or(NeutralAnswer(buttons));
    }

    std::optional<std::string> ChooseFile(std::string_view, std::string_view) override {
        return player_.AnswerFileDialog().value_or(std::nullopt);
    }

    void ShowHelp(const std::string&, std::string_view) override {}

    void RunMessageLoop(MainWindow& window) override {
        while (!window.Closed()) {
            if (!player_.StepMainLoop(window)) window.Close();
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
    ScriptPlayer player_;
};

}  // namespace

BackEnd* MakeHeadlessBackEnd() { return new HeadlessBackEnd(); }

}  // namespace win
