// Content stamps and content comparison of loose files (see intzip_content.h).
#include "processor/zip/driver/intzip_content.h"

#include <sys/stat.h>

#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/crc32.h"

namespace intzip {

std::optional<ContentStamp> ReadContentStamp(const std::string& path) {
    dos::File file;
    if (dos::OpenFile(path, dos::Access::kRead, &file) != 0) return std::nullopt;
    struct stat status {};
    if (fstat(file.HostDescriptor(), &status) != 0) return std::nullopt;
    ContentStamp stamp;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = static_cast<uint64_t>(status.st_size);
    stamp.modifiedSeconds = status.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = status.st_mtim.tv_nsec;
    stamp.changedSeconds = status.st_ctim.tv_sec;
    stamp.changedNanoseconds = status.st_ctim.tv_nsec;
    return stamp;
}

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
