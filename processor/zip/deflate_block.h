// The deflate block writer: buffers literals and matches with their frequencies, decides where
// a block ends, and writes each block in whichever of the three forms (stored, fixed codes,
// dynamic codes) is smallest by exact count.
//
// Block ends: at 16383 buffered symbols (or 16384 matches); above level 2 also at every
// 4096th symbol when fewer than half the symbols are matches and the rough estimate of the
// block's compressed size (8 bits per symbol plus 5 and the extra bits per distance) is below
// half of the input it covers. A stored block needs the block's bytes, which the caller passes
// while they are still in its window.
//
// The text flag is judged once, at the first block end: text when the literals 7..127, divided
// by four, are at least as many as the literals 0..6 and 128..255.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "processor/zip/bit_writer.h"
#include "processor/zip/deflate_codes.h"
#include "processor/zip/scratch_buffers.h"

namespace zip::deflate {

class BlockWriter {
public:
    static constexpr unsigned kSymbolBufferSize = 16384;

    BlockWriter(BitWriter& out, int level);

    // Buffers one literal; true when the block should end now.
    bool TallyLiteral(uint8_t byte) {
        lengthOrLiteral_[symbols_] = byte;
        distance_[symbols_] = 0;
        ++literalFrequency_[byte];
        ++coveredBytes_;
        return AfterTally();
    }

    // Buffers one match (distance 1..32768, length 3..258); true when the block should end now.
    bool TallyMatch(unsigned distance, unsigned length) {
        unsigned lengthMinus3 = length - kMinMatch;
        lengthOrLiteral_[symbols_] = static_cast<uint8_t>(lengthMinus3);
        distance_[symbols_] = static_cast<uint16_t>(distance);
        ++literalFrequency_[kEndOfBlock + 1 + kLengthCodeOf[lengthMinus3]];
        ++distanceFrequency_[DistanceCodeOf(distance - 1)];
        ++matches_;
        coveredBytes_ += length;
        return AfterTally();
    }

    // Writes the buffered symbols as one block. `data` holds the block's input bytes when they
    // are still available (a stored block is possible), else nullptr.
    void EndBlock(const uint8_t* data, bool last);

    // Input bytes the buffered symbols cover.
    uint64_t CoveredBytes() const { return coveredBytes_; }
    // Exact compressed length so far, in bits (rounded up to a byte after the last block).
    uint64_t CompressedBits() const { return compressedBits_; }
    // The text flag, once the first block has ended.
    bool TextFlagKnown() const { return textFlagKnown_; }
    bool LooksLikeText() const { return looksLikeText_; }

private:
    bool AfterTally() {
        ++symbols_;
        if (symbols_ == kSymbolBufferSize - 1 || matches_ == kSymbolBufferSize) return true;
        if (level_ > 2 && (symbols_ & 0xFFF) == 0) return WorthEndingEarly();
        return false;
    }
    bool WorthEndingEarly() const;
    void JudgeText();
    void WriteStored(const uint8_t* data, bool last);
    void WriteSymbols(const uint8_t* literalLengths, const uint16_t* literalCodes,
                      const uint8_t* distanceLengths, const uint16_t* distanceCodes);
    void Reset();

    // The symbol buffers, reused from member to member; every entry is written before it is read.
    struct SymbolBuffers {
        std::vector<uint8_t> lengthOrLiteral = std::vector<uint8_t>(kSymbolBufferSize);  // literal, or length - 3
        std::vector<uint16_t> distance = std::vector<uint16_t>(kSymbolBufferSize);       // 0 for a literal
    };

    BitWriter& out_;
    int level_;
    Scratch<SymbolBuffers> buffers_;
    uint8_t* const lengthOrLiteral_ = buffers_->lengthOrLiteral.data();
    uint16_t* const distance_ = buffers_->distance.data();
    unsigned symbols_ = 0;
    unsigned matches_ = 0;
    uint64_t coveredBytes_ = 0;
    std::array<uint32_t, kLiteralLengthCodes> literalFrequency_{};
    std::array<uint32_t, kDistanceCodes> distanceFrequency_{};
    uint64_t compressedBits_ = 0;
    bool textFlagKnown_ = false;
    bool looksLikeText_ = false;
};

}  // namespace zip::deflate
