// First implementations of the steps other parts of the processor will carry out (see
// run_steps.h): each does the least its place in the sequence allows.
#include "processor/core/run_steps.h"

#include "processor/core/sequences.h"

namespace core {

// No compressor is built yet: like CompressionType NONE, nothing is compressed.
void CompressWithArj(RunContext&) {}
void CompressWithLha(RunContext&) {}
void CompressWithPkzip(RunContext&) {}
void CompressWithCrush(RunContext&) {}

}  // namespace core
