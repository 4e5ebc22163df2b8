// The deflate block writer: tree building, exact sizes of the three block forms, and output.
#include "processor/zip/deflate_block.h"

#include "processor/zip/deflate_huffman.h"

namespace zip::deflate {

namespace {

// Walks a list of code lengths as the run-length coded sequence of a dynamic block header:
// 16 repeats the previous length 3..6 times, 17 gives 3..10 zeros, 18 gives 11..138 zeros.
// visit(symbol, extraBitCount, extraValue) is called for each code in order.
template <typename Visit>
void WalkCodeLengths(const uint8_t* lengths, int count, Visit&& visit) {
    // Each pass takes one whole run of equal lengths and moves i past it, then works the run off
    // in codes. Lengths 5 repeated eight times go out as 5, code 16 for six more, and a plain 5
    // for the last.
    int i = 0;
    while (i < count) {
        const uint8_t current = lengths[i];
        int run = 1;
        while (i + run < count && lengths[i + run] == current) ++run;
        i += run;
        if (current == 0) {
            while (run >= 11) {
                int take = run < 138 ? run : 138;
                visit(18, 7, take - 11);
                run -= take;
            }
            // At most 10 zeros are left here, so code 17 covers them in one go. One or two fall
            // through to the plain loop: 140 zeros become one 18 (138) and two single zeros.
            if (run >= 3) {
                visit(17, 3, run - 3);
                run = 0;
            }
        } else {
            // Code 16 repeats the previous length, so the first of a run must be sent as itself.
            visit(current, 0, 0);
            --run;
            while (run >= 3) {
                int take = run < 6 ? run : 6;
                visit(16, 2, take - 3);
                run -= take;
            }
        }
        for (; run > 0; --run) visit(current, 0, 0);
    }
}

// Number of codes to send: up to the last used one, at least `minimum`.
int UsedCodeCount(const uint8_t* lengths, int count, int minimum) {
    while (count > minimum && lengths[count - 1] == 0) --count;
    // The minimum keeps the header fields, which hold the count less 257 or less 1, from going
    // negative.
    return count;
}

}  // namespace

BlockWriter::BlockWriter(BitWriter& out, int level)
    : out_(out), level_(level) {
    Reset();
}

// Clears the per-block counts only; compressedBits_ and the text flag run on across the blocks of
// a member.
void BlockWriter::Reset() {
    literalFrequency_.fill(0);
    distanceFrequency_.fill(0);
    // WriteSymbols ends each coded block with this symbol once, so counting it ahead gives it a
    // code and includes it in the sizes.
    literalFrequency_[kEndOfBlock] = 1;
    symbols_ = 0;
    matches_ = 0;
    coveredBytes_ = 0;
}

// With 4096 symbols, 1000 of them matches at distances with 10 extra bits, the estimate is 32768 +
// 15000 bits, or 5971 bytes; the block ends if it covers at least 11944. Extra bits of lengths are
// left out.
bool BlockWriter::WorthEndingEarly() const {
    uint64_t estimate = static_cast<uint64_t>(symbols_) * 8;
    for (int code = 0; code < kDistanceCodes; ++code) {
        estimate += static_cast<uint64_t>(distanceFrequency_[code]) * (5 + kDistanceExtra[code]);
    }
    estimate >>= 3;
    return matches_ < symbols_ / 2 && estimate < coveredBytes_ / 2;
}

void BlockWriter::JudgeText() {
    uint64_t binary = 0;
    uint64_t text = 0;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte >= 7 && byte <= 127) text += literalFrequency_[byte];
        else binary += literalFrequency_[byte];
    }
    // With 40 text literals, 10 others still count as text and 11 do not. Bytes covered by matches
    // are not weighed, and a block without literals counts as text.
    looksLikeText_ = (text >> 2) >= binary;
    textFlagKnown_ = true;
}

void BlockWriter::EndBlock(const uint8_t* data, bool last) {
    // Must come before Reset, which wipes the literal counts it reads.
    if (!textFlagKnown_) JudgeText();

    std::array<uint8_t, kLiteralLengthCodes> literalLengths{};
    std::array<uint8_t, kDistanceCodes> distanceLengths{};
    BuildCodeLengths(literalFrequency_.data(), kLiteralLengthCodes, kMaxCodeBits, literalLengths.data());
    // A block without matches still gets two distance codes of one bit each, because
    // BuildCodeLengths fills up to two symbols.
    BuildCodeLengths(distanceFrequency_.data(), kDistanceCodes, kMaxCodeBits, distanceLengths.data());
    const int literalCount = UsedCodeCount(literalLengths.data(), kLiteralLengthCodes, 257);
    const int distanceCount = UsedCodeCount(distanceLengths.data(), kDistanceCodes, 1);

    // The bit-length tree describes both code-length lists.
    std::array<uint32_t, kBitLengthCodes> bitLengthFrequency{};
    // Extra bits are ignored here and added through kRepeatExtra below. The same walk later sends
    // the codes, so the counts match what is written.
    auto countCode = [&](int symbol, int, int) { ++bitLengthFrequency[symbol]; };
    WalkCodeLengths(literalLengths.data(), literalCount, countCode);
    WalkCodeLengths(distanceLengths.data(), distanceCount, countCode);
    std::array<uint8_t, kBitLengthCodes> bitLengthLengths{};
    BuildCodeLengths(bitLengthFrequency.data(), kBitLengthCodes, kMaxBitLengthBits, bitLengthLengths.data());
    // Trailing unused entries are dropped in sending order, not symbol order; the 4-bit field
    // holds the count less 4, hence the minimum.
    int bitLengthCount = kBitLengthCodes;
    while (bitLengthCount > 4 && bitLengthLengths[kBitLengthOrder[bitLengthCount - 1]] == 0) --bitLengthCount;

    // Exact sizes of the dynamic and the fixed form.
    uint64_t extraBits = 0;
    uint64_t dynamicBits = 5 + 5 + 4 + 3 * static_cast<uint64_t>(bitLengthCount);
    uint64_t staticBits = 0;
    for (int code = 0; code < kLiteralLengthCodes; ++code) {
        uint64_t frequency = literalFrequency_[code];
        dynamicBits += frequency * literalLengths[code];
        staticBits += frequency * kFixedLiteralLengths[code];
        // Length symbols start at 257. Extra bits cost the same in both coded forms, so they are
        // summed once and added to both totals.
        if (code > kEndOfBlock) extraBits += frequency * kLengthExtra[code - kEndOfBlock - 1];
    }
    for (int code = 0; code < kDistanceCodes; ++code) {
        uint64_t frequency = distanceFrequency_[code];
        dynamicBits += frequency * distanceLengths[code];
        staticBits += frequency * kFixedDistanceLengths[code];
        extraBits += frequency * kDistanceExtra[code];
    }
    for (int code = 0; code < kBitLengthCodes; ++code) {
        static constexpr uint8_t kRepeatExtra[3] = {2, 3, 7};
        uint64_t frequency = bitLengthFrequency[code];
        dynamicBits += frequency * (bitLengthLengths[code] + (code >= 16 ? kRepeatExtra[code - 16] : 0));
    }
    dynamicBits += extraBits;
    staticBits += extraBits;
    // 3 is the block header and 7 rounds up to whole bytes.
    const uint64_t dynamicBytes = (dynamicBits + 3 + 7) / 8;
    const uint64_t staticBytes = (staticBits + 3 + 7) / 8;
    const uint64_t bestBytes = dynamicBytes < staticBytes ? dynamicBytes : staticBytes;

    // The stored length field has 16 bits, and it and its complement take the 4 bytes. A tie goes
    // to stored, so 100 bytes are stored once the best coded form needs 104. An empty block takes
    // the fixed form: 10 bits, or 2 bytes, against 4.
    if (data != nullptr && coveredBytes_ <= 0xFFFF && coveredBytes_ + 4 <= bestBytes) {
        WriteStored(data, last);
    } else if (staticBytes == bestBytes) {
        out_.PutBits((1u << 1) | (last ? 1u : 0u), 3);
        // Built once, on first use. All 288 lengths must take part although 286 and 287 are never
        // sent: without them the 9-bit codes would start at 396 instead of 400.
        static const auto kFixedLiteralCodes = [] {
            std::array<uint16_t, 288> codes{};
            AssignCanonicalCodes(kFixedLiteralLengths.data(), 288, codes.data());
            return codes;
        }();
        static const auto kFixedDistanceCodes = [] {
            std::array<uint16_t, kDistanceCodes> codes{};
            AssignCanonicalCodes(kFixedDistanceLengths.data(), kDistanceCodes, codes.data());
            return codes;
        }();
        WriteSymbols(kFixedLiteralLengths.data(), kFixedLiteralCodes.data(), kFixedDistanceLengths.data(),
                     kFixedDistanceCodes.data());
        compressedBits_ += 3 + staticBits;
    } else {
        std::array<uint16_t, kLiteralLengthCodes> literalCodes{};
        std::array<uint16_t, kDistanceCodes> distanceCodes{};
        std::array<uint16_t, kBitLengthCodes> bitLengthCodes{};
        AssignCanonicalCodes(literalLengths.data(), kLiteralLengthCodes, literalCodes.data());
        AssignCanonicalCodes(distanceLengths.data(), kDistanceCodes, distanceCodes.data());
        AssignCanonicalCodes(bitLengthLengths.data(), kBitLengthCodes, bitLengthCodes.data());
        out_.PutBits((2u << 1) | (last ? 1u : 0u), 3);
        out_.PutBits(static_cast<uint32_t>(literalCount - 257), 5);
        out_.PutBits(static_cast<uint32_t>(distanceCount - 1), 5);
        out_.PutBits(static_cast<uint32_t>(bitLengthCount - 4), 4);
        // Three bits suffice because these lengths are limited to 7.
        for (int i = 0; i < bitLengthCount; ++i) out_.PutBits(bitLengthLengths[kBitLengthOrder[i]], 3);
        auto sendCode = [&](int symbol, int extraCount, int extraValue) {
            out_.PutBits(bitLengthCodes[symbol], bitLengthLengths[symbol]);
            if (extraCount) out_.PutBits(static_cast<uint32_t>(extraValue), extraCount);
        };
        WalkCodeLengths(literalLengths.data(), literalCount, sendCode);
        WalkCodeLengths(distanceLengths.data(), distanceCount, sendCode);
        WriteSymbols(literalLengths.data(), literalCodes.data(), distanceLengths.data(), distanceCodes.data());
        compressedBits_ += 3 + dynamicBits;
    }
    // An empty member's single fixed block of 10 bits becomes 16, so the caller's division by 8
    // gives 2 bytes.
    if (last) compressedBits_ = (compressedBits_ + 7) & ~uint64_t{7};
    // Has to stay last, as the writers above still read symbols_ and coveredBytes_.
    Reset();
}

void BlockWriter::WriteStored(const uint8_t* data, bool last) {
    // The cast loses nothing, since EndBlock comes here only with at most 0xFFFF bytes.
    const uint32_t length = static_cast<uint32_t>(coveredBytes_);
    out_.PutBits(last ? 1u : 0u, 3);
    out_.AlignToByte();
    // The length goes out first, then its complement: 5 bytes give 0xFFFA0005, sent from the low
    // end.
    out_.PutBits(length | ((~length & 0xFFFFu) << 16), 32);
    out_.PutBytes(data, length);
    // Follows the alignment above: from 10 bits, the header leads to 13, rounded to 16, then 32
    // for the lengths and 40 for 5 bytes make 88.
    compressedBits_ = ((compressedBits_ + 3 + 7) & ~uint64_t{7}) + 32 + 8 * static_cast<uint64_t>(length);
}

void BlockWriter::WriteSymbols(const uint8_t* literalLengths, const uint16_t* literalCodes,
                               const uint8_t* distanceLengths, const uint16_t* distanceCodes) {
    for (unsigned i = 0; i < symbols_; ++i) {
        const unsigned value = lengthOrLiteral_[i];
        const unsigned distance = distance_[i];
        // Zero can mark a literal because match distances start at 1.
        if (distance == 0) {
            out_.PutBits(literalCodes[value], literalLengths[value]);
            continue;
        }
        // For a match, value is the length less 3. Length 14 is stored as 11 and gives code 9
        // (base 13), so symbol 266 with extra bit 1.
        const int lengthCode = kLengthCodeOf[value];
        const int symbol = kEndOfBlock + 1 + lengthCode;
        const unsigned lengthExtra = kLengthExtra[lengthCode];
        // Code and extra bits go out in one call, the code in the low bits so that it is sent
        // first. At most 15 + 5 bits are used here and 15 + 13 for the distance, which fits 32.
        out_.PutBits(literalCodes[symbol] |
                         ((value + kMinMatch - kLengthBase[lengthCode]) << literalLengths[symbol]),
                     literalLengths[symbol] + lengthExtra);
        // The table is indexed by distance less 1, but the base is the distance itself: distance
        // 10 gives code 6 (base 9) with extra value 1.
        const int distanceCode = DistanceCodeOf(distance - 1);
        const unsigned distanceExtra = kDistanceExtra[distanceCode];
        out_.PutBits(distanceCodes[distanceCode] |
                         ((distance - kDistanceBase[distanceCode]) << distanceLengths[distanceCode]),
                     distanceLengths[distanceCode] + distanceExtra);
    }
    out_.PutBits(literalCodes[kEndOfBlock], literalLengths[kEndOfBlock]);
}

}  // namespace zip::deflate
