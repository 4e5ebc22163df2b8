// The implode encoder's record store: memory first, then the spill file.
#include "processor/zip/implode_store.h"

#include <algorithm>
#include <cstring>

#include "processor/zip/implode.h"

namespace zip {

// The memory area gets its full size here, so Append and Read can copy by offset without growing
// it.
ImplodeRecordStore::ImplodeRecordStore() : memory_(kMemoryBytes) {}

ImplodeRecordStore::~ImplodeRecordStore() { RemoveSpillFile(); }

void ImplodeRecordStore::RemoveSpillFile() {
    // Without an open spill file nothing is deleted, so a file of that name which this store did
    // not create stays.
    if (!spill_.IsOpen()) return;
    spill_.Close();
    dos::DeleteFile(kImplodeSpillName);
}

dos::Error ImplodeRecordStore::Append(const uint8_t* data, size_t size) {
    if (stored_ < kMemoryBytes) {
        // A block may straddle the limit: with 57000 bytes stored, 2048 more split into 344 for
        // memory and 1704 for the file.
        const size_t take = std::min(size, static_cast<size_t>(kMemoryBytes - stored_));
        std::memcpy(memory_.data() + stored_, data, take);
        stored_ += take;
        data += take;
        size -= take;
    }
    if (size == 0) return dos::kOk;
    if (!spill_.IsOpen()) {
        dos::File file;
        if (dos::Error error = dos::CreateFile(kImplodeSpillName, 0, &file)) return error;
        spill_ = std::move(file);
    }
    if (dos::Error error = spill_.Write(data, size)) return error;
    // Counts memory and file bytes together; after a failed write only the part copied to memory
    // is counted.
    stored_ += size;
    return dos::kOk;
}

dos::Error ImplodeRecordStore::Rewind() {
    readPosition_ = 0;
    // File offset 0 holds record byte 57344.
    if (spill_.IsOpen()) return spill_.Seek(0, dos::SeekFrom::kStart);
    return dos::kOk;
}

dos::Error ImplodeRecordStore::Read(uint8_t* buffer, size_t size, size_t* got) {
    *got = 0;
    const uint64_t left = stored_ - readPosition_;
    // Capping at what is left keeps ReadExact from asking for more than was appended.
    size = static_cast<size_t>(std::min<uint64_t>(size, left));
    if (readPosition_ < kMemoryBytes) {
        const size_t take = std::min(size, static_cast<size_t>(kMemoryBytes - readPosition_));
        std::memcpy(buffer, memory_.data() + readPosition_, take);
        readPosition_ += take;
        *got += take;
        buffer += take;
        size -= take;
    }
    if (size == 0) return dos::kOk;
    if (dos::Error error = spill_.ReadExact(buffer, size)) return error;
    readPosition_ += size;
    *got += size;
    return dos::kOk;
}

}  // namespace zip
