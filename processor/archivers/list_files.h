// The text list files the compress and decompress runs write into the home directory (update
// lists, selection lists): lines ended by CR LF, written under a temporary name first and then
// put in place of the real one in one step, so a crash never leaves a half-written list.
#pragma once

#include <string>
#include <vector>

#include "processor/core/run_context.h"

namespace archivers {

// Writes `lines` to `path` (replacing it whatever its attributes). A refused file operation
// throws core::RunTimeFailure.
void WriteListFile(const core::RunContext& context, const std::string& path,
                   const std::vector<std::string>& lines);

}  // namespace archivers
