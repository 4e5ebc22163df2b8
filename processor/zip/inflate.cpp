// The inflater (method 8, RFC 1951): stored, fixed-code and dynamic-code blocks.
//
// Bits come through a 64-bit bit buffer, refilled eight bytes at a time from the 4096-byte
// input buffer while at least eight bytes are left in it, and a byte at a time otherwise.
// Symbols are decoded through the two-level tables of inflate_tables.h.
//
// Decoded bytes go into a history buffer that holds the 32 KB window of back-references
// followed by room for 64 KB of new output; when that room is used up, the new bytes go to the
// member's 8193-byte output buffer and the last 32 KB move to the front. Copies there may run
// up to 8 bytes past a match's end, into bytes not yet produced, so matches are copied a word
// at a time.
//
// Every check of the format is made: block type 3, a stored block's LEN/NLEN, HLIT above 286,
// HDIST above 30, a repeat that runs past the lengths or repeats nothing, a code set that is
// oversubscribed or incomplete, a block without an end-of-block code, an invalid symbol, a code
// read from an empty set, and a distance reaching before the first byte produced. So is
// running out of data: a block that needs bits past the end of the member's data is corrupt
// (the missing bits are never taken as zeros). Each of these is 9964. Decoding also stops
// when the output reaches the member's uncompressed size.
#include <algorithm>
#include <cstring>
#include <memory>

#include "processor/zip/inflate_tables.h"
#include "processor/zip/zip_decoders.h"

namespace zip {

namespace {

using namespace inflate;

constexpr size_t kWindowSize = 32768;
constexpr size_t kChunkSize = 65536;
constexpr size_t kMaxMatch = 258;
constexpr size_t kCopySlack = 8;
// A symbol is decoded with the fast loop only when its longest match fits before this point.
constexpr size_t kHistoryEnd = kWindowSize + kChunkSize;
constexpr size_t kHistorySize = kHistoryEnd + kMaxMatch + kCopySlack;

constexpr unsigned kPrecodeOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

class Inflater {
public:
    Inflater(MemberInput& input, MemberOutput& output)
        : input_(input), output_(output), history_(new uint8_t[kHistorySize]) {}

    void Run();

private:
    struct Tables {
        uint32_t literal[kLiteralTableSize];
        uint32_t distance[kDistanceTableSize];
    };

    // ---- bits ----
    // Tops the bit buffer up to at least 56 bits, a byte at a time. Past the end of the data
    // zeros are added and counted, so that taking them can be told apart.
    void RefillSlowly() {
        while (bitCount_ < 56) {
            uint8_t byte = input_.NextByte();
            if (input_.AtEnd()) phantomBits_ += 8;
            bits_ |= static_cast<uint64_t>(byte) << bitCount_;
            bitCount_ += 8;
        }
    }
    void Drop(unsigned n) {
        bits_ >>= n;
        bitCount_ -= n;
    }
    // True when bits past the end of the data have been taken.
    bool Overran() const { return bitCount_ < phantomBits_; }
    uint32_t TakeBits(unsigned n) {  // n <= 32, after RefillSlowly
        uint32_t value = static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1));
        Drop(n);
        return value;
    }

    // Decodes one entry of a table (first level, then second level) and consumes its bits;
    // `value` receives base plus extra bits. Needs at least 28 + 15 bits in the buffer.
    uint32_t Decode(const uint32_t* table, unsigned rootBits, uint32_t* value) {
        uint32_t entry = table[bits_ & ((1u << rootBits) - 1)];
        if (EntryKindOf(entry) == kKindPointer) {
            Drop(rootBits);
            entry = table[EntryValue(entry) + (bits_ & ((1u << EntryCodeBits(entry)) - 1))];
        }
        unsigned total = EntryTotalBits(entry);
        unsigned codeBits = EntryCodeBits(entry);
        uint32_t extra = static_cast<uint32_t>((bits_ >> codeBits) & ((uint64_t{1} << (total - codeBits)) - 1));
        *value = EntryValue(entry) + extra;
        Drop(total);
        return EntryKindOf(entry);
    }

    // ---- blocks ----
    bool StoredBlock();
    bool FixedTables();
    bool DynamicTables();
    bool CodedBlock();  // false on corrupt data; sets endOfBlock_ or stops at the limit
    void Corrupt() { output_.Fail(kZipErrCorrupt); }

    // ---- output ----
    // Hands the bytes produced since the last call to the output.
    void Emit() {
        output_.Put(history_.get() + emitted_, position_ - emitted_);
        emitted_ = position_;
    }
    // Makes room: emits, keeps the last 32 KB at the front.
    void Slide() {
        Emit();
        size_t keep = std::min(position_, kWindowSize);
        std::memmove(history_.get(), history_.get() + position_ - keep, keep);
        position_ = keep;
        emitted_ = keep;
    }
    // Where the output reaches its limit, as a history position (capped at the buffer end).
    // After an output error (a failed write, a cancel) the limit is reached at once.
    size_t LimitPosition() const {
        if (output_.Error() != 0) return 0;
        return emitted_ + std::min<size_t>(output_.Room(), kHistorySize);
    }
    bool LimitReached() const { return position_ >= LimitPosition(); }

    MemberInput& input_;
    MemberOutput& output_;
    std::unique_ptr<uint8_t[]> history_;
    std::unique_ptr<Tables> tables_;
    bool fixedLoaded_ = false;
    size_t position_ = 0;
    size_t emitted_ = 0;
    uint64_t bits_ = 0;
    unsigned bitCount_ = 0;
    unsigned phantomBits_ = 0;
};

void Inflater::Run() {
    tables_.reset(new Tables);  // not cleared: every entry a lookup reaches is built first
    bool last = false;
    while (!last && output_.Error() == 0) {
        if (LimitReached()) break;
        RefillSlowly();
        last = TakeBits(1) != 0;
        unsigned type = TakeBits(2);
        if (Overran()) return Corrupt();
        bool ok = false;
        switch (type) {
            case 0: ok = StoredBlock(); break;
            case 1: ok = FixedTables() && CodedBlock(); break;
            case 2: ok = DynamicTables() && CodedBlock(); break;
            default: break;
        }
        if (!ok) return Corrupt();
        if (position_ >= kHistoryEnd) Slide();
    }
    Emit();
}

bool Inflater::StoredBlock() {
    Drop(bitCount_ & 7);
    RefillSlowly();
    uint32_t length = TakeBits(16);
    uint32_t complement = TakeBits(16);
    if (Overran() || length != (~complement & 0xFFFF)) return false;
    // Whole bytes still in the bit buffer come first, then the input buffer.
    while (length > 0 && bitCount_ >= 8) {
        if (Overran()) return false;
        if (position_ >= kHistoryEnd) Slide();
        history_[position_++] = static_cast<uint8_t>(TakeBits(8));
        --length;
        if (LimitReached()) return true;
    }
    if (Overran()) return false;
    if (length == 0) return true;
    bits_ = 0;  // the bit buffer is empty; what follows is read directly
    while (length > 0) {
        if (input_.Available() == 0 && input_.Refill() == 0) return false;
        if (position_ >= kHistoryEnd) Slide();
        size_t piece = std::min<size_t>({length, input_.Available(), kHistoryEnd - position_});
        std::memcpy(history_.get() + position_, input_.Next(), piece);
        input_.Consume(piece);
        position_ += piece;
        length -= static_cast<uint32_t>(piece);
        if (LimitReached()) return true;
    }
    return true;
}

bool Inflater::FixedTables() {
    if (fixedLoaded_) return true;
    uint8_t lengths[288 + 32];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    std::fill(lengths + 288, lengths + 320, 5);
    // Symbols 286, 287 and distances 30, 31 complete the fixed codes but are invalid.
    fixedLoaded_ = BuildTable(lengths, 288, kLiteralRootBits, Alphabet::kLiteralLength,
                              tables_->literal, kLiteralTableSize) &&
                   BuildTable(lengths + 288, 32, kDistanceRootBits, Alphabet::kDistance,
                              tables_->distance, kDistanceTableSize);
    return fixedLoaded_;
}

bool Inflater::DynamicTables() {
    fixedLoaded_ = false;
    RefillSlowly();
    unsigned literalCount = TakeBits(5) + 257;
    unsigned distanceCount = TakeBits(5) + 1;
    unsigned precodeCount = TakeBits(4) + 4;
    if (literalCount > 286 || distanceCount > 30) return false;

    uint8_t precodeLengths[19] = {};
    for (unsigned i = 0; i < precodeCount; ++i) {
        RefillSlowly();
        precodeLengths[kPrecodeOrder[i]] = static_cast<uint8_t>(TakeBits(3));
    }
    if (Overran()) return false;
    uint32_t precode[kPrecodeTableSize];
    if (!BuildTable(precodeLengths, 19, kPrecodeRootBits, Alphabet::kPrecode, precode,
                    kPrecodeTableSize)) {
        return false;
    }

    uint8_t lengths[286 + 30];
    const unsigned total = literalCount + distanceCount;
    for (unsigned i = 0; i < total;) {
        RefillSlowly();
        uint32_t symbol;
        if (Decode(precode, kPrecodeRootBits, &symbol) != kKindValue) return false;
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t repeated = 0;
        unsigned times;
        if (symbol == 16) {
            if (i == 0) return false;  // nothing to repeat
            repeated = lengths[i - 1];
            times = 3 + TakeBits(2);
        } else if (symbol == 17) {
            times = 3 + TakeBits(3);
        } else {
            times = 11 + TakeBits(7);
        }
        if (times > total - i) return false;
        std::fill(lengths + i, lengths + i + times, repeated);
        i += times;
    }
    if (Overran()) return false;
    if (lengths[256] == 0) return false;  // a block must be able to end
    return BuildTable(lengths, literalCount, kLiteralRootBits, Alphabet::kLiteralLength,
                      tables_->literal, kLiteralTableSize) &&
           BuildTable(lengths + literalCount, distanceCount, kDistanceRootBits, Alphabet::kDistance,
                      tables_->distance, kDistanceTableSize);
}

bool Inflater::CodedBlock() {
    const uint32_t* literal = tables_->literal;
    const uint32_t* distance = tables_->distance;
    uint8_t* const history = history_.get();
    constexpr uint64_t kLiteralMask = (1u << kLiteralRootBits) - 1;

    for (;;) {
        // Fast loop: enough input for a whole symbol and room for a whole match. The state
        // lives in locals here, so that the byte stores cannot make the compiler reload it.
        if (input_.Available() >= 8) {
            const uint8_t* in = input_.Next();
            const uint8_t* const inLast = in + input_.Available() - 8;
            uint8_t* out = history + position_;
            uint8_t* const outEnd = history + std::min(kHistoryEnd, LimitPosition());
            uint64_t bits = bits_;
            unsigned count = bitCount_;
            bool ok = true;
            bool endOfBlock = false;
            while (out < outEnd && in <= inLast) {
                uint64_t word;
                std::memcpy(&word, in, 8);
                bits |= word << count;
                in += (63 - count) >> 3;
                count |= 56;

                uint32_t entry = literal[bits & kLiteralMask];
                if (EntryKindOf(entry) == kKindLiteral) {
                    bits >>= EntryTotalBits(entry);
                    count -= EntryTotalBits(entry);
                    *out++ = static_cast<uint8_t>(EntryValue(entry));
                    entry = literal[bits & kLiteralMask];
                    if (EntryKindOf(entry) != kKindLiteral) continue;
                    bits >>= EntryTotalBits(entry);
                    count -= EntryTotalBits(entry);
                    *out++ = static_cast<uint8_t>(EntryValue(entry));
                    continue;
                }
                if (EntryKindOf(entry) == kKindPointer) {
                    bits >>= kLiteralRootBits;
                    count -= kLiteralRootBits;
                    entry = literal[EntryValue(entry) + (bits & ((1u << EntryCodeBits(entry)) - 1))];
                    if (EntryKindOf(entry) == kKindLiteral) {
                        bits >>= EntryTotalBits(entry);
                        count -= EntryTotalBits(entry);
                        *out++ = static_cast<uint8_t>(EntryValue(entry));
                        continue;
                    }
                }
                if (EntryKindOf(entry) != kKindValue) {
                    endOfBlock = EntryKindOf(entry) == kKindEndOfBlock;
                    ok = endOfBlock;
                    bits >>= EntryTotalBits(entry);
                    count -= EntryTotalBits(entry);
                    break;
                }
                unsigned codeBits = EntryCodeBits(entry);
                unsigned totalBits = EntryTotalBits(entry);
                size_t length = EntryValue(entry) +
                                static_cast<size_t>((bits >> codeBits) & ((uint64_t{1} << (totalBits - codeBits)) - 1));
                bits >>= totalBits;
                count -= totalBits;

                entry = distance[bits & ((1u << kDistanceRootBits) - 1)];
                if (EntryKindOf(entry) == kKindPointer) {
                    bits >>= kDistanceRootBits;
                    count -= kDistanceRootBits;
                    entry = distance[EntryValue(entry) + (bits & ((1u << EntryCodeBits(entry)) - 1))];
                }
                codeBits = EntryCodeBits(entry);
                totalBits = EntryTotalBits(entry);
                size_t dist = EntryValue(entry) +
                              static_cast<size_t>((bits >> codeBits) & ((uint64_t{1} << (totalBits - codeBits)) - 1));
                bits >>= totalBits;
                count -= totalBits;
                if (EntryKindOf(entry) != kKindValue || dist > static_cast<size_t>(out - history)) {
                    ok = false;
                    break;
                }
                const uint8_t* from = out - dist;
                uint8_t* const end = out + length;
                if (dist >= 8) {
                    do {
                        std::memcpy(out, from, 8);
                        from += 8;
                        out += 8;
                    } while (out < end);
                } else if (dist == 1) {
                    std::memset(out, *from, length);
                } else {
                    do *out++ = *from++; while (out < end);
                }
                out = end;
            }
            input_.Consume(static_cast<size_t>(in - input_.Next()));
            bits_ = bits;
            bitCount_ = count;
            position_ = static_cast<size_t>(out - history);
            if (!ok) return false;
            if (endOfBlock) return true;
        }
        if (LimitReached()) return true;
        if (position_ >= kHistoryEnd) {
            Slide();
            continue;
        }

        // One symbol the careful way: bytes fetched one at a time, end of data noticed.
        RefillSlowly();
        uint32_t value;
        uint32_t kind = Decode(literal, kLiteralRootBits, &value);
        if (Overran()) return false;
        if (kind == kKindLiteral) {
            history[position_++] = static_cast<uint8_t>(value);
            continue;
        }
        if (kind == kKindEndOfBlock) return true;
        if (kind != kKindValue) return false;
        size_t length = value;
        RefillSlowly();
        uint32_t dist;
        if (Decode(distance, kDistanceRootBits, &dist) != kKindValue || dist > position_ ||
            Overran()) {
            return false;
        }
        for (size_t i = 0; i < length; ++i, ++position_) history[position_] = history[position_ - dist];
    }
}

}  // namespace

void Inflate(MemberInput& input, MemberOutput& output) {
    if (output.Done()) return;
    Inflater inflater(input, output);
    inflater.Run();
}

}  // namespace zip
