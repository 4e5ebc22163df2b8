// Where a dialog of the front end goes: centred over its parent and kept on the screen; the
// about box centred on the screen.
#pragma once

namespace frontend {

// One axis: the dialog's size D, the parent's start L and size P, the screen's size S.
int PlaceOnAxis(int dialogSize, int parentStart, int parentSize, int screenSize);

}  // namespace frontend
