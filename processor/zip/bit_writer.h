// The LSB-first bit writer shared by the shrink, deflate and implode encoders.
//
// Codes are appended least-significant bit first, as ZIP's compressed formats pack them. Whole
// bytes collect in an output buffer (8193 bytes, the engine's output buffer size) that is
// handed to a caller-supplied sink whenever the next piece would not fit, and once more by
// Flush(). Counts are 64-bit throughout, so no member is too long to count.
//
// A sink failure is sticky: the first error is kept, later output is dropped, and every call
// that could write reports it. Encoders check error() (or Flush()'s result) and stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/dos/dos.h"

namespace zip {

// Receives whole bytes; returns a DOS error number (0 = all written).
using ByteSink = std::function<dos::Error(const uint8_t* data, size_t size)>;

class BitWriter {
public:
    static constexpr size_t kDefaultBufferSize = 8193;

    explicit BitWriter(ByteSink sink, size_t bufferSize = kDefaultBufferSize)
        : sink_(std::move(sink)), buffer_(bufferSize < 16 ? 16 : bufferSize) {}

    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    // Appends the low `count` bits of `value` (count 0..32; higher bits of value must be 0).
    void PutBits(uint32_t value, unsigned count) {
        accumulator_ |= static_cast<uint64_t>(value) << pending_;
        pending_ += count;
        bitsWritten_ += count;
        if (pending_ >= 32) {
            if (used_ + 4 > buffer_.size()) Drain();
            uint32_t word = static_cast<uint32_t>(accumulator_);
            uint8_t* out = buffer_.data() + used_;
            out[0] = static_cast<uint8_t>(word);
            out[1] = static_cast<uint8_t>(word >> 8);
            out[2] = static_cast<uint8_t>(word >> 16);
            out[3] = static_cast<uint8_t>(word >> 24);
            used_ += 4;
            accumulator_ >>= 32;
            pending_ -= 32;
        }
    }

    // Pads with zero bits up to the next byte boundary.
    void AlignToByte() {
        unsigned pad = (8 - (pending_ & 7)) & 7;
        if (pad) PutBits(0, pad);
        MovePendingBytes();
    }

    // Appends raw bytes at a byte boundary (pads first when needed).
    void PutBytes(const uint8_t* data, size_t size) {
        AlignToByte();
        bitsWritten_ += static_cast<uint64_t>(size) * 8;
        while (size > 0) {
            if (used_ == buffer_.size()) Drain();
            size_t room = buffer_.size() - used_;
            size_t take = size < room ? size : room;
            std::memcpy(buffer_.data() + used_, data, take);
            used_ += take;
            data += take;
            size -= take;
        }
    }

    // Pads to a byte and hands everything buffered to the sink. Returns the sticky error.
    dos::Error Flush() {
        AlignToByte();
        Drain();
        return error_;
    }

    // Bits appended so far (padding included).
    uint64_t BitsWritten() const { return bitsWritten_; }
    // Whole bytes the appended bits fill, rounded up (what Flush() will have produced).
    uint64_t BytesWritten() const { return (bitsWritten_ + 7) / 8; }
    // Bytes the sink has accepted so far.
    uint64_t BytesSunk() const { return bytesSunk_; }
    // The first sink error, 0 when none.
    dos::Error error() const { return error_; }

private:
    // Moves whole bytes from the accumulator into the buffer.
    void MovePendingBytes() {
        while (pending_ >= 8) {
            if (used_ == buffer_.size()) Drain();
            buffer_[used_++] = static_cast<uint8_t>(accumulator_);
            accumulator_ >>= 8;
            pending_ -= 8;
        }
    }

    void Drain() {
        if (used_ == 0) return;
        if (error_ == 0) {
            error_ = sink_(buffer_.data(), used_);
            if (error_ == 0) bytesSunk_ += used_;
        }
        used_ = 0;
    }

    ByteSink sink_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
    uint64_t accumulator_ = 0;
    unsigned pending_ = 0;
    uint64_t bitsWritten_ = 0;
    uint64_t bytesSunk_ = 0;
    dos::Error error_ = 0;
};

}  // namespace zip
