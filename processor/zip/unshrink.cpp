// Shrunk members (method 1): dynamic LZW with codes of 9 to 13 bits and partial clearing.
//
// Code 256 introduces a control code: 1 widens the codes by one bit, 2 clears partially (every
// code from 257 up to the next free code that is no other code's prefix becomes free). Other
// control values are ignored. A code is decoded by walking its prefixes down to a single byte,
// pushing each suffix on a stack; a code whose prefix is free is the string being defined
// (the previous string plus its own first character).
//
// Corrupt data ends with 9964: a first code that is not a byte, a code size beyond 13 bits, a
// free code met inside a prefix chain, or a chain longer than the stack (which also catches a
// chain that loops).
#include <algorithm>
#include <memory>

#include "processor/zip/bit_reader.h"
#include "processor/zip/zip_decoders.h"

namespace zip {

namespace {

constexpr unsigned kCodes = 8192;
constexpr unsigned kFirstFree = 257;
constexpr unsigned kControl = 256;
constexpr unsigned kMaxCodeSize = 13;
constexpr int16_t kFree = -1;

struct Tables {
    int16_t prefix[kCodes];
    uint8_t suffix[kCodes];
    uint8_t stack[kCodes + 1];
    bool marked[kCodes];
};

unsigned LowestFreeFrom(const Tables& t, unsigned code) {
    while (code < kCodes && t.prefix[code] != kFree) ++code;
    return code;
}

void PartialClear(Tables& t, unsigned& nextFree) {
    std::fill(t.marked, t.marked + kCodes, false);
    for (unsigned code = kFirstFree; code < nextFree; ++code) t.marked[code] = true;
    for (unsigned code = kFirstFree; code < nextFree; ++code) {
        if (t.prefix[code] != kFree) t.marked[t.prefix[code]] = false;
    }
    for (unsigned code = kFirstFree; code < nextFree; ++code) {
        if (t.marked[code]) t.prefix[code] = kFree;
    }
    nextFree = LowestFreeFrom(t, kFirstFree);
}

}  // namespace

void UnShrink(MemberInput& input, MemberOutput& output) {
    if (output.Done()) return;
    auto tables = std::make_unique<Tables>();
    Tables& t = *tables;
    std::fill(t.prefix, t.prefix + kCodes, kFree);
    for (unsigned code = 0; code < 256; ++code) {
        t.prefix[code] = 0;
        t.suffix[code] = static_cast<uint8_t>(code);
    }
    unsigned nextFree = kFirstFree;
    unsigned codeSize = 9;
    BitReader bits(input);

    unsigned previous = bits.Read(codeSize);
    if (bits.AtEnd()) return;
    if (previous > 255) return output.Fail(kZipErrCorrupt);
    uint8_t previousFirst = static_cast<uint8_t>(previous);
    output.PutByte(previousFirst);

    while (!bits.AtEnd() && !output.Done()) {
        unsigned code = bits.Read(codeSize);
        while (code == kControl) {
            unsigned control = bits.Read(codeSize);
            if (control == 1) {
                if (++codeSize > kMaxCodeSize) return output.Fail(kZipErrCorrupt);
            } else if (control == 2) {
                PartialClear(t, nextFree);
            }
            code = bits.Read(codeSize);
        }

        unsigned depth = 0;
        unsigned walk = code;
        if (t.prefix[code] == kFree) {
            // The string being defined: the previous string and its first character.
            t.stack[depth++] = previousFirst;
            walk = previous;
        }
        while (walk >= kFirstFree) {
            if (t.prefix[walk] == kFree || depth == kCodes) return output.Fail(kZipErrCorrupt);
            t.stack[depth++] = t.suffix[walk];
            walk = static_cast<unsigned>(t.prefix[walk]);
        }
        if (walk == kControl) return output.Fail(kZipErrCorrupt);
        uint8_t first = t.suffix[walk];
        output.PutByte(first);
        while (depth > 0) output.PutByte(t.stack[--depth]);

        if (nextFree < kCodes) {
            t.prefix[nextFree] = static_cast<int16_t>(previous);
            t.suffix[nextFree] = first;
            nextFree = LowestFreeFrom(t, nextFree + 1);
        }
        previous = code;
        previousFirst = first;
    }
}

}  // namespace zip
