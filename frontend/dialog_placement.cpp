// Centring a dialog over its parent, kept on the screen.
#include "frontend/dialog_placement.h"

namespace frontend {

int PlaceOnAxis(int dialogSize, int parentStart, int parentSize, int screenSize) {
    if (screenSize < dialogSize) return 0;
    int position = parentSize >= dialogSize ? parentStart + (parentSize - dialogSize) / 2
                                            : parentStart - (dialogSize - parentSize) / 2;
    if (position < 0) position = 0;
    if (position + dialogSize > screenSize) position = screenSize - dialogSize;
    return position;
}

}  // namespace frontend
