// The desktop back end on FLTK 1.3: real windows for the main window (menu, icon tiles in a
// horizontally scrolled area, status bar), dialogs laid out from their resource tables, message
// boxes, file dialogs and an HTML help window. Every user action goes through the dialog's and
// the main window's own rules, so the UI log is the same as with the headless back end.
//
// Host decisions: dialogs are laid out top to bottom in the order of their tables (buttons in
// rows at the end); a started program's end wakes the message loop through a self-pipe written
// by the SIGCHLD handler, so waiting never spins. With VARNO_UI_SNAPSHOT_DIR set, each window
// is saved as a PPM picture there once it has been drawn (for tests and bug reports).
// Our own headers come first: the X headers define macros (Status, Bool, ...) that would
// rewrite their names.
#include "platform/dos/dos.h"
#include "platform/win/back_end.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_look.h"
#include "platform/win/main_window.h"
#include "platform/win/program.h"
#include "platform/win/script_player.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Help_Dialog.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>


namespace win {

namespace {

constexpr int kColumnWidth = 420;
constexpr int kMargin = 10;
constexpr int kRowHeight = 26;
constexpr int kButtonWidth = 110;
constexpr int kStatusHeight = 23;
constexpr int kMenuHeight = 25;

// Read end first, write end second. They live at namespace scope because a signal handler is given
// no object to find them through.
int childSignalPipe[2] = {-1, -1};

// Does nothing but write, which is allowed inside a signal handler. The byte's value carries no
// meaning; if the pipe is full the byte is lost, but those already in it still wake the loop.
void OnChildSignal(int) {
    char byte = 0;
    ssize_t ignored = write(childSignalPipe[1], &byte, 1);
    (void)ignored;
}

// Empties the pipe, because one unread byte would keep it readable and make every later Fl::wait
// return at once. The loop relies on the read end being non-blocking: read then fails on an empty
// pipe instead of hanging.
void DrainChildSignals(FL_SOCKET fd, void*) {
    char buffer[64];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}

// "&File" -> "&File" (FLTK marks access keys the same way); "/" would start a submenu.
std::string MenuLabel(std::string_view text) {
    std::string label;
    for (char c : text) {
        if (c == '/') label += "\\/";
        else label.push_back(c);
    }
    return label;
}

// Saves the window's picture as NNN-NAME.ppm in VARNO_UI_SNAPSHOT_DIR.
void SaveSnapshot(Fl_Window* window, const std::string& name) {
    const char* directory = std::getenv("VARNO_UI_SNAPSHOT_DIR");
    // Without a directory in the environment, or for a window that is not shown, no picture is
    // taken and no number used up.
    if (!directory || !*directory || !window->shown()) return;
    // One count for all windows, so the file names sort in the order the pictures were taken:
    // 001-window.ppm, then 002-box.ppm.
    static int counter = 0;
    // A window is pictured once the server has mapped it and it has been drawn.
    window->wait_for_expose();
    Fl::flush();
    // fl_read_image reads from the current drawing target, so this window has to be made current
    // first.
    window->make_current();
    int w = window->w(), h = window->h();
    // With no buffer passed in, FLTK allocates one with new[], which the unique_ptr frees. It
    // holds three bytes per pixel, red, green, blue, row by row from the top: the layout of a P6
    // picture, so it is written out unchanged.
    std::unique_ptr<uchar[]> pixels(fl_read_image(nullptr, 0, 0, w, h));
    if (!pixels) return;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d-", ++counter);
    std::string path = std::string(directory) + "/" + prefix + name + ".ppm";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", w, h);
        std::fwrite(pixels.get(), 1, static_cast<size_t>(w) * h * 3, out);
        std::fclose(out);
    }
}

// Waits until everything asked to be drawn has been drawn.
void DrawNow() {
    // Fl::check handles what is waiting and does not block. Handling one batch of window events
    // can bring on another, hence several rounds; the fixed number keeps this from looping for as
    // long as events arrive.
    for (int i = 0; i < 5; ++i) Fl::check();
    Fl::flush();
}

// ---- Dialogs ------------------------------------------------------------------------------

class DialogWindow : public Fl_Double_Window {
public:
    DialogWindow(int w, int h, const char* title) : Fl_Double_Window(w, h, title) {}
    // Run on Escape. While it is empty, Escape is swallowed without effect.
    std::function<void()> onClose;

    int handle(int event) override {
        // Escape closes as Cancel (FLTK would hide the window).
        if (event == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
            if (onClose) onClose();
            return 1;
        }
        return Fl_Double_Window::handle(event);
    }
};

// The widgets of one dialog, kept in step with the dialog's control state.
class DialogView {
public:
    // Lays out in one pass: the other controls fill the columns, the buttons flow in rows below
    // the deepest column, and only then is the window's size known. Sync comes last because it
    // needs every widget bound.
    DialogView(Dialog& dialog, const Rect& parent) : dialog_(dialog) {
        std::vector<const ControlState*> buttons;
        for (const ControlState& control : dialog.Controls()) {
            if (control.resource->kind == ControlKind::kButton) buttons.push_back(&control);
        }
        window_ = std::make_unique<DialogWindow>(kColumnWidth, 100, nullptr);
        window_->copy_label(std::string(dialog.Resource().caption).c_str());
        window_->begin();
        // Controls fill a column down to the column height, then the next column.
        int columnHeight = std::max(300, std::min(560, Fl::h() - 160));
        int column = 0, y = kMargin, bottom = 0;
        for (const ControlState& control : dialog.Controls()) {
            if (control.resource->kind == ControlKind::kButton) continue;
            // An edit field never opens a new column, so it stays below the control listed before
            // it, such as its caption. A column can therefore run past the column height, which is
            // why `bottom` is tracked separately.
            if (y > columnHeight && control.resource->kind != ControlKind::kEdit &&
                control.resource->kind != ControlKind::kMultiLineEdit) {
                ++column;
                y = kMargin;
            }
            y = AddControl(control, column * kColumnWidth, y);
            bottom = std::max(bottom, y);
        }
        int dialogWidth = (column + 1) * kColumnWidth;
        y = bottom + 4;
        int x = kMargin;
        for (const ControlState* button : buttons) {
            // In a dialog one column wide the limit is 420 - 10 = 410. Buttons start at 10, 126
            // and 242; a fourth at 358 would end at 468, so it begins the next row.
            if (x + kButtonWidth > dialogWidth - kMargin) {
                x = kMargin;
                y += kRowHeight + 4;
            }
            auto* widget = new Fl_Button(x, y, kButtonWidth, kRowHeight);
            Bind(widget, *button);
            x += kButtonWidth + 6;
        }
        y += kRowHeight + kMargin;
        window_->end();
        // An FLTK window has no resizable child unless given one, so growing it to its final size
        // leaves the widgets where they were placed.
        window_->size(dialogWidth, y);
        // The dialog decides its own place from its size, the parent's rectangle and the screen;
        // only the position of the answer is used.
        Rect place = dialog.Placement({0, 0, dialogWidth, y}, parent, Fl::w(), Fl::h());
        window_->position(place.x, place.y);
        window_->set_modal();
        // Escape and the window's close button both only end the dialog in the model. The window
        // stays until the loop in RunDialog sees that the dialog has ended and hides it.
        window_->onClose = [this] { dialog_.EndDialog(kIdCancel); };
        window_->callback([](Fl_Widget*, void* self) { static_cast<DialogView*>(self)->dialog_.EndDialog(kIdCancel); }, this);
        Sync();
    }

    Fl_Window* Window() { return window_.get(); }

    // Puts the dialog's state into the widgets.
    void Sync() {
        for (Bound& bound : bound_) {
            const ControlState* control = Find(bound.id);
            if (!control) continue;
            if (control->enabled) bound.widget->activate();
            else bound.widget->deactivate();
            switch (control->resource->kind) {
                case ControlKind::kEdit:
                case ControlKind::kMultiLineEdit: {
                    auto* input = static_cast<Fl_Input_*>(bound.widget);
                    // Setting the text moves the cursor to its end. As Sync runs after each
                    // keystroke, an unconditional set would throw the cursor out of the middle of
                    // a text being edited.
                    if (control->text != input->value()) input->value(control->text.c_str());
                    break;
                }
                case ControlKind::kCheckBox:
                case ControlKind::kRadioButton:
                    static_cast<Fl_Button*>(bound.widget)->value(control->checked ? 1 : 0);
                    break;
                case ControlKind::kComboBox: {
                    auto* choice = static_cast<Fl_Choice*>(bound.widget);
                    // FLTK counts the entry that terminates a menu, so a list of three items
                    // reports 4.
                    if (choice->size() - 1 != static_cast<int>(control->items.size())) {
                        choice->clear();
                        for (const std::string& item : control->items) choice->add(MenuLabel(item).c_str());
                    }
                    choice->value(control->selection);
                    break;
                }
                case ControlKind::kListBox: {
                    auto* list = static_cast<Fl_Hold_Browser*>(bound.widget);
                    if (list->size() != static_cast<int>(control->items.size())) {
                        list->clear();
                        for (const std::string& item : control->items) list->add(item.c_str());
                    }
                    list->value(control->selection + 1);
                    break;
                }
                case ControlKind::kStatic:
                    // The null test must come first: a std::string cannot be compared with a null
                    // pointer.
                    if (bound.widget->label() == nullptr || control->text != bound.widget->label())
                        bound.widget->copy_label(control->text.c_str());
                    break;
                default: break;
            }
        }
        window_->redraw();
    }

private:
    // Ties a widget to its control by number, and Find looks the state up afresh each time. The
    // widget belongs to the window, which deletes it with its other children.
    struct Bound {
        int id;
        Fl_Widget* widget;
    };

    const ControlState* Find(int id) const {
        for (const ControlState& control : dialog_.Controls()) {
            if (control.resource->id == id) return &control;
        }
        return nullptr;
    }

    // Creates the widget at `y` and returns where the next control starts. The return at the end
    // allows for one row and a gap of 4, so a taller kind first adds its extra height: a
    // multi-line edit is 104 high, 78 is added here and 30 there, 108 in all.
    int AddControl(const ControlState& control, int left, int y) {
        const ControlResource& resource = *control.resource;
        int w = kColumnWidth - 2 * kMargin;
        int x = left + kMargin;
        Fl_Widget* widget = nullptr;
        switch (resource.kind) {
            case ControlKind::kStatic: {
                // fl_measure works with the current font, so it is set first. `textWidth` goes in
                // as the width to wrap at and comes back as the width used.
                fl_font(FL_HELVETICA, 14);
                int textWidth = w, textHeight = 0;
                fl_measure(control.text.empty() ? " " : control.text.c_str(), textWidth, textHeight);
                int h = std::max(20, textHeight + 4);
                auto* box = new Fl_Box(x, y, w, h);
                box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
                box->copy_label(control.text.c_str());
                // Texts with this number are not bound: they keep the wording they were built
                // with, and Sync neither changes nor disables them.
                if (resource.id == kStaticId) return y + h + 2;
                widget = box;
                // This is negative for a short text: with h = 20 it takes off 6, and the return
                // adds 30, so the next control starts 24 below.
                y += h - kRowHeight;
                break;
            }
            case ControlKind::kEdit:
                // Both classes derive from Fl_Input_, which the casts in Sync, Bind and Act rely
                // on.
                widget = (resource.style & kPassword) ? new Fl_Secret_Input(x, y, w, kRowHeight)
                                                      : new Fl_Input(x, y, w, kRowHeight);
                break;
            case ControlKind::kMultiLineEdit:
                widget = new Fl_Multiline_Input(x, y, w, kRowHeight * 4);
                y += kRowHeight * 3;
                break;
            case ControlKind::kCheckBox: widget = new Fl_Check_Button(x, y, w, kRowHeight); break;
            case ControlKind::kRadioButton: widget = new Fl_Round_Button(x, y, w, kRowHeight); break;
            case ControlKind::kComboBox: widget = new Fl_Choice(x, y, w, kRowHeight); break;
            case ControlKind::kListBox:
                widget = new Fl_Hold_Browser(x, y, w, kRowHeight * 5);
                y += kRowHeight * 4;
                break;
            case ControlKind::kPicture: {
                auto* box = new Fl_Box(FL_DOWN_BOX, x, y, 120, kRowHeight * 2, nullptr);
                box->color(fl_rgb_color(160, 20, 20));
                widget = box;
                y += kRowHeight;
                break;
            }
            // The constructor keeps buttons out of this method and places them itself once the
            // columns are done.
            case ControlKind::kButton: break;
        }
        if (widget) Bind(widget, control);
        return y + kRowHeight + 4;
    }

    // Connects a placed widget to its control: label, input limit, entry for Sync and callback. A
    // control that misses this step is neither updated nor heard.
    void Bind(Fl_Widget* widget, const ControlState& control) {
        const ControlResource& resource = *control.resource;
        if (resource.kind == ControlKind::kButton || resource.kind == ControlKind::kCheckBox ||
            resource.kind == ControlKind::kRadioButton) {
            widget->copy_label(std::string(resource.text).c_str());
        }
        if (resource.kind == ControlKind::kEdit || resource.kind == ControlKind::kMultiLineEdit) {
            // The field accepts 64 more than the control's limit, so a text over the limit still
            // reaches the dialog: a limit of 8 lets 72 in. Without a limit it is 32767.
            static_cast<Fl_Input_*>(widget)->maximum_size(resource.limit > 0 ? resource.limit + 64 : 32767);
            // Reports each change as it is typed, so the dialog's text is current before a button
            // is clicked.
            widget->when(FL_WHEN_CHANGED);
        }
        bound_.push_back({resource.id, widget});
        callbacks_.push_back({this, resource.id});
        // FLTK keeps this address for the widget's lifetime. It stays valid because adding to the
        // end of a deque does not move its elements, as a vector would.
        widget->callback(&DialogView::OnWidget, &callbacks_.back());
    }

    struct Callback {
        DialogView* view;
        int id;
    };

    static void OnWidget(Fl_Widget* widget, void* data) {
        auto* callback = static_cast<Callback*>(data);
        callback->view->Act(widget, callback->id);
    }

    // Passes a user's action to the dialog, which applies its own rules, and then copies the
    // resulting state back. A widget that has already changed itself, such as a check box, is
    // thereby set to what the dialog holds.
    void Act(Fl_Widget* widget, int id) {
        const ControlState* control = Find(id);
        if (!control) return;
        switch (control->resource->kind) {
            case ControlKind::kEdit:
            case ControlKind::kMultiLineEdit:
                dialog_.UserSetText(id, static_cast<Fl_Input_*>(widget)->value());
                break;
            case ControlKind::kComboBox: {
                int index = static_cast<Fl_Choice*>(widget)->value();
                // The index is -1 when nothing is chosen. The dialog is given the item's text, not
                // its position.
                if (index >= 0 && index < static_cast<int>(control->items.size()))
                    dialog_.UserSelect(id, control->items[static_cast<size_t>(index)]);
                break;
            }
            case ControlKind::kListBox: {
                int index = static_cast<Fl_Hold_Browser*>(widget)->value() - 1;
                if (index >= 0 && index < static_cast<int>(control->items.size()))
                    dialog_.UserSelect(id, control->items[static_cast<size_t>(index)]);
                break;
            }
            default: dialog_.UserClick(id); break;
        }
        // A click may have ended the dialog; its widgets are then left as they are.
        if (!dialog_.Ended()) Sync();
    }

    Dialog& dialog_;
    // Owns all the widgets, so the pointers in `bound_` are good only as long as this window
    // exists.
    std::unique_ptr<DialogWindow> window_;
    std::vector<Bound> bound_;
    std::deque<Callback> callbacks_;
};

// ---- Message boxes --------------------------------------------------------------------------

std::vector<std::pair<int, const char*>> BoxButtonsOf(BoxButtons buttons) {
    // The order here is the order on screen, from left to right. The labels are literals, so the
    // pointers outlive the returned vector.
    switch (buttons) {
        case BoxButtons::kOk: return {{kIdOk, "OK"}};
        case BoxButtons::kOkCancel: return {{kIdOk, "OK"}, {kIdCancel, "Cancel"}};
        case BoxButtons::kYesNo: return {{kIdYes, "&Yes"}, {kIdNo, "&No"}};
        case BoxButtons::kYesNoCancel: return {{kIdYes, "&Yes"}, {kIdNo, "&No"}, {kIdCancel, "Cancel"}};
        case BoxButtons::kRetryCancel: return {{kIdRetry, "&Retry"}, {kIdCancel, "Cancel"}};
        case BoxButtons::kAbortRetryIgnore: return {{kIdAbort, "&Abort"}, {kIdRetry, "&Retry"}, {kIdIgnore, "&Ignore"}};
    }
    return {{kIdOk, "OK"}};
}

const char* IconSymbol(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::kQuestion: return "?";
        case BoxIcon::kExclamation: return "!";
        case BoxIcon::kInformation: return "i";
        case BoxIcon::kStop: return "X";
        // MessageBox then draws no symbol, but the text still starts at 70.
        case BoxIcon::kNone: return nullptr;
    }
    return nullptr;
}

// ---- Main window ----------------------------------------------------------------------------

class DesktopBackEnd;

// One icon of the main window, 150 by 50. It keeps its own copy of the title, which is also how a
// click names the icon to the window's events.
class IconTileWidget : public Fl_Box {
public:
    IconTileWidget(int x, int y, const std::string& title, DesktopBackEnd& backEnd, MainWindow& window)
        : Fl_Box(x, y, 150, 50), title_(title), backEnd_(backEnd), window_(window) {}
    void draw() override;
    int handle(int event) override;

private:
    std::string title_;
    DesktopBackEnd& backEnd_;
    MainWindow& window_;
};

// Reads the panes from the model at each draw and stores none of them, so a changed status needs
// only a redraw.
class StatusBar : public Fl_Widget {
public:
    StatusBar(int x, int y, int w, MainWindow& window) : Fl_Widget(x, y, w, kStatusHeight), window_(window) {}
    void draw() override {
        fl_draw_box(FL_UP_BOX, x(), y(), w(), h(), FL_BACKGROUND_COLOR);
        int paneX = x();
        fl_font(FL_HELVETICA, 12);
        for (const StatusPane& pane : window_.StatusPanes()) {
            fl_draw_box(FL_THIN_DOWN_BOX, paneX, y() + 1, pane.width, 22 - 1, FL_BACKGROUND_COLOR);
            fl_color(FL_FOREGROUND_COLOR);
            // fl_draw takes the baseline, so the font's height less its descent is added to the
            // wanted top edge, 3 below the bar's.
            fl_draw(pane.text.c_str(), paneX + 5, y() + 3 + fl_height() - fl_descent());
            paneX += pane.width;
        }
    }

private:
    MainWindow& window_;
};

// The FLTK window for one MainWindow. The model points to it through `backEndData`; the menu, area
// and status bar are its children and are deleted with it.
class MainWindowView : public Fl_Double_Window {
public:
    MainWindowView(MainWindow& model, DesktopBackEnd& backEnd);
    void resize(int x, int y, int w, int h) override;
    void RebuildIcons();

    MainWindow& model;
    DesktopBackEnd& backEnd;
    Fl_Menu_Bar* menu = nullptr;
    Fl_Scroll* area = nullptr;
    StatusBar* status = nullptr;
};

// The look of BWCC.DLL over the back end's own: the gtk+ scheme and FLTK's colours and size.
void ApplyDialogLook(const DialogLook& look) {
    static std::string scheme;
    scheme = look.scheme.value_or("gtk+");
    Fl::scheme(scheme.c_str());
    if (look.background) Fl::background(look.background->red, look.background->green, look.background->blue);
    if (look.foreground) Fl::foreground(look.foreground->red, look.foreground->green, look.foreground->blue);
    // Widgets take this size when they are created, so a change reaches only those made
    // afterwards. The back end's constructor applies the look before it builds any.
    if (look.fontSize) FL_NORMAL_SIZE = static_cast<Fl_Fontsize>(*look.fontSize);
}

class DesktopBackEnd : public BackEnd {
public:
    DesktopBackEnd() {
        // Close-on-exec keeps started programs from inheriting the pipe. Non-blocking keeps the
        // signal handler from hanging on a full pipe and lets the drain loop finish.
        if (pipe2(childSignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
            struct sigaction action {};
            action.sa_handler = OnChildSignal;
            // Interrupted system calls that can be restarted are, and a child that merely stops
            // sends no signal; only its end does.
            action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
            sigaction(SIGCHLD, &action, nullptr);
            // Watching the read end makes Fl::wait return when a child ends, even if no window
            // event arrives.
            Fl::add_fd(childSignalPipe[0], FL_READ, DrainChildSignals);
        }
        ApplyDialogLook(LoadDialogLook());
    }

    // Runs until the dialog itself says it has ended. With a user, FLTK callbacks change the
    // dialog; with a script, the player changes it directly and the widgets follow.
    int RunDialog(Dialog& dialog) override {
        DialogView view(dialog, ParentRect());
        view.Window()->show();
        DrawNow();
        SaveSnapshot(view.Window(), std::string(dialog.Name()));
        while (!dialog.Ended()) {
            if (!player_.HasScript()) {
                Fl::wait();
                continue;
            }
            // A script that cannot take a step cancels the dialog, so the loop cannot run on
            // without progress.
            if (!player_.StepDialog(dialog)) dialog.EndDialog(kIdCancel);
            // The player acts on the dialog and not on the widgets, so its changes have to be
            // copied over before drawing.
            if (!dialog.Ended()) view.Sync();
            DrawNow();
        }
        view.Window()->hide();
        return dialog.Result();
    }

    void ShowModeless(Dialog& dialog, bool show) override {
        if (show) {
            // One such dialog is held at a time: showing another replaces it. The view keeps a
            // reference, so the dialog has to outlive it or be removed first.
            modeless_ = std::make_unique<DialogView>(dialog, ParentRect());
            modeless_->Window()->show();
            DrawNow();
        } else {
            modeless_.reset();
        }
    }

    int MessageBox(std::string_view caption, std::string_view text, BoxIcon icon, BoxButtons buttons) override {
        std::string shown;
        for (char c : text) shown.push_back(c == '\r' ? '\n' : c);
        fl_font(FL_HELVETICA, 14);
        int textWidth = 420, textHeight = 0;
        fl_measure(shown.c_str(), textWidth, textHeight);
        int width = std::max(300, textWidth + 110);
        int height = textHeight + 90;
        DialogWindow window(width, height, nullptr);
        window.copy_label(std::string(caption).c_str());
        // 0 stands for "not answered yet" and keeps the loop below running; a button, Escape or
        // the close button puts a button's number here.
        int answer = 0;
        std::vector<std::pair<int, const char*>> choices = BoxButtonsOf(buttons);
        window.begin();
        if (const char* symbol = IconSymbol(icon)) {
            auto* box = new Fl_Box(FL_OVAL_BOX, 15, 15, 40, 40, symbol);
            box->labelsize(24);
            box->labelfont(FL_HELVETICA_BOLD);
            box->color(icon == BoxIcon::kStop ? FL_RED : icon == BoxIcon::kExclamation ? FL_YELLOW : FL_CYAN);
        }
        auto* message = new Fl_Box(70, 15, width - 80, textHeight + 10);
        message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
        message->copy_label(shown.c_str());
        // Sets the row against the right edge: three buttons in a box 400 wide start at 120, 210
        // and 300, and the last ends at 380.
        int x = width - static_cast<int>(choices.size()) * 90 - 10;
        // A deque, because each button keeps the address of its entry while more are added.
        std::deque<std::pair<int*, int>> targets;
        for (const auto& [id, label] : choices) {
            auto* button = new Fl_Button(x, height - 40, 80, kRowHeight, label);
            targets.push_back({&answer, id});
            button->callback([](Fl_Widget*, void* data) {
                auto* target = static_cast<std::pair<int*, int>*>(data);
                *target->first = target->second;
            }, &targets.back());
            x += 90;
        }
        window.end();
        int cancel = NeutralCancel(choices);
        window.onClose = [&answer, cancel] { answer = cancel; };
        window.callback([](Fl_Widget*, void* data) { static_cast<DialogWindow*>(data)->onClose(); }, &window);
        window.set_modal();
        Rect parent = ParentRect();
        window.position(parent.x + (parent.width - width) / 2, parent.y + (parent.height - height) / 2);
        window.show();
        DrawNow();
        SaveSnapshot(&window, "box");
        // With a script the box is still shown and pictured, but the answer comes from the player,
        // or is the neutral one if the player has none.
        if (player_.HasScript()) answer = player_.AnswerBox(buttons).value_or(NeutralAnswer(buttons));
        while (answer == 0) Fl::wait();
        window.hide();
        return answer;
    }

    std::optional<std::string> ChooseFile(std::string_view caption, std::string_view mask) override {
        // The player's answer has two levels: no answer at all, and an answer that no file was
        // chosen. Both come back as no file.
        if (player_.HasScript()) return player_.AnswerFileDialog().value_or(std::nullopt);
        std::string text(mask);
        size_t split = text.find_last_of("\\:");
        // "C:\DATA\*.TXT" splits into "C:\DATA\" and "*.TXT", and "A:*.*" into "A:" and "*.*". The
        // separator stays with the directory, so a root or a bare drive keeps its meaning.
        std::string directory = split == std::string::npos ? "." : text.substr(0, split + 1);
        std::string pattern = split == std::string::npos ? text : text.substr(split + 1);
        std::string hostDirectory;
        if (dos::HostPath(directory, dos::Purpose::kRead, &hostDirectory) != dos::kOk) hostDirectory = ".";
        // On the host "*.*" would match only names containing a dot, so it becomes "*".
        Fl_File_Chooser chooser(hostDirectory.c_str(), pattern == "*.*" ? "*" : pattern.c_str(), Fl_File_Chooser::SINGLE,
                                std::string(caption).c_str());
        chooser.show();
        while (chooser.shown()) Fl::wait();
        if (!chooser.value()) return std::nullopt;
        std::string chosen = dos::DosPathOf(chooser.value());
        // A chosen file for which no DOS path comes back counts as no choice.
        if (chosen.empty()) return std::nullopt;
        return chosen;
    }

    void ShowHelp(const std::string& hostPath, std::string_view keyword) override {
        // Created on first use and kept, so later calls reuse the same window.
        if (!help_) help_ = std::make_unique<Fl_Help_Dialog>();
        if (hostPath.empty()) return;
        help_->load(hostPath.c_str());
        // The page must be loaded first, since the anchor is looked up in it.
        help_->topline(HelpAnchor(keyword).c_str());
        help_->show();
    }

    void RunMessageLoop(MainWindow& window) override {
        while (!window.Closed()) {
            if (player_.HasScript()) {
                DrawNow();
                if (!player_.StepMainLoop(window)) window.Close();
            } else {
                Fl::wait();
            }
            // Runs what the widgets posted, now that FLTK has returned from their event handling.
            // The window is tested before each action because the one before may have closed it.
            while (!pending_.empty() && !window.Closed()) {
                std::function<void()> action = std::move(pending_.front());
                // Removed before it runs, so an action that posts another finds the queue in
                // order.
                pending_.pop_front();
                action();
            }
        }
        // The window is closed for good: its widgets go with it.
        delete static_cast<MainWindowView*>(window.backEndData);
        // Both pointers to the deleted view are cleared: a later WindowChanged would build a new
        // one, and ParentRect falls back to the screen.
        window.backEndData = nullptr;
        main_ = nullptr;
    }

    // Brings the view in line with the model, creating it on the first call. Showing and hiding
    // happen only when the two differ, so a picture is saved once for each time the window
    // appears.
    void WindowChanged(MainWindow& window) override {
        auto* view = static_cast<MainWindowView*>(window.backEndData);
        if (!view) {
            view = new MainWindowView(window, *this);
            window.backEndData = view;
            main_ = view;
        }
        view->RebuildIcons();
        view->status->redraw();
        if (window.Visible() && !view->shown()) {
            view->show();
            DrawNow();
            SaveSnapshot(view, "window");
        } else if (!window.Visible() && view->shown()) {
            view->hide();
            DrawNow();
        }
    }

    // Returns after any event, including the end of a child through the pipe, so the caller has to
    // look at the program again. Posted actions are not run here; they wait for RunMessageLoop.
    void WaitForEvent(StartedProgram&) override { Fl::wait(); }

    ScreenSize Screen() override { return {Fl::w(), Fl::h()}; }
    bool IsDesktop() const override { return true; }

    // Runs `action` from the main loop (never inside a widget's own event handling).
    void Post(std::function<void()> action) { pending_.push_back(std::move(action)); }

private:
    // The answer for Escape or the close button: the first of Cancel, No and Ignore that the box
    // offers. Yes/No gives No, Abort/Retry/Ignore gives Ignore, and a box with OK alone gives OK.
    static int NeutralCancel(const std::vector<std::pair<int, const char*>>& choices) {
        for (int preferred : {kIdCancel, kIdNo, kIdIgnore}) {
            for (const auto& choice : choices) {
                if (choice.first == preferred) return preferred;
            }
        }
        return kIdOk;
    }

    // What a new window is placed against: the modal window on top, else the visible main window,
    // else the whole screen. A window becomes FLTK's modal one only when shown, so one being built
    // still finds its parent here.
    Rect ParentRect() const {
        if (Fl_Window* modal = Fl::modal()) return {modal->x(), modal->y(), modal->w(), modal->h()};
        if (main_ && main_->shown()) return {main_->x(), main_->y(), main_->w(), main_->h()};
        return {0, 0, Fl::w(), Fl::h()};
    }

    ScriptPlayer player_;
    std::deque<std::function<void()>> pending_;
    std::unique_ptr<Fl_Help_Dialog> help_;
    std::unique_ptr<DialogView> modeless_;
    // Not owned here: the view is held by the window's `backEndData` and deleted at the end of
    // RunMessageLoop.
    MainWindowView* main_ = nullptr;
};

void IconTileWidget::draw() {
    // Cuts a long title off at the tile's edge instead of letting it run into the next one. It
    // must be paired with the pop at the end.
    fl_push_clip(x(), y(), w(), h());
    fl_color(FL_BACKGROUND_COLOR);
    fl_rectf(x(), y(), w(), h());
    // The program picture: a small archive box at (20, 9).
    fl_draw_box(FL_UP_BOX, x() + 20, y() + 9, 32, 32, fl_rgb_color(200, 170, 60));
    fl_color(fl_rgb_color(120, 80, 20));
    // A band 4 wide down the middle of the box: 20 + 16 - 2 = 34.
    fl_rectf(x() + 34, y() + 9, 4, 32);
    fl_color(FL_FOREGROUND_COLOR);
    fl_font(FL_HELVETICA, 12);
    fl_draw(title_.c_str(), x() + 60, y() + 17 + fl_height() - fl_descent());
    fl_pop_clip();
}

int IconTileWidget::handle(int event) {
    if (event != FL_PUSH) return Fl_Box::handle(event);
    // The posted action must not refer to this tile, because RebuildIcons may delete it before the
    // action runs. Hence the copy of the title and the reference to the window.
    std::string title = title_;
    MainWindow& window = window_;
    if (Fl::event_button() == FL_RIGHT_MOUSE) {
        backEnd_.Post([&window, title] { window.Events().IconRightClicked(title); });
    } else if (Fl::event_clicks() > 0) {
        backEnd_.Post([&window, title] { window.Events().IconDoubleClicked(title); });
    }
    return 1;
}

MainWindowView::MainWindowView(MainWindow& windowModel, DesktopBackEnd& desktop)
    : Fl_Double_Window(windowModel.Outer().x, windowModel.Outer().y, windowModel.Outer().width,
                       windowModel.Outer().height),
      model(windowModel),
      backEnd(desktop) {
    copy_label(model.Caption().c_str());
    begin();
    menu = new Fl_Menu_Bar(0, 0, w(), kMenuHeight);
    for (const MenuItemResource& item : model.Menu().items) {
        // FLTK makes the popup from the part before the '/' when it first occurs, and later items
        // with the same popup join it.
        std::string path = MenuLabel(item.popup) + "/" + MenuLabel(item.text);
        int index = menu->add(path.c_str(), 0, [](Fl_Widget* widget, void* data) {
            auto* view = static_cast<MainWindowView*>(widget->window());
            // The command number travels inside the pointer value itself, so there is nothing to
            // allocate or free.
            int command = static_cast<int>(reinterpret_cast<intptr_t>(data));
            view->backEnd.Post([view, command] { view->model.Events().Command(command); });
        }, reinterpret_cast<void*>(static_cast<intptr_t>(item.command)));
        // A separator before an item is drawn under the item before it.
        if (item.separatorBefore && index > 0) {
            // The pointer is used at once and not kept, as a later add may move the menu's array.
            Fl_Menu_Item* previous = const_cast<Fl_Menu_Item*>(&menu->menu()[index - 1]);
            previous->flags |= FL_MENU_DIVIDER;
        }
    }
    area = new Fl_Scroll(0, kMenuHeight, w(), h() - kMenuHeight - kStatusHeight);
    area->type(Fl_Scroll::HORIZONTAL_ALWAYS);
    // Closes the scrolled area, so that the status bar created next becomes a child of the window
    // and does not scroll.
    area->end();
    status = new StatusBar(0, h() - kStatusHeight, w(), model);
    end();
    // Extra size goes to the icon area; the menu and the status bar keep their heights.
    resizable(area);
    // Replaces FLTK's default of hiding the window: the close button only posts a request, and the
    // model decides what follows.
    callback([](Fl_Widget* widget, void*) {
        auto* view = static_cast<MainWindowView*>(widget);
        view->backEnd.Post([view] { view->model.RequestClose(); });
    });
}

void MainWindowView::resize(int x, int y, int w, int h) {
    // Compared before the base class stores the new size. FLTK also calls this for a plain move,
    // which updates the model's rectangle but posts no Resized.
    bool sized = w != this->w() || h != this->h();
    Fl_Double_Window::resize(x, y, w, h);
    model.SetOuter({x, y, w, h});
    if (sized) backEnd.Post([this] { model.Events().Resized(); });
}

void MainWindowView::RebuildIcons() {
    // Deletes the old tiles but not the area's scroll bars. Any pointer to a tile is invalid from
    // here on.
    area->clear();
    area->begin();
    for (const IconTile& icon : model.Icons()) {
        // Icon positions count from the start of the scrolled content, widget positions from the
        // window. With the area at x = 0 and scrolled by 100, an icon at 300 is placed at 200;
        // leaving out the offset would shift the tiles at each rebuild.
        new IconTileWidget(area->x() + icon.x - area->xposition(), area->y() + icon.y - area->yposition(), icon.title,
                           backEnd, model);
    }
    area->end();
    area->redraw();
}

}  // namespace

BackEnd* MakeDesktopBackEnd() {
    // Open the display ourselves and hand it to FLTK, which would end the program when it
    // cannot open one.
    Display* display = XOpenDisplay(nullptr);
    // Nothing has been set up at this point, neither the pipe nor the SIGCHLD handler, so a
    // failure leaves no trace.
    if (!display) return nullptr;
    fl_open_display(display);
    return new DesktopBackEnd();
}

}  // namespace win
