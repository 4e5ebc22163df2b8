// Bit fields of a member's compressed data, least-significant bit first (ReadBits), for the
// shrink, reduce and implode decoders.
//
// Bytes come from the member input one at a time as bits are needed. Past the end of the data
// the missing bits read as zeros, and AtEnd() becomes true as soon as one of them has been
// taken (not merely looked at): that is the moment the end-of-input flag is set when bits are
// fetched only as a read needs them.
#pragma once

#include <cstdint>

#include "processor/zip/member_input.h"

namespace zip {

class BitReader {
public:
    explicit BitReader(MemberInput& input) : input_(input) {}

    // The next n bits (n <= 32) without taking them.
    uint32_t Peek(unsigned n) {
        while (count_ < n) {
            uint8_t byte = input_.NextByte();
            if (input_.AtEnd()) phantom_ += 8;
            bits_ |= static_cast<uint64_t>(byte) << count_;
            count_ += 8;
        }
        return static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1));
    }
    void Drop(unsigned n) {  // after Peek(n) or more
        bits_ >>= n;
        count_ -= n;
    }
    uint32_t Read(unsigned n) {
        uint32_t value = Peek(n);
        Drop(n);
        return value;
    }
    // A bit past the end of the data has been taken.
    bool AtEnd() const { return count_ < phantom_; }

private:
    MemberInput& input_;
    uint64_t bits_ = 0;
    unsigned count_ = 0;
    unsigned phantom_ = 0;
};

}  // namespace zip
