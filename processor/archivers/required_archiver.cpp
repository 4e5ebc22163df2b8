// The archiver search with its failure (required_archiver.h).
#include "processor/archivers/required_archiver.h"

#include "processor/archivers/find_archiver.h"
#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/signal_file.h"

namespace archivers {

std::string RequireArchiver(core::RunContext& context, std::string_view tool, std::string& pathSetting,
                            unsigned notFoundMessage, int cleanupKind) {
    if (!FindArchiver(tool, pathSetting, context.homeDirectory)) {
        core::FailRun(context, notFoundMessage, 0, cleanupKind, core::kSignalError, false);
    }
    // Returned by value, so the result outlives a later search through the same setting.
    // ListWithPkzip relies on this when it looks for PKUNZIP and then PKZIP, both through
    // `zipPath`.
    return pathSetting;
}

int CompressCleanupKind(const core::RunContext& context) {
    return context.holdsCompressMarker ? core::kCleanupCompressMarker : core::kCleanupNone;
}

}  // namespace archivers
