// Content and time stamp of loose files, compared with their members (see intzip_content.h).
#include "processor/zip/driver/intzip_content.h"

#include <vector>

#include "processor/zip/crc32.h"

namespace intzip {

// A file that cannot be opened or queried counts as different, so it is not taken for archived.
bool SameContentAsMember(const std::string& path, const zip::ZipMember& member) {
    dos::File file;
    dos::FileStatus status;
    if (dos::OpenFileNoFollow(path, &file) != 0 || file.Status(&status) != 0) return false;
    return OpenFileHolds(file, status.size, member.uncompressedSize, member.crc);
}

bool OpenFileHolds(dos::File& file, uint64_t size, uint32_t memberSize, uint32_t memberCrc) {
    // A size mismatch settles the answer without reading any data.
    if (size != memberSize) return false;
    std::vector<uint8_t> buffer(65536);
    uint32_t crc = zip::kCrc32Preset;
    uint64_t total = 0;
    for (;;) {
        size_t got = 0;
        if (file.Read(buffer.data(), buffer.size(), &got) != 0) return false;
        if (got == 0) break;
        crc = zip::Crc32Update(crc, buffer.data(), got);
        total += got;
    }
    // The byte total is checked again because the file may have grown or shrunk since its size was
    // taken. An empty file skips the update and compares the finalised preset.
    return total == memberSize && zip::Crc32Final(crc) == memberCrc;
}

// The stamp is written only on success; on an error the caller's value stays untouched, so the
// return code must be checked first.
dos::Error LooseFileStamp(const std::string& path, uint32_t* stamp) {
    dos::File file;
    dos::FileStatus status;
    if (dos::Error error = dos::OpenFileNoFollow(path, &file)) return error;
    if (dos::Error error = file.Status(&status)) return error;
    *stamp = (uint32_t{status.stamp.date} << 16) | status.stamp.time;
    return 0;
}

}  // namespace intzip
