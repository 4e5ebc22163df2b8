// Recovery of an interrupted rewrite (see rewrite_recovery.h).
#include "processor/zip/rewrite_recovery.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/rewrite_naming.h"
#include "processor/zip/zip_format.h"

namespace zip {

namespace {

// Judges by a file's content which of the archive and its copy is kept. IsCompleteArchive accepts
// a file only when an end record accounts for its layout up to the last byte.
// RecoverInterruptedRewrite asks about the archive first and about the copy only if that fails;
// when neither is complete, both stay and 0 is returned.
constexpr size_t kEndRecordSize = kSignatureSize + kEndBodySize;  // 22

}  // namespace

bool IsCompleteArchive(std::string_view name) {
    dos::File file;
    if (dos::OpenFile(name, dos::Access::kRead, &file) != 0) return false;
    uint64_t size = 0;
    if (file.Size(&size) != 0 || size < kEndRecordSize) return false;
    // The comment length has 16 bits, so the record can start no earlier than 22 + 65535 = 65557
    // bytes before the end.
    const uint64_t tail = std::min<uint64_t>(size, kEndRecordSize + 0xFFFF);
    std::vector<uint8_t> bytes(static_cast<size_t>(tail));
    if (file.Seek(static_cast<int64_t>(size - tail), dos::SeekFrom::kStart) != 0) return false;
    if (file.ReadExact(bytes.data(), bytes.size()) != 0) return false;
    // Goes backwards from the last offset where a whole record fits; a 22-byte file is tested at
    // offset 0 only.
    for (size_t i = bytes.size() - kEndRecordSize + 1; i-- > 0;) {
        if (std::memcmp(bytes.data() + i, kEndSignature, kSignatureSize) != 0) continue;
        const ZipEndRecord end = LoadEndBody(bytes.data() + i + kSignatureSize);
        const uint64_t recordAt = size - tail + i;
        // The signature's bytes may also occur by chance inside a comment, so a match whose
        // lengths don't fit is passed over and the search goes on.
        if (recordAt + kEndRecordSize + end.commentLength != size) continue;
        if (static_cast<uint64_t>(end.directoryOffset) + end.directorySize != recordAt) continue;
        // An empty archive has no central header whose signature could be checked.
        if (end.entriesTotal == 0) return true;
        uint8_t signature[kSignatureSize];
        return file.Seek(end.directoryOffset, dos::SeekFrom::kStart) == 0 &&
               file.ReadExact(signature, sizeof signature) == 0 &&
               std::memcmp(signature, kCentralSignature, kSignatureSize) == 0;
    }
    return false;
}

ZipError RecoverInterruptedRewrite(std::string_view archiveName, bool* restored) {
    const std::string copy = RewriteCopyName(archiveName);
    if (!dos::Exists(copy, dos::Existence::kAnyEntry)) return 0;
    if (IsCompleteArchive(archiveName)) {
        RemoveFile(copy);
    } else if (IsCompleteArchive(copy)) {
        if (dos::Error error = dos::ReplaceFile(copy, archiveName)) return error;
        if (restored) *restored = true;
    }
    return 0;
}

void RemoveFile(std::string_view name) {
    dos::SetAttributes(name, 0);
    dos::DeleteFile(name);
}

}  // namespace zip
