// The fixed alphabets of deflated data: length and distance codes with their extra bits, the
// order in which bit-length code lengths are sent, and the fixed literal/length and distance
// code lengths. Everything is computed at compile time from the base tables.
#pragma once

#include <array>
#include <cstdint>

namespace zip::deflate {

constexpr int kLiteralLengthCodes = 286;  // 0..255 literals, 256 end of block, 257..285 lengths
constexpr int kDistanceCodes = 30;
constexpr int kBitLengthCodes = 19;
constexpr int kEndOfBlock = 256;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxBitLengthBits = 7;

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                                  15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<uint8_t, kBitLengthCodes> kBitLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                  11, 4,  12, 3, 13, 2, 14, 1, 15};

// Length code index (0..28) for each match length minus 3 (0..255).
constexpr std::array<uint8_t, 256> kLengthCodeOf = [] {
    std::array<uint8_t, 256> table{};
    for (int code = 0; code < 29; ++code) {
        int first = kLengthBase[code] - kMinMatch;
        int count = 1 << kLengthExtra[code];
        for (int i = 0; i < count && first + i < 256; ++i) table[first + i] = static_cast<uint8_t>(code);
    }
    table[255] = 28;  // length 258 has its own code
    return table;
}();

// Distance code for a distance minus 1 (0..32767): direct below 256, else by the upper bits.
constexpr std::array<uint8_t, 512> kDistanceCodeTable = [] {
    std::array<uint8_t, 512> table{};
    for (int code = 0; code < kDistanceCodes; ++code) {
        int first = kDistanceBase[code] - 1;
        int count = 1 << kDistanceExtra[code];
        for (int d = first; d < first + count; ++d) {
            if (d < 256) table[d] = static_cast<uint8_t>(code);
            else table[256 + (d >> 7)] = static_cast<uint8_t>(code);
        }
    }
    return table;
}();

constexpr int DistanceCodeOf(unsigned distanceMinus1) {
    return distanceMinus1 < 256 ? kDistanceCodeTable[distanceMinus1]
                                : kDistanceCodeTable[256 + (distanceMinus1 >> 7)];
}

// The fixed code lengths of block type 1.
constexpr std::array<uint8_t, 288> kFixedLiteralLengths = [] {
    std::array<uint8_t, 288> lengths{};
    for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    return lengths;
}();
constexpr std::array<uint8_t, kDistanceCodes> kFixedDistanceLengths = [] {
    std::array<uint8_t, kDistanceCodes> lengths{};
    for (auto& length : lengths) length = 5;
    return lengths;
}();

}  // namespace zip::deflate
