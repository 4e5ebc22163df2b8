// The archive read through a 64 KiB window: each read is a pread(2) at the offset asked for,
// so one read covers the local headers and data of many small members in a row, and the
// archive's file position is never moved. The archive's size is read once, when the window is
// made; bytes past it read as a short read (100), as a member that claims more than the
// archive holds must fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/dos/dos.h"

namespace zip {

class ArchiveWindow {
public:
    static constexpr size_t kSize = 65536;

    // Takes the buffer (throws std::bad_alloc when memory runs out).
    explicit ArchiveWindow(dos::File& archive);

    // The archive's size when the window was made (its error, if the size could not be read).
    dos::Error Size(uint64_t* size) const {
        *size = size_;
        return sizeError_;
    }
    // Copies `size` bytes from `offset` into `out`, or fails (100 past the end).
    dos::Error Read(uint64_t offset, void* out, size_t size);

private:
    dos::Error Fill(uint64_t offset);

    dos::File& archive_;
    std::unique_ptr<uint8_t[]> buffer_;
    uint64_t start_ = 0;  // the archive offset of buffer_[0]
    size_t count_ = 0;    // bytes held
    uint64_t size_ = 0;
    dos::Error sizeError_ = 0;
};

}  // namespace zip
