// The result-to-message mapping.
#include "processor/archivers/archiver_result_message.h"

namespace archivers {

unsigned ArchiverResultMessage(int toolIndex, ResultKind kind, int /*code*/) {
    if (toolIndex < kToolInCommand || toolIndex > kToolProgram) return 0;
    unsigned offset = static_cast<unsigned>(toolIndex - kToolInCommand);
    return (kind == ResultKind::kExitCode ? 208u : 211u) + offset;
}

}  // namespace archivers
