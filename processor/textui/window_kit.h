// The small window kit the screens are built from: framed windows with a title centred in the
// top border, the raised look (top and left edges light, bottom and right edges dark, the
// bottom-left corner light), an optional shadow, an optional close box ("[■]" two columns
// right of the top-left corner, a mouse hot spot), push buttons with hot keys, and colour sets
// with a monochrome mapping.
//
// A window is given by its interior; the frame lies one cell outside it, the shadow (two
// columns to the right, one row below, attributes only) outside the frame. A window must fit
// with its frame in columns 1 to 80 and rows 2 to 24; one that does not reports kit error
// kKitErrorOffScreen. Nothing here allocates, so boxes can be drawn from a signal handler.
//
// Decisions of this kit: the display counts as monochrome when NO_COLOR is set (not empty);
// buttons are 8 columns wide with the label centred and its hot key highlighted; Tab, Right
// and Down move the focus to the next button, Shift+Tab, Left and Up to the previous one;
// Enter chooses the focused button (the default one at first); a hot key chooses its button
// with or without Alt and in either case; a click on a button chooses it.
#pragma once

#include <cstdint>
#include <string_view>

#include "processor/textui/screen_model.h"

namespace textui {

// Error numbers of the kit.
enum KitError : int {
    kKitOk = 0,
    kKitErrorOffScreen = 1,      // the window and its frame do not fit the screen
    kKitErrorTooManyButtons = 2,
    kKitErrorOutsideWindow = 3,  // a button or text placed outside the window
};

// The attributes of one look, by role.
struct Palette {
    uint8_t body;                 // the interior and its text
    uint8_t frameLight;           // top and left edges, the bottom-left corner
    uint8_t frameDark;            // bottom and right edges
    uint8_t title;
    uint8_t closeMark;            // the small square of the close box
    uint8_t button;
    uint8_t buttonHotKey;
    uint8_t focusedButton;
    uint8_t focusedButtonHotKey;
};

// A colour set: its colours and what they become on a monochrome display.
struct ColourSet {
    Palette colour;
    Palette monochrome;
};

extern const ColourSet kBoxColours;  // message boxes and dialogs: black on light grey
extern const ColourSet kRedColours;  // the percentage window

bool MonochromeDisplay();
const Palette& PaletteFor(const ColourSet& colours);

// Commands a dialog reports.
enum Command : int {
    kCmdNone = 0,
    kCmdYes = 201,  // also "O&k"
    kCmdNo = 202,
    kCmdCancel = 203,
    kCmdQuit = 1000,      // Esc
    kCmdError = 1001,     // the kit failed
    kCmdCloseBox = 1002,  // a click on the close box
};

enum WindowOption : unsigned {
    kOptShadow = 1,
    kOptCloseBox = 2,
    kOptSaveUnder = 4,  // a modal window: it has the focus while drawn, and Erase() puts back
                        // what it covered and the focus it took
};

class Window {
public:
    // `interior`: columns and rows inside the frame. The title is host text, shown as given
    // (host_text.h).
    Window(const Rect& interior, const Palette& palette, std::string_view title, unsigned options);

    // 0 when the window can be drawn, else a kit error number.
    int Error() const { return error_; }
    const Rect& Interior() const { return interior_; }
    Rect Outer() const;
    const Palette& Colours() const { return palette_; }

    // Saves the screen under the window and takes the focus (kOptSaveUnder), draws frame,
    // title, close box and shadow, and fills the interior with blanks.
    void Draw();
    // Puts back the screen the window covered and the focus before it (kOptSaveUnder).
    void Erase();

    // Writes code page 437 `text` at a position inside the window (1-based, relative to the
    // interior), clipped to the interior.
    void WriteAt(int row, int column, std::string_view text, uint8_t attribute);
    // Writes `text` centred on an interior row (from column 1 when it is as wide as the window).
    void WriteCentred(int row, std::string_view text, uint8_t attribute);

    bool OnCloseBox(int column, int row) const;

protected:
    void SetError(int error) { error_ = error; }
    bool Drawn() const { return drawn_; }

private:
    Rect interior_;
    Palette palette_;
    char title_[kScreenColumns];
    int titleLength_ = 0;
    unsigned options_;
    int error_ = kKitOk;
    bool saved_ = false;
    bool drawn_ = false;
    Cell under_[kScreenRows][kScreenColumns];
    Rect focusUnder_;
};

// A window with push buttons, processed modally.
class DialogWindow : public Window {
public:
    // Called with the kit's error text when a control cannot be placed; the dialog goes on.
    // Without a handler such an error is the dialog's Error() and Process() reports kCmdError.
    using ErrorHandler = void (*)(std::string_view text);

    DialogWindow(const Rect& interior, const Palette& palette, std::string_view title,
                 unsigned options, ErrorHandler onError = nullptr);

    // A button 8 columns wide at an interior position; `label` marks its hot key with '&'.
    // The first button added is the default one unless a later one says it is.
    void AddButton(std::string_view label, int command, int row, int column, bool isDefault = false);
    // Host text (host_text.h) at an interior position in the body attribute; written at
    // once, so after Draw().
    void AddText(int row, int column, std::string_view text);

    // Draws the window and its buttons (buttons added later are drawn as they come).
    void Draw();
    // Reads keys until one gives a command: a button's command, kCmdQuit (Esc), kCmdCloseBox
    // (a click on the close box) or kCmdError. Returns it (the last command).
    int Process();
    int LastCommand() const { return lastCommand_; }

private:
    static constexpr int kButtonWidth = 8;
    struct Button {
        char label[kButtonWidth];  // without the '&'
        int labelLength;
        int hotKeyIndex;           // the position of the hot key in label, -1 without one
        int command;
        int row;
        int column;
    };
    static constexpr int kMaxButtons = 4;

    void DrawButton(int index);
    void Focus(int index);
    void ReportError(int error, std::string_view text);
    int ButtonAt(int column, int row) const;
    int ButtonForHotKey(char key) const;

    ErrorHandler onError_;
    Button buttons_[kMaxButtons];
    int buttonCount_ = 0;
    int focused_ = 0;
    int lastCommand_ = kCmdNone;
};

// ---- The processor's window constructors ------------------------------------------------

// A framed window in `attribute` with the raised-look edges in its own colours (light edges
// bright white on its background, dark edges black on it) and, on request, a shadow; the full
// screen becomes the text window. The caller draws it. A window that cannot be created shows
// "Failed to initialize Raw Window." and ends the run with exit code 1 (ExitWithCode).
Window CreateRawWindow(const Rect& interior, uint8_t attribute, bool shadow, const ColourSet& colours);

// A framed dialog with the raised-look edges, a shadow, the title centred in the top border
// and the close box when `withCloseBox`; control errors are shown with ShowErrorBox (" Error! ")
// and the dialog goes on. One that cannot be created shows "Init error: " + the error number
// and ends the run with exit code 1 (ExitWithCode). The caller adds its controls and draws it.
DialogWindow CreateDialogWindow(const Rect& interior, const ColourSet& colours, std::string_view title,
                                bool withCloseBox);

}  // namespace textui
