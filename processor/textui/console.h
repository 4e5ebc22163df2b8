// The one screen of the processor: the cell model, the CRT state, the back end that shows it
// and reads keys, and the screen log. The screens draw into Screen() and call the events below;
// the console decides when the back end draws and when the log takes a snapshot.
//
// Everything here is allocation-free once InitializeScreen() has run, so the boxes may be drawn
// from a signal handler (see textui.h).
#pragma once

#include "processor/textui/backend.h"
#include "processor/textui/keys.h"
#include "processor/textui/screen_model.h"

namespace textui {

ScreenModel& Screen();
CrtState& Crt();

// Shows what changed on the back end.
void Present();
// A screen element was created or removed: show it and add a snapshot to the screen log.
void ScreenElementChanged();
// Waits for the next key: shows the screen and adds a snapshot first.
Key ReadKey();
// Drops one typed-ahead keystroke if there is one (only a terminal has typed-ahead keys).
void DiscardWaitingKey();
// While waiting for something other than a key (a child's output): the descriptor that becomes
// readable when the screen should be drawn again (-1 when nothing asks for that), and the call
// that then empties it and draws the whole screen.
int RedrawWakeDescriptor();
void RedrawAfterWake();

// Tests: replaces the back end (not owned; it must outlive its use), clears the screen and the
// CRT state, and turns the screen log off. Pass nullptr to go back to choosing on next use.
void UseBackendForTesting(Backend* backend);

}  // namespace textui
