// Fuzzes the encoders: the input is compressed with deflate at every level, with shrink, and
// with implode (its two limits taken from the first bytes, so lazy matching and the search
// depth vary too), and each stream is decoded back by the engine's own decoder. Whatever the
// bytes, every encoder must succeed without touching memory it does not own, and every decoded
// stream must be the input, byte for byte, also with buffers a previous input left behind.
// (Stored members are the input itself.)
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"
#include "processor/zip/implode.h"
#include "processor/zip/scratch_buffers.h"
#include "tests/fuzz/fuzz_drive.h"
#include "tests/support/encoder_round_trip.h"

namespace {

using varno_test::Bytes;

// The fuzz target's own drive C:, made once.
const std::string& DriveRoot() {
    static const std::string root = varno_fuzz::MakeCurrentDriveC("zip-encoders-fuzz");
    return root;
}

void ExpectRoundTrip(uint16_t method, uint16_t flags, const std::optional<Bytes>& stream, const Bytes& data) {
    if (!stream) std::abort();
    const auto decoded = varno_test::DecodeBytes(method, flags, *stream, static_cast<uint32_t>(data.size()));
    if (!decoded || *decoded != data) std::abort();
}

void ImplodeRoundTrip(const Bytes& data, const zip::ImplodeLimits& limits) {
    {
        std::ofstream out(DriveRoot() + "/INPUT.BIN", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    dos::File input;
    if (dos::OpenFile("C:\\INPUT.BIN", dos::Access::kRead, &input) != 0) std::abort();
    Bytes stream;
    zip::BitWriter out(varno_test::AppendTo(&stream));
    const zip::ImplodeResult result = zip::ImplodeFile(input, data.size(), limits, out);
    if (result.error != 0) std::abort();
    ExpectRoundTrip(zip::kMethodImploded, result.flags, stream, data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // The encoders' buffers carry over from input to input, as from member to member within
    // one archive rewrite. The scope is never ended: at exit the pools it would empty are gone.
    static const zip::ScratchScope* const reuseBuffers = new zip::ScratchScope;
    (void)reuseBuffers;
    const Bytes data(bytes, bytes + size);
    for (int level = 1; level <= 9; ++level) {
        ExpectRoundTrip(zip::kMethodDeflated, 0, varno_test::DeflateBytes(data, level), data);
    }
    ExpectRoundTrip(zip::kMethodShrunk, 0, varno_test::ShrinkBytes(data), data);
    const zip::ImplodeLimits limits{4 + (size > 0 ? bytes[0] % 25 : 0), 4 + (size > 1 ? bytes[1] % 957 : 0)};
    ImplodeRoundTrip(data, limits);
    return 0;
}
