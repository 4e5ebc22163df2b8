// The engine object and its public face: every public operation looks the state up, runs the
// internal operation and records its answer as the last error (Answer, the one place the last
// error is set). Also here: opening, creating and closing an archive, the end-record search,
// and the setters.
//
// Opening recovers an interrupted rewrite first (zip_rewrite.h), so a crash during ZipAdd,
// ZipFreshen or ZipDelete never leaves the caller with a broken archive while a complete copy
// exists. Creating never deletes or truncates a file that holds anything: whatever the engine
// cannot read may still be someone's only copy of their data, so it is error 9963 and stays as
// it is. Only an empty file is taken over.
//
// The end record is searched backwards: a 64-byte block at the end of the file first (so an
// archive whose comment is 42 bytes or shorter costs one read), then 60-byte steps, each block
// searched together with the first 4 bytes of the block after it, so a signature that
// straddles two blocks is found. The first occurrence in a block counts.
#include <algorithm>
#include <cstring>

#include "processor/zip/engine_state.h"
#include "processor/zip/zip_engine.h"
#include "processor/zip/zip_format.h"
#include "processor/zip/rewrite_recovery.h"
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

void ResetSettings(EngineState& engine, std::string_view archiveName) {
    engine.archiveName.assign(archiveName);
    engine.options = static_cast<uint16_t>(engine.options & ~OptKeepExtra);
    engine.newArchiveFlag = false;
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

// An existing ordinary file that holds no byte: taking it over loses nothing.
bool IsEmptyFile(std::string_view name) {
    uint8_t attributes = 0;
    if (dos::GetAttributes(name, &attributes) != 0) return false;
    if (attributes & (dos::kAttrSystem | dos::kAttrDirectory | dos::kAttrVolumeLabel)) return false;
    dos::File file;
    uint64_t size = 0;
    return dos::OpenFile(name, dos::Access::kRead, &file) == 0 && file.Size(&size) == 0 && size == 0;
}

void CloseArchive(EngineState& state) {
    if (state.archive.IsOpen()) state.archive.Close();
}

// Records an operation's answer as the last error and returns it.
ZipError Answer(ZipEngine& engine, ZipError error) { return StateOf(engine).lastError = error; }

}  // namespace

ZipError LocateEndRecord(EngineState& engine) {
    dos::File& file = engine.archive;
    if (engine.endRecordPosition) {
        return file.Seek(*engine.endRecordPosition, dos::SeekFrom::kStart);
    }
    uint64_t size = 0;
    if (dos::Error error = file.Size(&size); error != 0) return error;
    // Too short to hold an end record at all.
    if (size < kSignatureSize + kEndBodySize) return kZipErrNoEndRecord;

    uint8_t block[kFirstBlock];
    uint64_t start = size > kFirstBlock ? size - kFirstBlock : 0;
    size_t length = static_cast<size_t>(std::min<uint64_t>(size, kFirstBlock));
    auto readAt = [&](uint64_t at, size_t count) -> dos::Error {
        if (dos::Error error = file.Seek(static_cast<int64_t>(at), dos::SeekFrom::kStart))
            return error;
        return file.ReadExact(block, count);
    };
    if (dos::Error error = readAt(start, length); error != 0) return error;
    long found = FindEndSignature(block, length);
    while (found < 0 && start > 0) {
        // Keep the first bytes of this block behind the next one read.
        uint8_t kept[kOverlap];
        std::memcpy(kept, block, kOverlap);
        size_t count = static_cast<size_t>(std::min<uint64_t>(start, kStep));
        start -= count;
        if (dos::Error error = readAt(start, count); error != 0) return error;
        std::memcpy(block + count, kept, kOverlap);
        found = FindEndSignature(block, count + kOverlap);
    }
    if (found < 0) return kZipErrNoEndRecord;
    uint64_t body = start + static_cast<uint64_t>(found) + kSignatureSize;
    engine.endRecordPosition = static_cast<uint32_t>(body);
    return file.Seek(static_cast<int64_t>(body), dos::SeekFrom::kStart);
}

ZipError OpenArchive(EngineState& state, std::string_view archiveName) {
    CloseArchive(state);
    state.archiveComment.clear();
    // An interrupted rewrite is put right first: its complete copy back, or a leftover deleted.
    if (ZipError error = RecoverInterruptedRewrite(archiveName)) return error;
    if (dos::Error error = dos::OpenFile(archiveName, dos::Access::kRead, &state.archive)) return error;
    state.endRecordPosition.reset();
    const ZipError error = LocateEndRecord(state);
    if (error != 0) state.archive.Close();
    ResetSettings(state, archiveName);
    return error;
}

ZipError CreateArchive(EngineState& state, std::string_view archiveName) {
    CloseArchive(state);
    state.archiveComment.clear();
    state.endRecord = ZipEndRecord{};
    state.endRecordPosition.reset();
    const std::string name = WithDefaultExtension(archiveName);
    ResetSettings(state, name);
    state.newArchiveFlag = false;
    // A complete copy of an interrupted rewrite is the archive: it goes back, and then exists.
    if (ZipError error = RecoverInterruptedRewrite(name)) return error;
    dos::Error error = dos::CreateNewFile(name, dos::kAttrArchive, &state.archive);
    if (error == dos::kErrFileExists && IsEmptyFile(name)) {
        error = dos::CreateFile(name, dos::kAttrArchive, &state.archive);
    }
    if (error == dos::kErrFileExists) return kZipErrArchiveExists;
    state.newArchiveFlag = error == 0;
    return error;
}

ZipEngine::ZipEngine() : state_(std::make_unique<EngineState>()) {}
ZipEngine::~ZipEngine() = default;
ZipEngine::ZipEngine(ZipEngine&&) noexcept = default;
ZipEngine& ZipEngine::operator=(ZipEngine&&) noexcept = default;

EngineState& StateOf(ZipEngine& engine) { return *engine.state_; }
const EngineState& StateOf(const ZipEngine& engine) { return *engine.state_; }

// ---- The public operations ------------------------------------------------------------------------

ZipError ZipOpen(ZipEngine& engine, std::string_view archiveName) {
    return Answer(engine, OpenArchive(StateOf(engine), archiveName));
}

ZipError ZipCreate(ZipEngine& engine, std::string_view archiveName) {
    return Answer(engine, CreateArchive(StateOf(engine), archiveName));
}

void ZipClose(ZipEngine& engine) { CloseArchive(StateOf(engine)); }

ZipError ZipLastError(const ZipEngine& engine) { return StateOf(engine).lastError; }

uint32_t ZipLastComputedCrc(const ZipEngine& engine) { return StateOf(engine).computedCrc; }

ZipError ZipReadDirectory(ZipEngine& engine, ZipMemberList& members, const ZipPatternList& patterns) {
    return Answer(engine, ReadDirectory(StateOf(engine), members, patterns));
}

ZipError ZipExtract(ZipEngine& engine, const ZipPatternList& patterns) {
    return Answer(engine, ExtractMatching(StateOf(engine), patterns));
}

ZipError ZipExtractMember(ZipEngine& engine, const ZipMember& member, const std::string& outputName) {
    return Answer(engine, ExtractOne(StateOf(engine), member, outputName));
}

ZipError ZipTestMember(ZipEngine& engine, const ZipMember& member) {
    return Answer(engine, TestOne(StateOf(engine), member));
}

ZipError ZipAdd(ZipEngine& engine, const ZipPatternList& patterns) {
    return Answer(engine, AddFiles(StateOf(engine), patterns));
}

ZipError ZipFreshen(ZipEngine& engine) { return Answer(engine, FreshenMembers(StateOf(engine))); }

ZipError ZipDelete(ZipEngine& engine, const ZipPatternList& patterns) {
    return Answer(engine, DeleteMembers(StateOf(engine), patterns));
}

// ---- Setters --------------------------------------------------------------------------------------

void ZipSetOption(ZipEngine& engine, uint16_t bits) { StateOf(engine).options |= bits; }

void ZipClearOption(ZipEngine& engine, uint16_t bits) {
    EngineState& state = StateOf(engine);
    state.options = static_cast<uint16_t>(state.options & ~bits);
}

bool ZipTestOption(const ZipEngine& engine, uint16_t bits) { return HasOption(StateOf(engine), bits); }

void ZipSetMode(ZipEngine& engine, uint8_t mode) { StateOf(engine).compressionMode = mode; }

void ZipSetImplodeLimits(ZipEngine& engine, int matchLength, int repetitions) {
    EngineState& state = StateOf(engine);
    state.implodeMatchLength = static_cast<uint16_t>(std::clamp(matchLength, 4, 28));
    state.implodeRepetitions = static_cast<uint16_t>(std::clamp(repetitions, 4, 960));
}

void ZipSetDeflateLevel(ZipEngine& engine, int level) {
    if (level >= 1 && level <= 9) StateOf(engine).deflateLevel = static_cast<uint8_t>(level);
}

void ZipSetCallbacks(ZipEngine& engine, ZipCallbacks callbacks) { StateOf(engine).callbacks = std::move(callbacks); }
void ZipSetOnBeforeExtract(ZipEngine& engine, decltype(ZipCallbacks::onBeforeExtract) f) {
    StateOf(engine).callbacks.onBeforeExtract = std::move(f);
}
void ZipSetOnArchiveHeader(ZipEngine& engine, decltype(ZipCallbacks::onArchiveHeader) f) {
    StateOf(engine).callbacks.onArchiveHeader = std::move(f);
}
void ZipSetOnMemberStart(ZipEngine& engine, decltype(ZipCallbacks::onMemberStart) f) {
    StateOf(engine).callbacks.onMemberStart = std::move(f);
}
void ZipSetOnMemberExtracted(ZipEngine& engine, decltype(ZipCallbacks::onMemberExtracted) f) {
    StateOf(engine).callbacks.onMemberExtracted = std::move(f);
}
void ZipSetOnProgress(ZipEngine& engine, decltype(ZipCallbacks::onProgress) f) {
    StateOf(engine).callbacks.onProgress = std::move(f);
}
void ZipSetOnBeforeAdd(ZipEngine& engine, decltype(ZipCallbacks::onBeforeAdd) f) {
    StateOf(engine).callbacks.onBeforeAdd = std::move(f);
}
void ZipSetOnMemberAdded(ZipEngine& engine, decltype(ZipCallbacks::onMemberAdded) f) {
    StateOf(engine).callbacks.onMemberAdded = std::move(f);
}
void ZipSetOnFileSkipped(ZipEngine& engine, decltype(ZipCallbacks::onFileSkipped) f) {
    StateOf(engine).callbacks.onFileSkipped = std::move(f);
}
void ZipSetOnFileArchived(ZipEngine& engine, decltype(ZipCallbacks::onFileArchived) f) {
    StateOf(engine).callbacks.onFileArchived = std::move(f);
}

}  // namespace zip
