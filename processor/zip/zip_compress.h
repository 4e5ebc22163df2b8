// What the engine's encoders share: where they read their input from and what they report.
//
// An encoder reads through an InputSource, which fills the buffer it is given unless the input
// ends (so a short read is the end of the input); the source updates the CRC, counts the bytes
// and asks OnProgress, so a stop there comes back as the source's error. Encoders write
// through a BitWriter, whose sink is the new archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/dos/dos.h"
#include "processor/zip/bit_writer.h"

namespace zip {

// Fills up to `size` bytes; `*got` < size only at the end of the input.
using InputSource = std::function<dos::Error(uint8_t* buffer, size_t size, size_t* got)>;

struct EncodeResult {
    dos::Error error = 0;
    uint64_t compressedBytes = 0;  // as the encoder computed it
    bool textFlagKnown = false;    // whether the encoder judged the data
    bool looksLikeText = false;
};

// Deflate (method 8) at level 1..9 (any other value means 5), 16 KB window.
EncodeResult DeflateStream(int level, const InputSource& input, BitWriter& out);
// The general-purpose flag bits a level adds: 4 for level 1, 2 for level 9, else 0.
uint16_t DeflateLevelFlags(int level);

// Shrink (method 1): dynamic LZW with partial clearing.
EncodeResult ShrinkStream(const InputSource& input, BitWriter& out);

}  // namespace zip
