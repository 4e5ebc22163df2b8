// The deflate encoder's front half: the 16 KB sliding window, the hash chains and the lazy
// match search, feeding the block writer.
//
// The window buffer holds two windows (32768 bytes). Strings of three bytes are hashed into
// 16384 chain heads (h = ((h << 5) ^ byte) & 0x3FFF); each position links to the previous one
// with the same hash (positions are 16-bit, 0 = none). When the current position reaches the
// last 16384 + 16122 bytes, the upper half moves down and every stored position drops by 16384.
// Matches reach back at most 16122 bytes; a match of length 3 farther than 4096 bytes is not
// worth its distance code and is dropped.
//
// The window and the tables are reused from member to member (scratch_buffers.h). What the
// search may read is put back as a fresh buffer has it: the chain heads and the part of the
// window the last member wrote are zeroed (the search reads past the input's end, cutting what
// it finds there to the lookahead, so those bytes must not depend on earlier members). The
// chain links need no clearing: a link is read only from a position inserted in this member.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "processor/zip/deflate_block.h"
#include "processor/zip/deflate_codes.h"
#include "processor/zip/scratch_buffers.h"
#include "processor/zip/zip_compress.h"

namespace zip {

namespace {

using namespace deflate;

constexpr unsigned kWindowSize = 16384;
constexpr unsigned kWindowMask = kWindowSize - 1;
constexpr unsigned kHashSize = 16384;
constexpr unsigned kHashMask = kHashSize - 1;
constexpr unsigned kHashShift = 5;
constexpr unsigned kMinLookahead = kMaxMatch + kMinMatch + 1;  // 262
constexpr unsigned kMaxDistance = kWindowSize - kMinLookahead;  // 16122
constexpr unsigned kTooFar = 4096;
// The match search compares 8 bytes at a time up to kMaxMatch bytes from the current string,
// which at the end of the input may start near the end of the window: the buffer carries that
// much zeroed room behind the window (what is read there is cut off by the lookahead).
constexpr unsigned kWindowSlack = kMaxMatch + sizeof(uint64_t);

struct LevelParameters {
    unsigned goodLength;  // a previous match this long quarters the chain search
    unsigned lazyLimit;   // a previous match this long is taken without searching further
    unsigned chainLimit;  // candidates examined per search
    uint16_t flags;       // general-purpose flag bits of the member
};

constexpr LevelParameters kLevels[10] = {
    {8, 64, 128, 0},  // (level 0 is not a level; it is never used)
    {4, 4, 16, 4},      {6, 8, 16, 0},     {8, 16, 32, 0},     {8, 32, 64, 0},     {8, 64, 128, 0},
    {8, 128, 256, 0},   {8, 128, 512, 0},  {32, 258, 1024, 0}, {32, 258, 4096, 2},
};

int EffectiveLevel(int level) { return level >= 1 && level <= 9 ? level : 5; }

struct MatchBuffers {
    std::vector<uint8_t> window = std::vector<uint8_t>(2 * kWindowSize + kWindowSlack, 0);
    std::vector<uint16_t> head = std::vector<uint16_t>(kHashSize, 0);
    std::vector<uint16_t> prev = std::vector<uint16_t>(kWindowSize, 0);
    size_t windowWritten = 0;  // bytes of the window the last member may have written
};

inline uint16_t Load16(const uint8_t* p) {
    uint16_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

inline uint64_t Load64(const uint8_t* p) {
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

class Deflater {
public:
    Deflater(int level, const InputSource& input, BitWriter& out)
        : level_(EffectiveLevel(level)),
          parameters_(kLevels[level_]),
          input_(input),
          out_(out),
          blocks_(out, level_) {
        std::fill_n(window_, buffers_->windowWritten, 0);
        std::fill_n(head_, kHashSize, 0);
        buffers_->windowWritten = 0;
    }

    EncodeResult Run();

private:
    dos::Error Fill();
    void Slide();
    unsigned Insert(unsigned position) {
        hash_ = ((hash_ << kHashShift) ^ window_[position + 2]) & kHashMask;
        unsigned previous = head_[hash_];
        prev_[position & kWindowMask] = static_cast<uint16_t>(previous);
        head_[hash_] = static_cast<uint16_t>(position);
        return previous;
    }
    unsigned LongestMatch(unsigned candidate);
    void EndBlock(bool last) {
        const uint8_t* data = blockStart_ >= 0 ? &window_[static_cast<size_t>(blockStart_)] : nullptr;
        blockStart_ += static_cast<int64_t>(blocks_.CoveredBytes());
        blocks_.EndBlock(data, last);
    }

    const int level_;
    const LevelParameters parameters_;
    const InputSource& input_;
    BitWriter& out_;
    BlockWriter blocks_;
    Scratch<MatchBuffers> buffers_;
    uint8_t* const window_ = buffers_->window.data();
    uint16_t* const head_ = buffers_->head.data();
    uint16_t* const prev_ = buffers_->prev.data();
    unsigned hash_ = 0;
    unsigned position_ = 0;   // the current string
    unsigned lookahead_ = 0;  // valid bytes from position_ on
    unsigned matchStart_ = 0;
    unsigned prevLength_ = 0;
    int64_t blockStart_ = 0;  // window position of the current block's first byte; < 0 once slid out
    bool endOfInput_ = false;
    size_t written_ = 0;  // the window's bytes this member has written
};

dos::Error Deflater::Fill() {
    while (lookahead_ < kMinLookahead && !endOfInput_) {
        if (position_ >= kWindowSize + kMaxDistance) Slide();
        size_t free = 2 * kWindowSize - position_ - lookahead_;
        size_t got = 0;
        // A failing read may have written all it was offered.
        buffers_->windowWritten = std::max<size_t>(written_, position_ + lookahead_ + free);
        if (dos::Error error = input_(&window_[position_ + lookahead_], free, &got)) return error;
        lookahead_ += static_cast<unsigned>(got);
        written_ = std::max<size_t>(written_, position_ + lookahead_);
        buffers_->windowWritten = written_;
        if (got < free) endOfInput_ = true;
    }
    return 0;
}

void Deflater::Slide() {
    std::memcpy(window_, window_ + kWindowSize, kWindowSize);
    matchStart_ -= kWindowSize;  // may wrap; only differences of positions are used
    position_ -= kWindowSize;
    blockStart_ -= kWindowSize;
    for (uint16_t* entry = head_; entry != head_ + kHashSize; ++entry) {
        *entry = static_cast<uint16_t>(*entry >= kWindowSize ? *entry - kWindowSize : 0);
    }
    for (uint16_t* entry = prev_; entry != prev_ + kWindowSize; ++entry) {
        *entry = static_cast<uint16_t>(*entry >= kWindowSize ? *entry - kWindowSize : 0);
    }
}

unsigned Deflater::LongestMatch(unsigned candidate) {
    unsigned chain = parameters_.chainLimit;
    if (prevLength_ >= parameters_.goodLength) chain >>= 2;
    const uint8_t* const window = window_;
    const uint16_t* const prev = prev_;
    const uint8_t* const scan = window + position_;
    const unsigned limit = position_ > kMaxDistance ? position_ - kMaxDistance : 0;
    unsigned best = prevLength_;
    unsigned bestStart = matchStart_;
    const uint16_t scanStart = Load16(scan);
    uint16_t scanEnd = Load16(scan + best - 1);
    do {
        const uint8_t* const match = window + candidate;
        if (Load16(match + best - 1) != scanEnd || Load16(match) != scanStart) [[likely]] continue;
        unsigned length = 2;
        while (length < static_cast<unsigned>(kMaxMatch)) {
            uint64_t difference = Load64(scan + length) ^ Load64(match + length);
            if (difference != 0) {
                length += static_cast<unsigned>(std::countr_zero(difference)) >> 3;
                break;
            }
            length += 8;
        }
        if (length > static_cast<unsigned>(kMaxMatch)) length = kMaxMatch;
        if (length > best) {
            bestStart = candidate;
            best = length;
            if (length >= static_cast<unsigned>(kMaxMatch)) break;
            scanEnd = Load16(scan + best - 1);
        }
    } while ((candidate = prev[candidate & kWindowMask]) > limit && --chain != 0);
    matchStart_ = bestStart;
    return best;
}

EncodeResult Deflater::Run() {
    EncodeResult result;
    if ((result.error = Fill()) != 0) return result;
    if (lookahead_ >= 2) hash_ = ((window_[0] << kHashShift) ^ window_[1]) & kHashMask;

    unsigned matchLength = kMinMatch - 1;
    bool literalPending = false;
    while (true) {
        if (lookahead_ < kMinLookahead) {
            if ((result.error = Fill()) != 0) return result;
            if (lookahead_ == 0) break;
        }
        unsigned chainHead = lookahead_ >= static_cast<unsigned>(kMinMatch) ? Insert(position_) : 0;

        prevLength_ = matchLength;
        const unsigned prevMatch = matchStart_;
        matchLength = kMinMatch - 1;
        if (chainHead != 0 && prevLength_ < parameters_.lazyLimit && position_ - chainHead <= kMaxDistance) {
            matchLength = LongestMatch(chainHead);
            if (matchLength > lookahead_) matchLength = lookahead_;
            if (matchLength == static_cast<unsigned>(kMinMatch) && position_ - matchStart_ > kTooFar) {
                matchLength = kMinMatch - 1;
            }
        }

        if (prevLength_ >= static_cast<unsigned>(kMinMatch) && matchLength <= prevLength_) {
            const unsigned lastInsert = position_ + lookahead_ - kMinMatch;
            const bool endBlock = blocks_.TallyMatch(position_ - 1 - prevMatch, prevLength_);
            // The match began at the previous position; its strings from here on join the chains.
            lookahead_ -= prevLength_ - 1;
            for (unsigned remaining = prevLength_ - 2; remaining > 0; --remaining) {
                if (++position_ <= lastInsert) Insert(position_);
            }
            ++position_;
            literalPending = false;
            matchLength = kMinMatch - 1;
            if (endBlock) EndBlock(false);
        } else if (literalPending) {
            if (blocks_.TallyLiteral(window_[position_ - 1])) EndBlock(false);
            ++position_;
            --lookahead_;
        } else {
            literalPending = true;
            ++position_;
            --lookahead_;
        }
    }
    if (literalPending) blocks_.TallyLiteral(window_[position_ - 1]);
    EndBlock(true);

    result.error = out_.Flush();
    result.compressedBytes = blocks_.CompressedBits() / 8;
    result.textFlagKnown = blocks_.TextFlagKnown();
    result.looksLikeText = blocks_.LooksLikeText();
    return result;
}

}  // namespace

EncodeResult DeflateStream(int level, const InputSource& input, BitWriter& out) {
    Deflater deflater(level, input, out);
    return deflater.Run();
}

uint16_t DeflateLevelFlags(int level) { return kLevels[EffectiveLevel(level)].flags; }

}  // namespace zip
