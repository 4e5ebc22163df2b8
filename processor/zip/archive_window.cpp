// The archive's 64 KiB read window (see archive_window.h).
#include "processor/zip/archive_window.h"

#include <algorithm>
#include <cstring>

namespace zip {

// Reads at arbitrary offsets are served from one buffered stretch of the archive, which Fill()
// reloads from the requested offset whenever Read() steps outside it.
ArchiveWindow::ArchiveWindow(dos::File& archive) : archive_(archive), buffer_(new uint8_t[kSize]) {
    sizeError_ = archive_.Size(&size_);
}

dos::Error ArchiveWindow::Fill(uint64_t offset) {
    // Emptied first, so a failed read leaves no stale bytes that a later Read() could take as
    // valid.
    count_ = 0;
    if (sizeError_ != 0) return sizeError_;
    if (offset >= size_) return dos::kErrShortRead;
    size_t want = static_cast<size_t>(std::min<uint64_t>(kSize, size_ - offset));
    if (dos::Error error = archive_.ReadExactAt(offset, buffer_.get(), want)) return error;
    start_ = offset;
    count_ = want;
    return 0;
}

dos::Error ArchiveWindow::Read(uint64_t offset, void* out, size_t size) {
    auto* target = static_cast<uint8_t*>(out);
    while (size > 0) {
        // A request crossing the window's end loops and refills; bytes copied before a failure
        // stay in `out`.
        if (offset < start_ || offset >= start_ + count_) {
            if (dos::Error error = Fill(offset)) return error;
        }
        size_t at = static_cast<size_t>(offset - start_);
        size_t piece = std::min(size, count_ - at);
        std::memcpy(target, buffer_.get() + at, piece);
        target += piece;
        offset += piece;
        size -= piece;
    }
    return 0;
}

}  // namespace zip
