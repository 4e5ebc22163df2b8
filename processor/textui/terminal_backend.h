// The terminal back end: the cell screen drawn on a VT/ANSI terminal, keys and mouse clicks
// read from it in raw mode.
//
// Drawing: the alternate screen with automatic margins off (nothing ever wraps or scrolls),
// code page 437 through its Unicode glyphs in UTF-8, the 16 colours of each attribute (the
// background's intensity bit as a bright background), and only the cells that changed since
// the last drawing. The terminal's size is read at each drawing, and the part of the screen it
// shows is chosen as viewport.h says (a smaller terminal shows the focused element and a notice
// on its bottom row); nothing is written past its last column or row. A new size or a resize
// signal (resize_signal.h) draws everything again, also while a key is awaited: ReadKey then
// redraws the screen it was last given. Input: keyboard without echo or line editing
// (Ctrl+C still interrupts), mouse clicks through the SGR mouse protocol. Enter, Esc, Tab,
// Shift+Tab, the arrows, characters (UTF-8 turned into code page 437), Alt+character and
// left-button presses become keys (their terminal position turned into the screen position
// shown there; a click elsewhere is skipped); anything else is skipped. An Esc alone is told from the
// start of a sequence by a pause of 50 ms. When the input ends or fails every key is Esc.
//
// Restore() puts back the terminal modes, automatic margins, the main screen, the cursor and the
// colours, using
// only write(2) and tcsetattr(3), so it may run in a signal handler; Present() and ReadKey()
// allocate nothing either.
#pragma once

#include <termios.h>

#include "processor/textui/backend.h"
#include "processor/textui/viewport.h"

namespace textui {

class TerminalBackend : public Backend {
public:
    // Takes over the terminal on `outputFd`, reading keys from `inputFd`. False when the
    // terminal modes cannot be read (the caller then runs headless).
    bool Open(int inputFd, int outputFd);

    void Present(const ScreenModel& screen, const CrtState& crt, bool everything) override;
    Key ReadKey() override;
    void DiscardWaitingKey() override;
    bool Exhausted() const override { return inputEnded_; }
    void Suspend() override;
    void Resume() override;
    void Restore() override;
    int RedrawWakeDescriptor() const override { return resizeWake_; }

private:
    void EnterScreenModes();
    Viewport CurrentViewport(const ScreenModel& screen, const CrtState& crt) const;
    void WaitForInput();
    bool ReadByte(unsigned char* byte, int timeoutMs);
    bool ParseKey(unsigned char first, Key* key);
    bool ParseCsi(Key* key);

    int in_ = -1;
    int out_ = -1;
    termios saved_{};
    bool active_ = false;
    bool inputEnded_ = false;
    int resizeWake_ = -1;
    bool shownValid_ = false;
    Viewport shownView_;
    Cell shown_[kScreenRows][kScreenColumns];  // by terminal position
    const ScreenModel* lastScreen_ = nullptr;  // what a resize while a key is awaited redraws
    const CrtState* lastCrt_ = nullptr;
    int shownCursorColumn_ = 0;
    int shownCursorRow_ = 0;
    bool shownCursorVisible_ = false;
};

}  // namespace textui
