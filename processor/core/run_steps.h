// The steps of the DECOMPRESS and COMPRESS sequences that other parts of the processor carry
// out: the multi-user coordination, the decompression, the program launch and the
// compressors. The sequences (sequences.h) call them in their fixed order; each either returns
// to go on or ends the run itself (FailRun or EndRun).
//
// The multi-user steps are the coordination's (processor/coordination/coordination.h); the
// decompression and the outside archivers' compressors are in processor/archivers, the
// internal engine's compressor in processor/zip/driver.
#pragma once

#include "processor/core/run_context.h"

namespace core {

// Decompresses the program directory from its archive, or returns when there is nothing to
// do; ends the run itself for a decompress-only program that it decompressed.
void DecompressProgram(RunContext& context);
// Runs the DOS program with its IN, OUT and resident-program commands, then the compress
// dispatch. Never returns.
[[noreturn]] void LaunchProgram(RunContext& context);

// The compressors. Each takes the compress marker, compresses and ends with clean-up kind 1.
void CompressWithArj(RunContext& context);
void CompressWithLha(RunContext& context);
void CompressWithPkzip(RunContext& context);
void CompressWithInternalZip(RunContext& context);

}  // namespace core
