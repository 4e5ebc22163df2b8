// Member output: the 8193-byte buffer, CRC and progress (see member_output.h).
#include "processor/zip/member_output.h"

#include <algorithm>
#include <cstring>

#include "processor/zip/crc32.h"

namespace zip {

// Bytes arrive through the buffer or through WriteThrough, and both ways end in WriteOut. Totals
// grow when bytes are accepted, but the CRC only when they are written out, so a last Flush must
// come before Crc. The first error is kept and stops later writes.
MemberOutput::MemberOutput() : buffer_(new uint8_t[kBufferSize]) {}

void MemberOutput::Start(dos::File* file, uint32_t limit, bool crc, const Progress* progress,
                         uint32_t progressTotal) {
    file_ = file;
    capture_ = nullptr;
    index_ = 0;
    total_ = 0;
    limit_ = limit;
    keepCrc_ = crc;
    crc_ = kCrc32Preset;
    // Calling an empty std::function would throw, so it counts as none. Only the pointer is kept:
    // the callback must outlive the member.
    progress_ = (progress != nullptr && *progress) ? progress : nullptr;
    progressTotal_ = progressTotal;
    error_ = 0;
}

void MemberOutput::Put(const uint8_t* data, size_t size) {
    size = std::min<size_t>(size, limit_ - total_);
    while (size > 0 && error_ == 0) {
        // A run may straddle the buffer's end: at index 8190, 20 bytes are split into 3, a flush,
        // then 17 from index 0.
        size_t piece = std::min(size, kBufferSize - index_);
        std::memcpy(buffer_.get() + index_, data, piece);
        index_ += piece;
        total_ += static_cast<uint32_t>(piece);
        data += piece;
        size -= piece;
        if (index_ == kBufferSize) Flush();
    }
}

void MemberOutput::WriteOut(const uint8_t* data, size_t size) {
    if (keepCrc_) crc_ = Crc32Update(crc_, data, size);
    if (capture_ != nullptr) capture_->insert(capture_->end(), data, data + size);
    if (file_ != nullptr && size > 0) {
        dos::Error error = file_->Write(data, size);
        if (error != 0) {
            Fail(error);  // 101 when the disk is full, the DOS error otherwise
            return;
        }
    }
    if (progress_ != nullptr && !(*progress_)(total_, progressTotal_)) Fail(kZipErrCancelled);
}

void MemberOutput::Flush() {
    if (error_ != 0 || index_ == 0) return;
    size_t size = index_;
    // Only the index restarts; the old bytes stay readable as history until overwritten.
    index_ = 0;
    WriteOut(buffer_.get(), size);
}

void MemberOutput::WriteThrough(const uint8_t* data, size_t size) {
    if (error_ != 0) return;
    size = std::min<size_t>(size, limit_ - total_);
    // These bytes never enter the buffer, so Window does not show them.
    total_ += static_cast<uint32_t>(size);
    WriteOut(data, size);
}

uint32_t MemberOutput::Crc() const { return Crc32Final(crc_); }

}  // namespace zip
