// User number files: finding another user's, and giving up this run's own.
#pragma once

#include "processor/core/run_context.h"

namespace coordination {

// True when a file programBase + ".U" + two characters exists other than this run's own
// userNumberPath: another user's launch of the program is under way.
bool AnotherUserNumberFileExists(const core::RunContext& context);

// Removes this run's user number file and forgets its name, so that the end of the run cannot
// remove a file of that name another user takes later.
void GiveUpUserNumber(core::RunContext& context);

}  // namespace coordination
