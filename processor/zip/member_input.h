// Member input: the 4096-byte input buffer that reads a member's compressed data from the
// archive, bounded by the member's compressed size.
//
// A refill reads min(bytes still to read, 4096) bytes from the file's current position (or
// from the archive's read window at the member's next offset) and subtracts what was actually
// read. When no bytes remain, or a read delivers none, the input
// is at its end and further bytes read as 0. A read error is kept (ReadError) and also ends
// the input. The encoders may use the same buffer over a disk file, bounded by its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/dos/dos.h"

namespace zip {

class ArchiveWindow;

class MemberInput {
public:
    static constexpr size_t kBufferSize = 4096;

    // Takes the buffer (throws std::bad_alloc when memory runs out).
    MemberInput();

    // Starts reading `size` bytes of `file` from its current position; the buffer is empty.
    void Start(dos::File* file, uint32_t size);
    // Starts reading `size` bytes from `offset` of the archive, through its read window.
    void StartWindow(ArchiveWindow* window, uint64_t offset, uint32_t size);
    // Starts reading `size` bytes from memory instead (raw streams in tests and benchmarks),
    // in the same 4096-byte pieces.
    void StartMemory(const uint8_t* data, uint32_t size);

    // Reads the next piece into the buffer, replacing what it held. Returns the bytes now held;
    // 0 means the input has ended.
    size_t Refill();

    // The next byte (NextInputByte); 0 once the input has ended.
    uint8_t NextByte() {
        if (position_ < count_) return buffer_[position_++];
        return NextByteAfterRefill();
    }

    // Unread bytes in the buffer, for readers that take several at once.
    const uint8_t* Next() const { return buffer_.get() + position_; }
    size_t Available() const { return count_ - position_; }
    void Consume(size_t n) { position_ += n; }

    // Set once a byte was asked for after the last one (or the read failed).
    bool AtEnd() const { return atEnd_; }
    // Bytes of the file not yet read into the buffer.
    uint32_t Remaining() const { return remaining_; }
    // The DOS error of a failed read, 0 otherwise.
    dos::Error ReadError() const { return readError_; }
    // Ends the input at once (an error stops the member): nothing more is read.
    void Stop();

    uint8_t* Buffer() { return buffer_.get(); }

private:
    uint8_t NextByteAfterRefill();

    std::unique_ptr<uint8_t[]> buffer_;
    dos::File* file_ = nullptr;
    ArchiveWindow* window_ = nullptr;
    uint64_t windowOffset_ = 0;
    const uint8_t* memory_ = nullptr;
    size_t count_ = 0;
    size_t position_ = 0;
    uint32_t remaining_ = 0;
    bool atEnd_ = false;
    dos::Error readError_ = 0;
};

}  // namespace zip
