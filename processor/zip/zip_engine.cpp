// Opening, creating and closing an archive, the end-record search, and the setters that need
// more than one line.
//
// Opening recovers an interrupted rewrite first (zip_rewrite.h), so a crash during ZipAdd,
// ZipFreshen or ZipDelete never leaves the caller with a broken archive while a complete copy
// exists. Creating replaces an existing file only when it holds no end record and no complete
// copy of it exists: the unfinished first write of a new archive, which no open can read.
//
// The end record is searched backwards: a 64-byte block at the end of the file first (so an
// archive whose comment is 42 bytes or shorter costs one read), then 60-byte steps, each block
// searched together with the first 4 bytes of the block after it, so a signature that
// straddles two blocks is found. The first occurrence in a block counts.
#include <algorithm>
#include <cstring>

#include "processor/zip/zip_engine.h"
#include "processor/zip/zip_format.h"
#include "processor/zip/zip_rewrite.h"

namespace zip {

namespace {

constexpr size_t kFirstBlock = 64;
constexpr size_t kStep = 60;
constexpr size_t kOverlap = 4;

// Index of the first end signature in data[0..size), or -1.
long FindEndSignature(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + kSignatureSize <= size; ++i) {
        if (std::memcmp(data + i, kEndSignature, kSignatureSize) == 0) return static_cast<long>(i);
    }
    return -1;
}

void ResetSettings(ZipEngine& engine, std::string_view archiveName) {
    engine.archiveName.assign(archiveName);
    ZipClearOption(engine, OptKeepExtra);
    engine.newArchiveFlag = false;
    engine.freshening = false;
    engine.compressionMode = kModeBestMethod;
    engine.implodeMatchLength = 4;
    engine.implodeRepetitions = 4;
    engine.deflateLevel = 5;
}

// Appends ".ZIP" when the last component of the name has no extension.
std::string WithDefaultExtension(std::string_view name) {
    std::string result(name);
    size_t start = result.find_last_of("\\/:");
    start = start == std::string::npos ? 0 : start + 1;
    if (result.find('.', start) == std::string::npos) result += ".ZIP";
    return result;
}

}  // namespace

ZipError LocateEndRecord(ZipEngine& engine) {
    dos::File& file = engine.archive;
    if (engine.endRecordPosition) {
        engine.lastError = file.Seek(*engine.endRecordPosition, dos::SeekFrom::kStart);
        return engine.lastError;
    }
    uint64_t size = 0;
    if (dos::Error error = file.Size(&size); error != 0) return engine.lastError = error;
    // Too short to hold an end record at all.
    if (size < kSignatureSize + kEndBodySize) return engine.lastError = kZipErrNoEndRecord;

    uint8_t block[kFirstBlock];
    uint64_t start = size > kFirstBlock ? size - kFirstBlock : 0;
    size_t length = static_cast<size_t>(std::min<uint64_t>(size, kFirstBlock));
    auto readAt = [&](uint64_t at, size_t count) -> dos::Error {
        if (dos::Error error = file.Seek(static_cast<int64_t>(at), dos::SeekFrom::kStart))
            return error;
        return file.ReadExact(block, count);
    };
    if (dos::Error error = readAt(start, length); error != 0) return engine.lastError = error;
    long found = FindEndSignature(block, length);
    while (found < 0 && start > 0) {
        // Keep the first bytes of this block behind the next one read.
        uint8_t kept[kOverlap];
        std::memcpy(kept, block, kOverlap);
        size_t count = static_cast<size_t>(std::min<uint64_t>(start, kStep));
        start -= count;
        if (dos::Error error = readAt(start, count); error != 0) return engine.lastError = error;
        std::memcpy(block + count, kept, kOverlap);
        found = FindEndSignature(block, count + kOverlap);
    }
    if (found < 0) return engine.lastError = kZipErrNoEndRecord;
    uint64_t body = start + static_cast<uint64_t>(found) + kSignatureSize;
    engine.endRecordPosition = static_cast<uint32_t>(body);
    engine.lastError = file.Seek(static_cast<int64_t>(body), dos::SeekFrom::kStart);
    return engine.lastError;
}

ZipError ZipOpen(ZipEngine& engine, std::string_view archiveName) {
    ZipClose(engine);
    engine.lastError = 0;
    engine.archiveComment.clear();
    // An interrupted rewrite is put right first: its complete copy back, or a leftover deleted.
    if (ZipError error = RecoverInterruptedRewrite(archiveName)) return engine.lastError = error;
    if (dos::Error error = dos::OpenFile(archiveName, dos::Access::kRead, &engine.archive)) {
        return engine.lastError = error;
    }
    engine.endRecordPosition.reset();
    if (LocateEndRecord(engine) != 0) engine.archive.Close();
    ResetSettings(engine, archiveName);
    return engine.lastError;
}

ZipError ZipCreate(ZipEngine& engine, std::string_view archiveName) {
    ZipClose(engine);
    engine.lastError = 0;
    engine.archiveComment.clear();
    engine.endRecord = ZipEndRecord{};
    std::string name = WithDefaultExtension(archiveName);
    dos::Error error = dos::CreateNewFile(name, dos::kAttrArchive, &engine.archive);
    if (error == dos::kErrFileExists && MayReplaceIncompleteArchive(name)) {
        // The unfinished first write of a new archive: nothing in it can be read back.
        error = dos::DeleteFile(name);
        if (error == 0) error = dos::CreateNewFile(name, dos::kAttrArchive, &engine.archive);
    }
    if (error == dos::kErrFileExists) error = kZipErrArchiveExists;
    engine.endRecordPosition.reset();
    ResetSettings(engine, name);
    engine.newArchiveFlag = error == 0;
    return engine.lastError = error;
}

void ZipClose(ZipEngine& engine) {
    if (engine.archive.IsOpen()) engine.archive.Close();
}

void ZipSetImplodeLimits(ZipEngine& engine, int matchLength, int repetitions) {
    engine.implodeMatchLength = static_cast<uint16_t>(std::clamp(matchLength, 4, 28));
    engine.implodeRepetitions = static_cast<uint16_t>(std::clamp(repetitions, 4, 960));
}

}  // namespace zip
