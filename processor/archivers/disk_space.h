// The disk-space check before a decompression: the bytes the extracted files will need,
// against the free bytes of the program drive.
#pragma once

#include "processor/core/run_context.h"

namespace archivers {

// Returns when the archive of the compression type does not exist or when the program drive
// has room; writes the selection lists on the way. Fails the run with message 11 (free space
// unknown) or 37 (not enough), clean-up kind 2.
void CheckDiskSpace(core::RunContext& context);

}  // namespace archivers
