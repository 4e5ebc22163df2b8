// Fuzzes the decoders on raw streams: the first byte picks the decoder (and, for implode, the
// window and tree flags), the rest is the compressed data, decoded into a sink bounded at
// 1 MiB. Whatever the bytes, a decoder must stop with success or 9964 without touching memory
// outside its tables, window and buffers.
#include <cstddef>
#include <cstdint>

#include "processor/zip/member_input.h"
#include "processor/zip/member_output.h"
#include "processor/zip/zip_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    zip::MemberInput input;
    zip::MemberOutput output;
    input.StartMemory(data + 1, static_cast<uint32_t>(size - 1));
    output.Start(nullptr, 1u << 20, true, nullptr, 0);
    switch (selector & 7) {
        case 0: zip::CopyStored(input, output); break;
        case 1: zip::UnShrink(input, output); break;
        case 2: zip::Expand(input, output, 1 + ((selector >> 3) & 3)); break;
        case 3:
        case 4: zip::Explode(input, output, static_cast<uint16_t>((selector >> 3) & 6)); break;
        default: zip::Inflate(input, output); break;
    }
    output.Flush();
    return 0;
}
