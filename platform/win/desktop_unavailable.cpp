// The desktop back end when the kit is built without FLTK: there is no display to open.
#include "platform/win/back_end.h"

namespace win {

BackEnd* MakeDesktopBackEnd() { return nullptr; }

}  // namespace win
