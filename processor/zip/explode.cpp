// Imploded members (method 6): literals, match lengths and the upper distance bits coded with
// Shannon-Fano trees, over the 8193-byte output window.
//
// Flag bit 1 selects the 8 KB window (7 low distance bits, else 6); flag bit 2 says a literal
// tree is sent (minimum match length 3, else 2 and literals come as 8 plain bits). Each tree
// is sent as a count byte and runs of (symbol count, bit length) nibbles; codes are assigned
// from the longest to the shortest, in 16-bit steps of 2^(16 - length), and matched against
// the bits read least-significant first. A code is looked up by its first 8 bits in a table
// and, when longer, bit by bit among the entries of each further length, taking the first
// entry in (length, symbol) order whose code matches, as a bit-at-a-time search would.
//
// A copy reads byte number n - distance at window index (n - distance) mod 8193 (distances go
// up to 8192); before the start it gives zeros.
//
// Corrupt data ends with 9964: a tree description that lists more or fewer bit lengths than
// the tree has symbols, or bits that match no code of the tree.
#include <algorithm>
#include <memory>

#include "processor/zip/bit_reader.h"
#include "processor/zip/zip_decoders.h"

namespace zip {

namespace {

constexpr unsigned kMaxBits = 16;
constexpr unsigned kTableBits = 8;

class Tree {
public:
    // Reads a tree of `symbols` entries; false on a malformed description.
    bool Read(BitReader& bits, unsigned symbols) {
        unsigned bytes = bits.Read(8) + 1;
        unsigned filled = 0;
        uint8_t lengths[256];
        for (unsigned i = 0; i < bytes; ++i) {
            unsigned byte = bits.Read(8);
            unsigned run = (byte >> 4) + 1;
            unsigned length = (byte & 0x0F) + 1;
            if (run > symbols - filled) return false;
            std::fill(lengths + filled, lengths + filled + run, static_cast<uint8_t>(length));
            filled += run;
        }
        if (filled != symbols) return false;
        Build(lengths, symbols);
        return true;
    }

    // The next symbol, or -1 when the bits match no code.
    int Decode(BitReader& bits) const {
        uint32_t peek = bits.Peek(kMaxBits);
        uint16_t hit = table_[peek & ((1u << kTableBits) - 1)];
        if (hit != kNone) {
            const Entry& e = entries_[hit];
            bits.Drop(e.length);
            return e.symbol;
        }
        for (unsigned length = kTableBits + 1; length <= kMaxBits; ++length) {
            uint32_t code = peek & ((1u << length) - 1);
            for (unsigned i = firstOfLength_[length]; i < firstOfLength_[length + 1]; ++i) {
                if (entries_[i].code == code) {
                    bits.Drop(length);
                    return entries_[i].symbol;
                }
            }
        }
        return -1;
    }

private:
    struct Entry {
        uint16_t code;  // bit-reversed, matched against bits read least-significant first
        uint8_t symbol;
        uint8_t length;
    };
    static constexpr uint16_t kNone = 0xFFFF;

    static uint16_t Reverse16(uint16_t v) {
        uint16_t r = 0;
        for (int i = 0; i < 16; ++i) {
            r = static_cast<uint16_t>((r << 1) | (v & 1));
            v >>= 1;
        }
        return r;
    }

    void Build(const uint8_t* lengths, unsigned symbols) {
        count_ = symbols;
        for (unsigned s = 0; s < symbols; ++s) {
            entries_[s] = Entry{0, static_cast<uint8_t>(s), lengths[s]};
        }
        std::stable_sort(entries_, entries_ + symbols,
                         [](const Entry& a, const Entry& b) { return a.length < b.length; });
        uint16_t code = 0;
        uint16_t increment = 0;
        unsigned lastLength = 0;
        for (unsigned i = symbols; i-- > 0;) {
            code = static_cast<uint16_t>(code + increment);
            if (entries_[i].length != lastLength) {
                lastLength = entries_[i].length;
                increment = static_cast<uint16_t>(1u << (16 - lastLength));
            }
            entries_[i].code = Reverse16(code);
        }
        std::fill(firstOfLength_, firstOfLength_ + kMaxBits + 2, 0);
        for (unsigned i = 0; i < symbols; ++i) ++firstOfLength_[entries_[i].length + 1];
        for (unsigned length = 1; length <= kMaxBits + 1; ++length) {
            firstOfLength_[length] += firstOfLength_[length - 1];
        }
        // First-level table: the first entry (shortest, then in order) matching each index.
        std::fill(table_, table_ + (1u << kTableBits), kNone);
        for (unsigned i = 0; i < symbols && entries_[i].length <= kTableBits; ++i) {
            unsigned length = entries_[i].length;
            for (unsigned index = entries_[i].code; index < (1u << kTableBits); index += 1u << length) {
                if (table_[index] == kNone) table_[index] = static_cast<uint16_t>(i);
            }
        }
    }

    Entry entries_[256];
    unsigned count_ = 0;
    unsigned firstOfLength_[kMaxBits + 2];
    uint16_t table_[1u << kTableBits];
};

struct Trees {
    Tree literal;
    Tree length;
    Tree distance;
};

}  // namespace

void Explode(MemberInput& input, MemberOutput& output, uint16_t flags) {
    if (output.Done()) return;
    const bool bigWindow = (flags & 0x0002) != 0;
    const bool literalTree = (flags & 0x0004) != 0;
    const unsigned lowBits = bigWindow ? 7 : 6;
    const unsigned minimumMatch = literalTree ? 3 : 2;

    auto trees = std::make_unique<Trees>();
    BitReader bits(input);
    if ((literalTree && !trees->literal.Read(bits, 256)) || !trees->length.Read(bits, 64) ||
        !trees->distance.Read(bits, 64)) {
        return output.Fail(kZipErrCorrupt);
    }

    const uint8_t* window = output.Window();
    while (!bits.AtEnd() && !output.Done()) {
        if (bits.Read(1) == 1) {
            int literal = literalTree ? trees->literal.Decode(bits) : static_cast<int>(bits.Read(8));
            if (literal < 0) return output.Fail(kZipErrCorrupt);
            output.PutByte(static_cast<uint8_t>(literal));
            continue;
        }
        uint32_t low = bits.Read(lowBits);
        int upper = trees->distance.Decode(bits);
        int lengthSymbol = trees->length.Decode(bits);
        if (upper < 0 || lengthSymbol < 0) return output.Fail(kZipErrCorrupt);
        uint32_t length = static_cast<uint32_t>(lengthSymbol);
        if (length == 63) length += bits.Read(8);
        length += minimumMatch;
        uint32_t distance = ((static_cast<uint32_t>(upper) << lowBits) | low) + 1;
        for (uint32_t i = 0; i < length && !output.Done(); ++i) {
            uint32_t n = output.Total();
            uint8_t byte = n >= distance ? window[(n - distance) % MemberOutput::kBufferSize] : 0;
            output.PutByte(byte);
        }
    }
}

}  // namespace zip
