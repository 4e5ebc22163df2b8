// The processor's run from start to end: start-up, then by the mode word the /TEST end, the
// DECOMPRESS sequence or the COMPRESS sequence; any other mode word ends with exit code 0
// after both settings files were read and checked.
#pragma once

#include "processor/core/run_context.h"

namespace core {

// The whole run. Returns only for an unknown mode word (exit code 0).
void RunProcessor(RunContext& context, int argc, const char* const* argv);

// DECOMPRESS: number files, their signal lines, busy check, decompression, the program
// directory; then the program launch for a DOS program, or the end of the run for a Windows
// program (instance file removed, number and list files left for the COMPRESS run).
[[noreturn]] void RunDecompressSequence(RunContext& context);

// COMPRESS: the names back from the signal file (message 57 when it is missing), busy check,
// compress dispatch.
[[noreturn]] void RunCompressSequence(RunContext& context);

// The last step of COMPRESS and of the program launch: screen restored, last-user check, the
// compressor chosen by CompressionType and UseCrush, EndRun.
[[noreturn]] void CompressDispatch(RunContext& context);

}  // namespace core
