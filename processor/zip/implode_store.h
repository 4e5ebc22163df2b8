// The record store of the implode encoder: the match records of the first pass, kept in a
// memory area of 57344 bytes and, once that is full, in the spill file "{TPS}.$$$" in the
// current directory (created, or a leftover of that name overwritten, on the first overflow).
// The second pass reads the records back in the order they were stored. The spill file is
// closed and deleted when the store is destroyed, whatever happened before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dos/dos.h"

namespace zip {

class ImplodeRecordStore {
public:
    static constexpr size_t kMemoryBytes = 57344;

    ImplodeRecordStore();
    ~ImplodeRecordStore();
    ImplodeRecordStore(const ImplodeRecordStore&) = delete;
    ImplodeRecordStore& operator=(const ImplodeRecordStore&) = delete;

    // Appends record bytes; a DOS error when the spill file cannot be created or written
    // (101 for a short write).
    dos::Error Append(const uint8_t* data, size_t size);
    uint64_t BytesStored() const { return stored_; }

    // Starts reading from the first record stored.
    dos::Error Rewind();
    // Reads up to `size` further bytes; `*got` is 0 after the last one.
    dos::Error Read(uint8_t* buffer, size_t size, size_t* got);

private:
    void RemoveSpillFile();

    std::vector<uint8_t> memory_;
    dos::File spill_;
    uint64_t stored_ = 0;
    uint64_t readPosition_ = 0;
};

}  // namespace zip
