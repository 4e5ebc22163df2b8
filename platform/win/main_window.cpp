// The main window's state; the back end draws it and reports what the user does.
#include "platform/win/main_window.h"

#include "platform/win/back_end.h"
#include "platform/win/ui.h"

namespace win {

// Keeps what the main window shows and passes changes on to the back end and the UI log. The
// setters store first and then call WindowChanged, so the back end reads the new state from the
// window; icons and panes are logged only while the window is visible. The menu and the handler
// are held by reference and must outlive the window.
MainWindow::MainWindow(std::string caption, const MenuResource& menu, Rect outer, Handler& handler)
    : caption_(std::move(caption)), menu_(menu), outer_(outer), handler_(handler) {}

void MainWindow::Show() {
    if (visible_) return;
    visible_ = true;
    LogLine("window " + Quoted(caption_));
    CurrentBackEnd().WindowChanged(*this);
    LogIcons();
    LogStatus();
    if (!shownOnce_) {
        // Set before the call, so a handler that hides and shows the window again does not get a
        // second FirstShown. The window is already visible here, so icons set by the handler are
        // logged.
        shownOnce_ = true;
        handler_.FirstShown();
    }
}

void MainWindow::Hide() {
    if (!visible_) return;
    visible_ = false;
    CurrentBackEnd().WindowChanged(*this);
}

void MainWindow::SetIcons(std::vector<IconTile> icons) {
    icons_ = std::move(icons);
    CurrentBackEnd().WindowChanged(*this);
    LogIcons();
}

void MainWindow::SetStatusPanes(std::vector<StatusPane> panes) {
    panes_ = std::move(panes);
    CurrentBackEnd().WindowChanged(*this);
    LogStatus();
}

void MainWindow::SetHorizontalScroll(int range, int page) {
    scrollRange_ = range;
    scrollPage_ = page;
    CurrentBackEnd().WindowChanged(*this);
}

void MainWindow::RequestClose() {
    if (handler_.CanClose()) Close();
}

void MainWindow::LogIcons() const {
    if (!visible_) return;
    for (const IconTile& icon : icons_)
        LogLine("icon " + Quoted(icon.title) + " " + std::to_string(icon.x) + " " + std::to_string(icon.y));
}

void MainWindow::LogStatus() const {
    if (!visible_ || panes_.empty()) return;
    std::string line = "status";
    for (const StatusPane& pane : panes_) line += " " + Quoted(pane.text);
    LogLine(line);
}

Rect DefaultMainWindowRect() {
    ScreenSize screen = GetScreenSize();
    // On a 640 by 480 screen both margins are 80, which gives a window of 480 by 320 at 80,80.
    int marginX = screen.width / 8, marginY = screen.height / 6;
    return {marginX, marginY, screen.width - 2 * marginX, screen.height - 2 * marginY};
}

}  // namespace win
