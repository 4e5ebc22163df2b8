// Building the inflater's Huffman decoding tables (see inflate_tables.h).
//
// Codes are assigned canonically (shorter codes first, equal lengths in symbol order) and
// entered bit-reversed, since the input is read least-significant bit first. Codes longer than
// the first level share a second-level table with the other codes of the same first-level
// prefix; those codes are contiguous in canonical order, and the longest of them sets the
// second-level table's size. A complete code set covers every entry of both levels, so its
// tables are written once, without being cleared first; only an empty set or a lone code
// leaves entries that must read as invalid.
#include "processor/zip/inflate_tables.h"

#include <algorithm>
#include <iterator>

namespace zip::inflate {

namespace {

constexpr unsigned kMaxCodeBits = 15;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                        33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

uint32_t ReverseBits(uint32_t code, unsigned length) {
    uint32_t reversed = 0;
    for (unsigned i = 0; i < length; ++i) {
        reversed = (reversed << 1) | (code & 1);
        code >>= 1;
    }
    return reversed;
}

}  // namespace

SymbolInfo LiteralLengthSymbol(unsigned symbol) {
    if (symbol < 256) return {kKindLiteral, symbol, 0};
    if (symbol == 256) return {kKindEndOfBlock, 0, 0};
    if (symbol <= 285) return {kKindValue, kLengthBase[symbol - 257], kLengthExtra[symbol - 257]};
    return {kKindInvalid, 0, 0};
}

SymbolInfo DistanceSymbol(unsigned symbol) {
    if (symbol < 30) return {kKindValue, kDistanceBase[symbol], kDistanceExtra[symbol]};
    return {kKindInvalid, 0, 0};
}

SymbolInfo PrecodeSymbol(unsigned symbol) { return {kKindValue, symbol, 0}; }

bool BuildTable(const uint8_t* lengths, unsigned count, unsigned rootBits,
                SymbolInfo (*symbolInfo)(unsigned), uint32_t* table, size_t capacity) {
    const size_t rootSize = size_t{1} << rootBits;
    if (capacity < rootSize) return false;

    unsigned lengthCount[kMaxCodeBits + 1] = {};
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] > kMaxCodeBits) return false;
        ++lengthCount[lengths[s]];
    }
    unsigned codes = count - lengthCount[0];
    if (codes == 0) {  // an empty code set: every lookup is invalid
        std::fill(table, table + rootSize, kInvalidEntry);
        return true;
    }

    // Oversubscribed or incomplete sets are refused, except a lone code of length 1.
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        left = (left << 1) - static_cast<int>(lengthCount[len]);
        if (left < 0) return false;
    }
    if (left > 0 && !(codes == 1 && lengthCount[1] == 1)) return false;
    // A complete set fills every entry it reaches; only a lone code leaves entries unset.
    const bool complete = left == 0;
    if (!complete) std::fill(table, table + rootSize, kInvalidEntry);

    // Symbols in canonical order, and the first code of each length.
    unsigned offset[kMaxCodeBits + 2] = {};
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) offset[len + 1] = offset[len] + lengthCount[len];
    uint16_t sorted[320];
    if (count > std::size(sorted)) return false;
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] != 0) sorted[offset[lengths[s]]++] = static_cast<uint16_t>(s);
    }
    uint32_t nextCode[kMaxCodeBits + 1] = {};
    uint32_t code = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        code = (code + lengthCount[len - 1] * (len > 1)) << 1;
        nextCode[len] = code;
    }

    const uint32_t rootMask = static_cast<uint32_t>(rootSize - 1);
    size_t next = rootSize;       // where the next second-level table goes
    uint32_t openPrefix = ~0u;    // first-level index of the second-level table being filled
    size_t openOffset = 0;
    unsigned openBits = 0;
    for (unsigned i = 0; i < codes; ++i) {
        unsigned symbol = sorted[i];
        unsigned len = lengths[symbol];
        uint32_t reversed = ReverseBits(nextCode[len]++, len);
        SymbolInfo info = symbolInfo(symbol);
        if (len <= rootBits) {
            uint32_t entry = MakeEntry(info.kind, info.value, len, info.extraBits);
            for (uint32_t j = reversed; j < rootSize; j += 1u << len) table[j] = entry;
            continue;
        }
        uint32_t prefix = reversed & rootMask;
        if (prefix != openPrefix) {
            // The longest code sharing this prefix is the last of the run in canonical order.
            unsigned longest = len;
            uint32_t probeCode = nextCode[len];
            for (unsigned k = i + 1; k < codes; ++k) {
                unsigned kLen = lengths[sorted[k]];
                if (kLen != longest) probeCode = nextCode[kLen];
                // Codes of later symbols of one length follow consecutively.
                uint32_t kCode = probeCode++;
                if ((ReverseBits(kCode, kLen) & rootMask) != prefix) break;
                longest = kLen;
            }
            openPrefix = prefix;
            openOffset = next;
            openBits = longest - rootBits;
            next += size_t{1} << openBits;
            if (next > capacity) return false;
            table[prefix] = (static_cast<uint32_t>(openOffset) << 16) | (openBits << 8) |
                            (kKindPointer << 5) | rootBits;
            if (!complete) std::fill(table + openOffset, table + next, kInvalidEntry);
        }
        unsigned rest = len - rootBits;
        uint32_t entry = MakeEntry(info.kind, info.value, rest, info.extraBits);
        for (uint32_t j = reversed >> rootBits; j < (1u << openBits); j += 1u << rest) {
            table[openOffset + j] = entry;
        }
    }
    return true;
}

}  // namespace zip::inflate
