// The main window of a program: a caption, a menu, icon tiles placed by the program, a status
// bar of panes and a horizontal scroller. The program places everything; the window reports
// what the user does to its Handler.
#pragma once

#include <string>
#include <vector>

#include "platform/win/resource.h"

namespace win {

struct IconTile {
    std::string title;
    int x = 0;
    int y = 0;
};

struct StatusPane {
    std::string text;
    int width = 0;
};

class MainWindow {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void Command(int command) = 0;
        virtual void IconDoubleClicked(const std::string& title) = 0;
        virtual void IconRightClicked(const std::string& title) = 0;
        // Whether the window may close (the program's exit question).
        virtual bool CanClose() = 0;
        // The window's size changed (also sent by the program itself).
        virtual void Resized() = 0;
        // The window has been shown for the first time.
        virtual void FirstShown() = 0;
    };

    MainWindow(std::string caption, const MenuResource& menu, Rect outer, Handler& handler);

    const std::string& Caption() const { return caption_; }
    const MenuResource& Menu() const { return menu_; }
    Handler& Events() { return handler_; }

    void Show();
    void Hide();
    bool Visible() const { return visible_; }
    // The outer size (caption and menu included).
    const Rect& Outer() const { return outer_; }
    void SetOuter(Rect outer) { outer_ = outer; }

    // Places the icon tiles (the log lists them, in this order, while the window is visible).
    void SetIcons(std::vector<IconTile> icons);
    const std::vector<IconTile>& Icons() const { return icons_; }
    void SetStatusPanes(std::vector<StatusPane> panes);
    const std::vector<StatusPane>& StatusPanes() const { return panes_; }
    void SetHorizontalScroll(int range, int page);
    int HorizontalRange() const { return scrollRange_; }

    // Asks the handler whether the window may close, and closes it when it may.
    void RequestClose();
    // Closes it without asking.
    void Close() { closed_ = true; }
    bool Closed() const { return closed_; }

    // The back end's view of the window (desktop widgets), owned by the back end.
    void* backEndData = nullptr;

private:
    void LogIcons() const;
    void LogStatus() const;

    std::string caption_;
    const MenuResource& menu_;
    Rect outer_;
    Handler& handler_;
    bool visible_ = false;
    bool shownOnce_ = false;
    bool closed_ = false;
    std::vector<IconTile> icons_;
    std::vector<StatusPane> panes_;
    int scrollRange_ = 0;
    int scrollPage_ = 0;
};

// The place of a main window on the screen: an eighth of the screen's width from the left and
// right, a sixth of its height from the top and bottom.
Rect DefaultMainWindowRect();

}  // namespace win
