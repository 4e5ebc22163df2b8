// First implementations of the steps other parts of the processor will carry out (see
// run_steps.h): each does the least its place in the sequence allows.
#include "processor/core/run_steps.h"

#include "processor/core/sequences.h"

namespace core {

// "AUTO" stays as it is and acts as not "YES" until detection is built.
void ResolveNetworkMultitasker(RunContext&) {}

// No number file is taken: the paths stay empty, as when NetworkMultitasker is not "YES".
void TakeUserNumber(RunContext&) {}
void TakeProgramNumber(RunContext&) {}

// No markers are taken by any run yet, so none is found.
void CheckBusyMarkers(RunContext&) {}

// This run is the only user of the program.
void CheckLastUser(RunContext&) {}

// No compressor is built yet: like CompressionType NONE, nothing is compressed.
void CompressWithArj(RunContext&) {}
void CompressWithLha(RunContext&) {}
void CompressWithPkzip(RunContext&) {}
void CompressWithCrush(RunContext&) {}

}  // namespace core
