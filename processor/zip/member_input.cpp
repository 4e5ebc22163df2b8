// Member input: refills bounded by the member's compressed size (see member_input.h).
#include "processor/zip/member_input.h"

#include <algorithm>
#include <cstring>

#include "processor/zip/archive_window.h"

namespace zip {

// A Start call picks one of three sources (file, archive window or memory) and resets the
// counters. Refill then copies the next piece into the one shared buffer, and NextByte comes here
// only when that buffer is used up. Each refill overwrites the buffer, so a pointer from Next is
// good only until then.
MemberInput::MemberInput() : buffer_(new uint8_t[kBufferSize]) {}

void MemberInput::Start(dos::File* file, uint32_t size) {
    file_ = file;
    window_ = nullptr;
    memory_ = nullptr;
    remaining_ = size;
    count_ = 0;
    position_ = 0;
    atEnd_ = false;
    readError_ = 0;
}

void MemberInput::StartWindow(ArchiveWindow* window, uint64_t offset, uint32_t size) {
    // Start clears every source, so the window has to be set after it.
    Start(nullptr, size);
    window_ = window;
    windowOffset_ = offset;
}

void MemberInput::StartMemory(const uint8_t* data, uint32_t size) {
    Start(nullptr, size);
    memory_ = data;
}

size_t MemberInput::Refill() {
    count_ = 0;
    position_ = 0;
    if (remaining_ == 0 || (file_ == nullptr && window_ == nullptr && memory_ == nullptr) || readError_ != 0) {
        atEnd_ = true;
        return 0;
    }
    // With full reads, a 5000-byte member arrives as 4096 bytes, then 904, then 0.
    size_t want = std::min<size_t>(remaining_, kBufferSize);
    if (memory_ != nullptr) {
        std::memcpy(buffer_.get(), memory_, want);
        memory_ += want;
        remaining_ -= static_cast<uint32_t>(want);
        count_ = want;
        return want;
    }
    // The window read returns no count, so its success stands for the whole piece.
    size_t got = want;
    dos::Error error = window_ != nullptr ? window_->Read(windowOffset_, buffer_.get(), want)
                                          : file_->Read(buffer_.get(), want, &got);
    windowOffset_ += want;
    if (error != 0) {
        readError_ = error;
        remaining_ = 0;
        atEnd_ = true;
        return 0;
    }
    if (got == 0) {
        // A file shorter than the declared size ends here, and later refills return 0 without
        // reading again.
        remaining_ = 0;
        atEnd_ = true;
        return 0;
    }
    remaining_ -= static_cast<uint32_t>(got);
    count_ = got;
    return got;
}

uint8_t MemberInput::NextByteAfterRefill() {
    if (Refill() == 0) return 0;
    return buffer_[position_++];
}

void MemberInput::Stop() {
    remaining_ = 0;
    count_ = 0;
    position_ = 0;
    atEnd_ = true;
}

}  // namespace zip
