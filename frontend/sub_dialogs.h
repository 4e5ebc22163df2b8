// The sub-dialogs of the Advanced editor. Each works on the editor's record directly: set up
// from it, stored into it on OK (also when the editor is cancelled afterwards), discarded on
// Cancel.
#pragma once

#include <functional>

#include "frontend/front_end.h"

namespace frontend {

// "ADVANCEDVIF" (and from it "SWAPPINGVIF"); `deriveNames` runs after OK.
void RunAdvancedOptions(FrontEnd& frontEnd, const std::function<void()>& deriveNames);
void RunArjOptions(FrontEnd& frontEnd);
void RunIntZipOptions(FrontEnd& frontEnd);
void RunPkzipOptions(FrontEnd& frontEnd);
void RunFloppyOptions(FrontEnd& frontEnd);
// "SPECIAL2" and the three list dialogs it opens.
void RunSpecialOptions(FrontEnd& frontEnd);

}  // namespace frontend
