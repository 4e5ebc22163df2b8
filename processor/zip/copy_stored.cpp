// Stored members (method 0): the data is copied in pieces of up to 4096 bytes, each written
// straight to the output file with one OnProgress call; the output buffer is not used. A read
// that delivers nothing ends the copy, and the CRC comparison then reports the shortfall.
#include "processor/zip/zip_decoders.h"

namespace zip {

void CopyStored(MemberInput& input, MemberOutput& output) {
    while (!output.Done()) {
        size_t got = input.Refill();
        if (got == 0) break;
        output.WriteThrough(input.Buffer(), got);
    }
}

}  // namespace zip
