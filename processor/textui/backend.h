// What the screens need of a back end: show the cell screen, read keys, and say whether a
// keystroke is already waiting (typed ahead), so a box can throw that one away.
#pragma once

#include "processor/textui/keys.h"
#include "processor/textui/screen_model.h"

namespace textui {

class Backend {
public:
    virtual ~Backend() = default;
    // Shows the screen; `everything` asks for a full redraw rather than the changed cells only.
    virtual void Present(const ScreenModel& screen, const CrtState& crt, bool everything) = 0;
    // Waits for and returns the next key.
    virtual Key ReadKey() = 0;
    // Reads and drops one keystroke if one is waiting; never waits.
    virtual void DiscardWaitingKey() = 0;
    // True once every further key will be Esc.
    virtual bool Exhausted() const = 0;
    // Gives the terminal back for a program that draws on it itself, and takes it again.
    virtual void Suspend() {}
    virtual void Resume() {}
    // Puts the terminal back as it was found. Async-signal-safe; may be called more than once.
    virtual void Restore() {}
    // A descriptor that becomes readable when the screen should be drawn again (a resize), to
    // be watched while something else is waited for; -1 when there is none.
    virtual int RedrawWakeDescriptor() const { return -1; }
};

}  // namespace textui
