// The implode encoder (ZIP method 6): a sliding-dictionary compressor whose match lengths,
// upper distance bits and (in one variant) literals are coded with Shannon-Fano trees.
//
// ImplodeFile makes two passes. The first reads the input, finds matches and keeps one 4-byte
// record per decision (in memory, then in the spill file "{TPS}.$$$" in the current
// directory), counting symbol frequencies for both variants of the format. It then builds the
// trees, computes the exact compressed size of each variant and picks the smaller. The second
// pass writes the tree descriptions and the codes of every record.
//
// Variants: a 4 KB window (6 low distance bits) for inputs shorter than 5632 bytes, else 8 KB
// (7 bits, flag bit 1); two trees (length, distance; raw 8-bit literals; shortest match 2) or
// three trees (literal, length, distance; shortest match 3; flag bit 2).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/dos/dos.h"
#include "processor/zip/bit_writer.h"

namespace zip {

// General-purpose flag bits of an imploded member.
inline constexpr uint16_t kImplodeFlagWindow8K = 0x0002;
inline constexpr uint16_t kImplodeFlagThreeTrees = 0x0004;

// The spill file for match records that do not fit in memory (current directory).
inline constexpr const char* kImplodeSpillName = "{TPS}.$$$";

// The engine's implode settings, already clamped by the engine (4..28 and 4..960).
struct ImplodeLimits {
    // Matches of at most this length wait one position for a longer one (lazy evaluation).
    int matchLength = 4;
    // Candidates examined per search on text; binary data uses a quarter of it.
    int repetitions = 4;
};

// Progress: bytes done and bytes total. Returning false stops the encoder with error 2926.
using ImplodeProgress = std::function<bool(uint64_t done, uint64_t total)>;

struct ImplodeResult {
    // 0, a DOS error number (reading, spill file, output sink) or an engine error number:
    // 8 out of memory, 2926 stopped by the progress callback, 19960 no valid tree.
    uint16_t error = 0;
    // Bytes the encoded member holds (trees and codes); equals the bytes written.
    uint64_t compressedSize = 0;
    // Bytes actually read from the input.
    uint64_t uncompressedSize = 0;
    // kImplodeFlagWindow8K and kImplodeFlagThreeTrees as chosen.
    uint16_t flags = 0;
    // The finished CRC-32 of the input (already complemented).
    uint32_t crc32 = 0;
    // True when the data was judged to be text (shortest match 3).
    bool text = false;
};

// Compresses `input` from its start into `output` and flushes `output` at the end (a sink
// error is the result's error). `inputSize` chooses the window (the input is read until its
// end regardless) and scales progress. Whatever the outcome, the spill file is closed and
// deleted before return.
ImplodeResult ImplodeFile(dos::File& input, uint64_t inputSize, const ImplodeLimits& limits,
                          BitWriter& output, const ImplodeProgress& progress = {});

}  // namespace zip
