// Compressing one disk file into one member (CompressMember): header room, the encoder of
// the mode, the single fallback to stored data, and the local header written last.
#include "processor/zip/zip_compress.h"

#include <algorithm>
#include <new>

#include "processor/zip/crc32.h"
#include "processor/zip/implode.h"
#include "processor/zip/name_encoding.h"
#include "processor/zip/zip_format.h"

namespace zip {

namespace {

// The largest piece the CRC and OnProgress take at once: a read of 10000 bytes is handled as 4096,
// 4096 and 1808.
constexpr size_t kReadBlock = 4096;

// One set of limits for the whole process, so a change through ZipSetWriteLimits reaches every
// engine until it is set again.
ZipWriteLimits& Limits() {
    static ZipWriteLimits limits;
    return limits;
}

// Saturates instead of wrapping: 0x100000000 becomes 0xFFFFFFFF, where a plain cast would give 0.
uint32_t Clamp32(uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFFu)); }

// Cuts after the last backslash, slash or colon: "C:\a\b.txt" gives "b.txt". A name ending in a
// separator gives an empty string.
std::string FileNamePart(const std::string& name) {
    size_t cut = name.find_last_of("\\/:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The encoder's output goes straight into the new archive.
ByteSink ArchiveSink(EngineState& engine) {
    // The sink holds a reference to the engine, so the engine must outlive any BitWriter built on
    // it.
    return [&engine](const uint8_t* data, size_t size) { return engine.newArchive.Write(data, size); };
}

struct Encoded {
    EncodeResult result;
    uint16_t flags = 0;
    uint32_t crc = 0;  // finished CRC-32 of the input
    uint64_t uncompressedBytes = 0;
};

// Runs one encoder over the whole input. It may be called again with the same job, because each
// branch restarts the input, stored data doing so inside StoreFile.
Encoded RunEncoder(uint16_t method, MemberCompression& job) {
    EngineState& engine = job.engine;
    Encoded encoded;
    if (method == kMethodStored) {
        encoded.result = StoreFile(job);
    } else if (method == kMethodImploded) {
        BitWriter out(ArchiveSink(engine));
        ImplodeLimits limits{engine.implodeMatchLength, engine.implodeRepetitions};
        ImplodeProgress progress;
        if (engine.callbacks.onProgress) {
            progress = [&engine](uint64_t done, uint64_t total) {
                return engine.callbacks.onProgress(Clamp32(done), Clamp32(total));
            };
        }
        // Restart must come before NoteDirectRead, since it clears the mark that NoteDirectRead
        // sets. Without the mark, a later fallback to stored data would skip the seek and copy
        // from wherever this encoder stopped reading.
        if ((encoded.result.error = job.Restart()) != 0) return encoded;
        job.NoteDirectRead();
        ImplodeResult imploded = ImplodeFile(job.input, job.inputSize, limits, out, progress);
        encoded.result.error = imploded.error;
        encoded.result.compressedBytes = imploded.compressedSize;
        encoded.result.textFlagKnown = true;
        encoded.result.looksLikeText = imploded.text;
        encoded.flags = imploded.flags;
        encoded.crc = imploded.crc32;
        encoded.uncompressedBytes = imploded.uncompressedSize;
        // Source checks this limit while reading, but this encoder bypasses Source, so its count
        // is checked here.
        if (encoded.result.error == 0 && imploded.uncompressedSize > Limits().maxFileBytes) {
            encoded.result.error = kZipErrShortWrite;
        }
        // Returns before the shared lines below, because the job's own CRC and byte count saw none
        // of this input and would overwrite the right values.
        return encoded;
    } else {
        if ((encoded.result.error = job.Restart()) != 0) return encoded;
        BitWriter out(ArchiveSink(engine));
        if (method == kMethodShrunk) {
            encoded.result = ShrinkStream(job.Source(), out);
        } else {
            encoded.result = DeflateStream(engine.deflateLevel, job.Source(), out);
            encoded.flags = DeflateLevelFlags(engine.deflateLevel);
        }
    }
    encoded.crc = Crc32Final(job.crc);
    encoded.uncompressedBytes = job.bytesRead;
    return encoded;
}

// Seconds of a nanosecond count, rounded down (as the host's own seconds are).
std::time_t WholeSeconds(int64_t nanoseconds) {
    // Division truncates toward zero, so a negative count with a remainder needs one second less:
    // -1500000000 gives -1 here and -2 as the result.
    const int64_t seconds = nanoseconds / 1000000000;
    return static_cast<std::time_t>(nanoseconds % 1000000000 < 0 ? seconds - 1 : seconds);
}

// On success the archive is left positioned behind the member's data. On an error the bytes
// already written stay, and AddNewFiles cuts them off with CutBackTo.
ZipError CompressInto(EngineState& engine, ZipMember& member, dos::File& input, const dos::FileVersion& version) {
    dos::File& archive = engine.newArchive;
    // The name must be final before the header room is computed, as its length decides where the
    // data starts.
    if (HasOption(engine, OptNoPaths)) member.name = FileNamePart(member.name);
    if (member.name.size() > 0xFFFF) return kZipErrCannotCreate;
    const uint64_t headerRoom = kLocalHeaderSize + member.name.size();

    uint64_t headerPosition = 0;
    if (dos::Error error = archive.Tell(&headerPosition)) return error;
    if (dos::Error error = archive.Seek(static_cast<int64_t>(headerRoom), dos::SeekFrom::kCurrent)) return error;

    const uint64_t inputSize = version.size;
    if (inputSize > Limits().maxFileBytes) return kZipErrShortWrite;
    const dos::DosDateTime stamp = dos::ToDosDateTime(WholeSeconds(version.modifiedNs));
    // Provisional values: if the encoder fails, the caller still sees a consistent member, marked
    // stored with no compressed data.
    member.versionNeeded = 10;
    member.flags = 0;
    member.method = kMethodStored;
    member.time = stamp.time;
    member.date = stamp.date;
    member.crc = 0;
    member.compressedSize = 0;
    member.uncompressedSize = static_cast<uint32_t>(inputSize);
    member.nameLength = static_cast<uint16_t>(member.name.size());
    member.extraLength = 0;
    member.extra.clear();
    member.localHeaderOffset = 0;

    uint16_t method = MethodForMode(engine.compressionMode);
    if (engine.callbacks.onMemberStart) engine.callbacks.onMemberStart(method, member.name);

    MemberCompression job(engine, input, inputSize);
    Encoded encoded = RunEncoder(method, job);
    if (encoded.result.error != 0) return encoded.result.error;
    // Taken before the fallback, because StoreFile reports no text flag and its result replaces
    // this one.
    if (encoded.result.textFlagKnown) engine.lastTextFlag = encoded.result.looksLikeText ? 1 : 0;

    // The one comparison of methods: data that did not get smaller is stored instead.
    if (method != kMethodStored && encoded.result.compressedBytes >= encoded.uncompressedBytes) {
        // Goes back to where the data begins, so the copy overwrites the first attempt. 100 bytes
        // that compress to 100 are stored, 99 are kept; an empty file is stored too, as 0 >= 0.
        if (dos::Error error = archive.Seek(static_cast<int64_t>(headerPosition + headerRoom), dos::SeekFrom::kStart)) {
            return error;
        }
        method = kMethodStored;
        encoded = RunEncoder(method, job);
        if (encoded.result.error != 0) return encoded.result.error;
    }

    uint64_t endPosition = 0;
    if (dos::Error error = archive.Tell(&endPosition)) return error;
    // What the encoder computed must be what reached the archive.
    if (endPosition - headerPosition - headerRoom != encoded.result.compressedBytes) return kZipErrShortWrite;
    // With the default limits this also makes the 32-bit casts below lossless, since the header
    // position is never beyond the end position.
    if (encoded.uncompressedBytes > Limits().maxFileBytes || endPosition > Limits().maxArchiveBytes) {
        return kZipErrShortWrite;
    }

    member.method = method;
    member.versionNeeded = method == kMethodDeflated ? 20 : 10;
    member.flags = method == kMethodDeflated || method == kMethodImploded ? encoded.flags : 0;
    // Added after the assignment above, which would otherwise wipe the name's flag bits.
    member.flags |= NameFlag(member.name);
    member.crc = encoded.crc;
    member.compressedSize = static_cast<uint32_t>(encoded.result.compressedBytes);
    member.uncompressedSize = static_cast<uint32_t>(encoded.uncompressedBytes);
    member.localHeaderOffset = static_cast<uint32_t>(headerPosition);

    std::vector<uint8_t> header(headerRoom);
    std::copy(kLocalSignature, kLocalSignature + kSignatureSize, header.begin());
    StoreLocalBody(member, header.data() + kSignatureSize);
    // Only the header's copy of the name gets forward slashes; member.name keeps its backslashes.
    std::replace_copy(member.name.begin(), member.name.end(), header.begin() + kLocalHeaderSize, '\\', '/');
    if (dos::Error error = archive.Seek(static_cast<int64_t>(headerPosition), dos::SeekFrom::kStart)) return error;
    if (dos::Error error = archive.Write(header.data(), header.size())) return error;
    // After the header is written the position is at the start of the data, so without this seek
    // the next member would overwrite it.
    return archive.Seek(static_cast<int64_t>(endPosition), dos::SeekFrom::kStart);
}

}  // namespace

const ZipWriteLimits& ZipCurrentWriteLimits() { return Limits(); }
void ZipSetWriteLimits(const ZipWriteLimits& limits) { Limits() = limits; }

uint16_t MethodForMode(uint8_t mode) {
    switch (mode) {
        case kModeStore: return kMethodStored;
        case kModeShrink: return kMethodShrunk;
        case kModeImplode: return kMethodImploded;
        default: return kMethodDeflated;
    }
}

// The reset is needed even on the first run, since a new job's CRC register is 0 and not the
// preset. The seek is skipped then because the file has just been opened.
dos::Error MemberCompression::Restart() {
    crc = kCrc32Preset;
    bytesRead = 0;
    if (!started_) return 0;
    started_ = false;
    return input.Seek(0, dos::SeekFrom::kStart);
}

// The returned function works on this object's counters through `this`, so it must not outlive the
// job.
InputSource MemberCompression::Source(bool progressBefore) {
    return [this, progressBefore](uint8_t* buffer, size_t size, size_t* got) -> dos::Error {
        *got = 0;
        size_t n = 0;
        // Set before the read, so that even a failed read makes the next Restart seek back.
        started_ = true;
        if (dos::Error error = input.Read(buffer, size, &n)) return error;
        while (*got < n) {
            const size_t piece = std::min(n - *got, kReadBlock);
            const uint64_t before = bytesRead;
            crc = Crc32Update(crc, buffer + *got, piece);
            bytesRead += piece;
            *got += piece;
            if (bytesRead > Limits().maxFileBytes) return kZipErrShortWrite;
            const auto& onProgress = engine.callbacks.onProgress;
            // For the first full block of a file, `progressBefore` reports 0 and the default 4096.
            // A callback returning false stops the encoder with the cancel error.
            if (onProgress && !onProgress(Clamp32(progressBefore ? before : bytesRead), Clamp32(inputSize))) {
                return kZipErrCancelled;
            }
        }
        return 0;
    };
}

ZipError CompressMember(EngineState& engine, ZipMember& member, dos::File& input, const dos::FileVersion& version) {
    try {
        // Encoder tables and the header buffer may throw when memory runs out; catching it here
        // gives callers an error code instead.
        return CompressInto(engine, member, input, version);
    } catch (const std::bad_alloc&) {
        return kZipErrNotEnoughMemory;
    }
}

}  // namespace zip
