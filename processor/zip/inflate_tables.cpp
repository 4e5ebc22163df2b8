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
#include <array>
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

// The `length` low bits of `code` in reverse order (1 <= length <= 16).
uint32_t ReverseBits(uint32_t code, unsigned length) {
    code = ((code & 0x5555) << 1) | ((code >> 1) & 0x5555);
    code = ((code & 0x3333) << 2) | ((code >> 2) & 0x3333);
    code = ((code & 0x0F0F) << 4) | ((code >> 4) & 0x0F0F);
    code = ((code & 0x00FF) << 8) | ((code >> 8) & 0x00FF);
    return code >> (16 - length);
}

struct SymbolInfo {
    uint32_t kind;
    uint32_t value;
    uint32_t extraBits;
};

constexpr SymbolInfo LiteralLengthSymbol(unsigned symbol) {
    if (symbol < 256) return {kKindLiteral, symbol, 0};
    if (symbol == 256) return {kKindEndOfBlock, 0, 0};
    if (symbol <= 285) return {kKindValue, kLengthBase[symbol - 257], kLengthExtra[symbol - 257]};
    return {kKindInvalid, 0, 0};
}

constexpr SymbolInfo DistanceSymbol(unsigned symbol) {
    if (symbol < 30) return {kKindValue, kDistanceBase[symbol], kDistanceExtra[symbol]};
    return {kKindInvalid, 0, 0};
}

constexpr SymbolInfo PrecodeSymbol(unsigned symbol) { return {kKindValue, symbol, 0}; }

// Each symbol's table entry for a code length of 0; a code of length n adds n to the bits to
// consume and n as the code length (MakeEntry).
template <size_t kCount>
constexpr std::array<uint32_t, kCount> EntriesOf(SymbolInfo (*info)(unsigned)) {
    std::array<uint32_t, kCount> entries{};
    for (unsigned s = 0; s < kCount; ++s) entries[s] = MakeEntry(info(s).kind, info(s).value, 0, info(s).extraBits);
    return entries;
}

constexpr auto kLiteralLengthEntries = EntriesOf<288>(LiteralLengthSymbol);
constexpr auto kDistanceEntries = EntriesOf<32>(DistanceSymbol);
constexpr auto kPrecodeEntries = EntriesOf<19>(PrecodeSymbol);

const uint32_t* EntriesOf(Alphabet alphabet) {
    switch (alphabet) {
        case Alphabet::kLiteralLength: return kLiteralLengthEntries.data();
        case Alphabet::kDistance: return kDistanceEntries.data();
        default: return kPrecodeEntries.data();
    }
}

// The entry of a symbol whose code (past the first level, for a second-level entry) has
// `codeBits` bits.
inline uint32_t EntryFor(const uint32_t* entries, unsigned symbol, unsigned codeBits) {
    return entries[symbol] + (codeBits << 8) + codeBits;
}

}  // namespace

bool BuildTable(const uint8_t* lengths, unsigned count, unsigned rootBits, Alphabet alphabet, uint32_t* table,
                size_t capacity) {
    const uint32_t* entries = EntriesOf(alphabet);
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
    // The first level is laid out for ever longer codes: the entries [0, 2^laidOut) hold every
    // code of up to laidOut bits in each place it owns there, so moving on to longer codes is
    // one copy of that span after itself (places that belong to longer codes are overwritten
    // as those come).
    unsigned laidOut = 1;
    auto layOutTo = [&](unsigned bits) {
        for (; laidOut < bits; ++laidOut) {
            std::copy(table, table + (size_t{1} << laidOut), table + (size_t{1} << laidOut));
        }
    };
    for (unsigned i = 0; i < codes; ++i) {
        unsigned symbol = sorted[i];
        unsigned len = lengths[symbol];
        uint32_t reversed = ReverseBits(nextCode[len]++, len);
        if (len <= rootBits) {
            layOutTo(len);
            table[reversed] = EntryFor(entries, symbol, len);
            continue;
        }
        layOutTo(rootBits);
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
        uint32_t entry = EntryFor(entries, symbol, rest);
        for (uint32_t j = reversed >> rootBits; j < (1u << openBits); j += 1u << rest) {
            table[openOffset + j] = entry;
        }
    }
    layOutTo(rootBits);
    return true;
}

}  // namespace zip::inflate
