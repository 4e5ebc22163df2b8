// Running one archiver command line behind the status screen and judging how it ended.
//
// The swap mode, trip point and windowed flag follow the operation: a compress run (also the
// member deletion and the new-file list) uses CompressionSwap, CompressionTripPoint and
// WindowedCompression; a decompress run (also the test, the old-file list and the directory
// list) the Decompression ones. With swap mode DEFAULT the built-in threshold of the tool and
// operation stands for the trip point. A windowed run shows the archiver's output inside
// columns 3 to 76, rows 8 to 22; an unwindowed or swapped one on the whole screen below the
// status band. A swapped run is never windowed.
//
// Judging: a start failure or a non-zero exit word ends the run through the reporting path
// with the tool's message (PKZIP-family runs are judged as PKUNZIP when they decompress and as
// PKZIP when they compress). Where recovery is allowed (the ARJ and PKUNZIP extractions), the
// exit codes that usually only mean "a file was already there" (PKUNZIP 1 and 11, ARJ 2) ask the
// user whether to go on; Yes accepts the run, but as one that was not clean.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "processor/archivers/archiver_command.h"
#include "processor/core/run_context.h"

namespace archivers {

enum class Operation { kCompress = 1, kDecompress = 2 };
enum class ToolKind { kArj, kLha, kPkzipFamily };

struct ArchiverRun {
    Operation operation = Operation::kCompress;
    ToolKind tool = ToolKind::kArj;
    bool recoveryAllowed = false;
    std::string_view status;
    int cleanupKind = 0;
    bool keepSelectiveLock = false;
};

// How an accepted run ended: cleanly, or with an error the user chose to go on after.
enum class RunOutcome { kClean, kRecovered };

// Runs the command and returns only when the run is accepted.
RunOutcome RunArchiver(core::RunContext& context, const ArchiverCommand& command, const ArchiverRun& run);

// The built-in swap threshold (bytes of free memory) of a tool and operation.
int32_t BuiltInSwapThreshold(ToolKind tool, Operation operation);
// The row of the result-to-message mapping that judges a run of this tool and operation.
int JudgingToolIndex(ToolKind tool, Operation operation);

// The recovery question after PKUNZIP exit 1 or 11 or ARJ exit 2, "" for any other result.
std::string RecoveryPromptText(ToolKind tool, uint16_t exitWord);

}  // namespace archivers
