// Word of a terminal resize (SIGWINCH) for a reader that waits for a key.
//
// The handler does the one async-signal-safe thing needed: it writes a byte into a pipe of its
// own (non-blocking, closed on exec), so a reader that polls the pipe beside its input wakes
// at once, also when the signal comes just before it starts waiting. The drawing happens
// outside the handler, in the program's normal flow. The handler is installed with SA_RESTART
// (reads and waits of the program and its child runs go on undisturbed), only where the signal
// still has its default disposition.
#pragma once

namespace textui {

// Makes the pipe and installs the handler, once. Returns the descriptor that becomes readable
// after a resize or WakeForRedraw, -1 when no pipe could be made.
int ResizeWakeDescriptor();

// Async-signal-safe. Wakes a waiting reader to draw the screen again, as a resize does (for a
// handler that took the terminal back after the processor was stopped).
void WakeForRedraw();

// True when the terminal was resized (or WakeForRedraw was called) since the last call;
// empties the pipe.
bool TakeResize();

}  // namespace textui
