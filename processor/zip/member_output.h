// Member output: the 8193-byte output buffer in front of a file (or of a sink that writes
// nothing), with the member's byte count, its CRC-32 register and the progress callback.
//
// Bytes are stored at the buffer's next index; when it holds 8193 bytes it is written out
// (FlushOutput): the CRC is updated over the bytes, they are written (a short write is 101),
// the buffer restarts at index 0 and OnProgress is called once (false is 2926). So byte number
// n of the member sits at index n mod 8193 until it is overwritten, which is what the reduce
// and implode decoders use as their window (Window, Total).
//
// A limit bounds how many bytes are accepted: once the total reaches it, further bytes are
// dropped and Done() tells the decoder to stop (extraction uses the member's uncompressed size,
// so one member cannot grow past what it declares). After an error nothing more is written
// and Done() is true as well. The encoders can use the same buffer in front of the new archive,
// without CRC and progress, counting the compressed bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"

namespace zip {

class MemberOutput {
public:
    static constexpr size_t kBufferSize = 8193;
    using Progress = std::function<bool(uint32_t done, uint32_t total)>;

    // Takes the buffer (throws std::bad_alloc when memory runs out).
    MemberOutput();

    // Starts a member. `file` null: a sink that writes nothing. `limit`: most bytes accepted.
    // `crc`: keep the CRC register over the bytes. `progress` (may be null or empty): called
    // after each write with (total, progressTotal).
    void Start(dos::File* file, uint32_t limit, bool crc, const Progress* progress,
               uint32_t progressTotal);

    // Also appends every byte written to `memory` (raw streams in tests and benchmarks); call
    // after Start.
    void CaptureTo(std::vector<uint8_t>* memory) { capture_ = memory; }

    // PutByte: stores one byte, flushing when the buffer is full.
    void PutByte(uint8_t byte) {
        if (total_ >= limit_) return;
        buffer_[index_++] = byte;
        ++total_;
        if (index_ == kBufferSize) Flush();
    }

    // Stores a run of bytes through the buffer (as repeated PutByte, only faster).
    void Put(const uint8_t* data, size_t size);

    // Writes a block straight to the file, bypassing the buffer (stored data): CRC, write,
    // total, one OnProgress call. The buffer must be empty.
    void WriteThrough(const uint8_t* data, size_t size);

    // FlushOutput: writes the buffered bytes, if any, and calls OnProgress. Does nothing after
    // an error.
    void Flush();

    // The decoder should stop: the limit is reached or an error is pending.
    bool Done() const { return total_ >= limit_ || error_ != 0; }
    // Bytes accepted so far.
    uint32_t Total() const { return total_; }
    // Bytes still accepted before the limit.
    uint32_t Room() const { return limit_ - total_; }
    // Bytes in the buffer not yet written.
    size_t Buffered() const { return index_; }
    // The finished CRC-32 of the bytes written so far (flush first).
    uint32_t Crc() const;
    ZipError Error() const { return error_; }
    // Stops the member with an error (the first one is kept).
    void Fail(ZipError error) {
        if (error_ == 0) error_ = error;
    }

    // The window of the reduce and implode decoders: byte number n at index n mod 8193.
    const uint8_t* Window() const { return buffer_.get(); }

private:
    void WriteOut(const uint8_t* data, size_t size);

    std::unique_ptr<uint8_t[]> buffer_;
    dos::File* file_ = nullptr;
    std::vector<uint8_t>* capture_ = nullptr;
    size_t index_ = 0;
    uint32_t total_ = 0;
    uint32_t limit_ = 0;
    bool keepCrc_ = false;
    uint32_t crc_ = 0;
    const Progress* progress_ = nullptr;
    uint32_t progressTotal_ = 0;
    ZipError error_ = 0;
};

}  // namespace zip
