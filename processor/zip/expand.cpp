// Reduced members (methods 2 to 5, compression factor f = method - 1): follower sets and a
// run-length / back-reference layer over the 8193-byte output window.
//
// Each of the 256 possible previous characters has a follower set of up to 32 characters,
// read first (for 255 down to 0). A character then comes either as 8 plain bits or, when the
// previous character has followers, as a 1-bit choice and an index into its set. Character 144
// (DLE) introduces a back-reference: the next character V gives the length's low bits (V and
// the factor's mask; a full mask takes one more character to add) and the top f bits of the
// distance, whose low 8 bits come in the following character. Copies read byte number
// n - distance at window index (n - distance) mod 8193; before the start they give zeros.
//
// Corrupt data ends with 9964: a follower count above 32, or an index past the end of its set.
#include <memory>

#include "processor/zip/bit_reader.h"
#include "processor/zip/zip_decoders.h"

namespace zip {

namespace {

constexpr unsigned kMaxFollowers = 32;
constexpr uint8_t kDle = 144;

struct FollowerSets {
    uint8_t count[256];
    uint8_t follower[256][kMaxFollowers];
};

// Bits of an index into a set of n followers: significant bits of n - 1, at least 1.
unsigned IndexBits(unsigned n) {
    unsigned bits = 1;
    while ((1u << bits) < n) ++bits;
    return bits;
}

}  // namespace

void Expand(MemberInput& input, MemberOutput& output, int factor) {
    if (output.Done()) return;
    auto sets = std::make_unique<FollowerSets>();
    BitReader bits(input);
    for (int c = 255; c >= 0; --c) {
        unsigned n = bits.Read(6);
        if (n > kMaxFollowers) return output.Fail(kZipErrCorrupt);
        sets->count[c] = static_cast<uint8_t>(n);
        for (unsigned i = 0; i < n; ++i) sets->follower[c][i] = static_cast<uint8_t>(bits.Read(8));
    }

    const unsigned lengthMask = 0xFFu >> factor;
    const uint8_t* window = output.Window();
    uint8_t last = 0;
    int state = 0;
    unsigned v = 0;
    unsigned length = 0;
    while (!bits.AtEnd() && !output.Done()) {
        unsigned n = sets->count[last];
        uint8_t c;
        if (n == 0 || bits.Read(1) == 1) {
            c = static_cast<uint8_t>(bits.Read(8));
        } else {
            unsigned index = bits.Read(IndexBits(n));
            if (index >= n) return output.Fail(kZipErrCorrupt);
            c = sets->follower[last][index];
        }
        last = c;

        switch (state) {
            case 0:
                if (c != kDle) output.PutByte(c);
                else state = 1;
                break;
            case 1:
                if (c == 0) {
                    output.PutByte(kDle);
                    state = 0;
                } else {
                    v = c;
                    length = v & lengthMask;
                    state = length == lengthMask ? 2 : 3;
                }
                break;
            case 2:
                length += c;
                state = 3;
                break;
            default: {
                uint32_t distance = ((v >> (8 - factor)) << 8) + c + 1;
                for (unsigned i = 0; i < length + 3 && !output.Done(); ++i) {
                    uint32_t n = output.Total();
                    uint8_t byte = n >= distance
                                       ? window[(n - distance) % MemberOutput::kBufferSize]
                                       : 0;
                    output.PutByte(byte);
                }
                state = 0;
                break;
            }
        }
    }
}

}  // namespace zip
