// Content comparison of loose files with their members (see intzip_content.h).
#include "processor/zip/driver/intzip_content.h"

#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/crc32.h"

namespace intzip {

bool SameContentAsMember(const std::string& path, const zip::ZipMember& member) {
    dos::File file;
    if (dos::OpenFile(path, dos::Access::kRead, &file) != 0) return false;
    uint64_t size = 0;
    if (file.Size(&size) != 0 || size != member.uncompressedSize) return false;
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
    return total == member.uncompressedSize && zip::Crc32Final(crc) == member.crc;
}

}  // namespace intzip
