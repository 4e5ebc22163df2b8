// The interface both back ends of the window kit implement, and the choice between them.
// Product code never sees it: it calls the services of ui.h, which log and then delegate here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/ui.h"

namespace win {

class Dialog;
class MainWindow;
struct StartedProgram;

class BackEnd {
public:
    virtual ~BackEnd() = default;
    // Runs a dialog that has been set up until it has ended; the closing number.
    virtual int RunDialog(Dialog& dialog) = 0;
    // Shows (or removes) a dialog that does not wait for the user.
    virtual void ShowModeless(Dialog& dialog, bool show) = 0;
    virtual int MessageBox(std::string_view caption, std::string_view text, BoxIcon icon,
                           BoxButtons buttons) = 0;
    virtual std::optional<std::string> ChooseFile(std::string_view caption, std::string_view mask) = 0;
    virtual void ShowHelp(const std::string& hostPath, std::string_view keyword) = 0;
    virtual void RunMessageLoop(MainWindow& window) = 0;
    // The main window's state changed (shown, hidden, icons, status, scroller).
    virtual void WindowChanged(MainWindow& window) = 0;
    // Blocks until a message arrives or the program's process tree may have changed, and
    // handles the messages; returns to let the caller look at the program again.
    virtual void WaitForEvent(StartedProgram& program) = 0;
    virtual ScreenSize Screen() = 0;
    virtual bool IsDesktop() const = 0;
};

BackEnd& CurrentBackEnd();

// The back ends (the desktop one returns nullptr when no display can be opened).
BackEnd* MakeDesktopBackEnd();
BackEnd* MakeHeadlessBackEnd();

}  // namespace win
