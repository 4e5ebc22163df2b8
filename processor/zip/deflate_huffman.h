// Length-limited Huffman codes for the deflate encoder.
//
// BuildCodeLengths makes a Huffman tree from symbol frequencies (ties broken towards the node
// of smaller depth), then moves code lengths that exceed the limit down and hands the lengths
// out again from the longest to the most frequent symbols, so the code stays complete.
// At least two symbols always get a code, as inflaters expect of a distance tree.
// AssignCanonicalCodes turns lengths into the canonical codes, bit-reversed so that the LSB-first
// bit writer sends them most-significant bit first.
#pragma once

#include <cstdint>

namespace zip::deflate {

// lengths[i] = code length of symbol i (0 = unused), each at most maxBits; symbols past the
// 288 of the largest deflate alphabet get none.
void BuildCodeLengths(const uint32_t* frequencies, int symbolCount, int maxBits, uint8_t* lengths);

// codes[i] = the canonical code of symbol i, bit-reversed, for every symbol with a length.
void AssignCanonicalCodes(const uint8_t* lengths, int symbolCount, uint16_t* codes);

}  // namespace zip::deflate
