// Finding the archiver a step cannot do without: FindArchiver, or the step's not-found message
// through the reporting path.
#pragma once

#include <string>
#include <string_view>

#include "processor/core/run_context.h"

namespace archivers {

// Looks for `tool` as FindArchiver does (the path setting is updated the same way) and returns
// the directory it was found in, ending in "\". When it is nowhere, fails the run with
// `notFoundMessage` ("Error=ERROR") and clean-up kind `cleanupKind`.
std::string RequireArchiver(core::RunContext& context, std::string_view tool, std::string& pathSetting,
                            unsigned notFoundMessage, int cleanupKind);

// The clean-up kind of a failure in a compress run: the compress marker's once this run holds
// it, none before.
int CompressCleanupKind(const core::RunContext& context);

}  // namespace archivers
