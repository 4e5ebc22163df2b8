// First implementations of the steps other parts of the processor will carry out (see
// run_steps.h): each does the least its place in the sequence allows.
#include "processor/core/run_steps.h"

#include "processor/coordination/coordination.h"
#include "processor/core/run_end.h"
#include "processor/core/sequences.h"

namespace core {

// No decompressor is built yet: the multi-user steps run, and an archive found is left as it is.
void DecompressProgram(RunContext& context) {
    if (coordination::EnterDecompression(context)) CleanUp(context, kCleanupDecompressMarker);
}

// No compressor is built yet: like CompressionType NONE, nothing is compressed.
void CompressWithArj(RunContext&) {}
void CompressWithLha(RunContext&) {}
void CompressWithPkzip(RunContext&) {}
void CompressWithInternalZip(RunContext&) {}
void CompressWithCrush(RunContext&) {}

}  // namespace core
