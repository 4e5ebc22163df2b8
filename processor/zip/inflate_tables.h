// Huffman decoding tables of the inflater: built from a list of code lengths, looked up with
// the next bits of the input (least-significant bit first).
//
// A table has a first level indexed by `rootBits` bits and, for longer codes, second-level
// tables placed after it; a first-level entry for a long code points at its second-level
// table. Each entry is one 32-bit word:
//
//   bits  0..4   bits to consume in total: code length (past the first level for a
//                second-level entry) plus the extra bits of a length or distance
//   bits  5..7   kind: value, literal, end of block, second-level pointer, invalid
//   bits  8..12  code length alone (where the extra bits start); for a pointer, the
//                second-level table's index bits
//   bits 16..31  literal byte, length or distance base, or the second-level table's offset
//
// Code length sets are checked as they are built: an oversubscribed set is refused, and so is
// an incomplete one except a set whose only code has length 1; a set of all-zero lengths
// gives a table of invalid entries (a code read from it is corrupt data).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zip::inflate {

enum EntryKind : uint32_t {
    kKindValue = 0,      // a length or distance: base plus extra bits
    kKindLiteral = 1,
    kKindEndOfBlock = 2,
    kKindPointer = 3,    // to a second-level table
    kKindInvalid = 4,
};

inline constexpr uint32_t EntryTotalBits(uint32_t e) { return e & 0x1F; }
inline constexpr uint32_t EntryKindOf(uint32_t e) { return (e >> 5) & 0x7; }
inline constexpr uint32_t EntryCodeBits(uint32_t e) { return (e >> 8) & 0x1F; }
inline constexpr uint32_t EntryValue(uint32_t e) { return e >> 16; }

inline constexpr uint32_t MakeEntry(uint32_t kind, uint32_t value, uint32_t codeBits,
                                    uint32_t extraBits) {
    return (value << 16) | (codeBits << 8) | (kind << 5) | (codeBits + extraBits);
}

inline constexpr uint32_t kInvalidEntry = MakeEntry(kKindInvalid, 0, 0, 0);

// First-level sizes and the room each table kind needs (the largest complete codes, checked
// while building).
inline constexpr unsigned kLiteralRootBits = 11;
inline constexpr unsigned kDistanceRootBits = 8;
inline constexpr unsigned kPrecodeRootBits = 7;
inline constexpr size_t kLiteralTableSize = (1u << kLiteralRootBits) + 2048;
inline constexpr size_t kDistanceTableSize = (1u << kDistanceRootBits) + 1024;
inline constexpr size_t kPrecodeTableSize = 1u << kPrecodeRootBits;

// The three alphabets: literal/length (symbols 0..287), distance (0..31) and the code-length
// precode (0..18).
enum class Alphabet { kLiteralLength, kDistance, kPrecode };

// Builds a table from `count` code lengths (each 0..15) of `alphabet`'s symbols. False when
// the lengths do not form a valid code set or the table would not fit in `capacity` entries.
bool BuildTable(const uint8_t* lengths, unsigned count, unsigned rootBits, Alphabet alphabet, uint32_t* table,
                size_t capacity);

}  // namespace zip::inflate
