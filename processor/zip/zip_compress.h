// Compressing one disk file into one member of the new archive, and what the engine's
// encoders share: where they read their input from and what they report.
//
// An encoder reads through an InputSource, which fills the buffer it is given unless the input
// ends (so a short read is the end of the input); the source updates the CRC, counts the bytes
// and asks OnProgress, so a stop there comes back as the source's error. Encoders write
// through a BitWriter, whose sink is the new archive.
//
// Decisions of this engine:
// - Sizes are counted in 64 bits. A member fails with 101 when the size its encoder computed
//   differs from the bytes that reached the archive, and its uncompressed size is the number of
//   bytes actually read (a file that changes while it is read is stored as it was read); a file
//   that has grown to 4 GiB or more by the time it is read fails with 101 as well.
// - STORE mode computes no text flag: the member gets the flag computed last (0 before any).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/dos/dos.h"
#include "processor/zip/bit_writer.h"
#include "processor/zip/engine_state.h"

namespace zip {

// Fills up to `size` bytes; `*got` < size only at the end of the input.
using InputSource = std::function<dos::Error(uint8_t* buffer, size_t size, size_t* got)>;

struct EncodeResult {
    dos::Error error = 0;
    uint64_t compressedBytes = 0;  // as the encoder computed it
    bool textFlagKnown = false;    // whether the encoder judged the data
    bool looksLikeText = false;
};

// What the format (32-bit sizes and offsets, 16-bit member count) lets the writer produce.
// Tests lower them through ZipSetWriteLimits to reach them with small files.
struct ZipWriteLimits {
    uint64_t maxFileBytes = 0xFFFFFFFFu;     // largest disk file added (bytes)
    uint64_t maxArchiveBytes = 0xFFFFFFFFu;  // largest archive written (bytes)
    uint32_t maxMembers = 0xFFFFu;
};
const ZipWriteLimits& ZipCurrentWriteLimits();
void ZipSetWriteLimits(const ZipWriteLimits& limits);

// The method each compression mode writes: BESTMETHOD and DEFLATE 8, STORE 0, SHRINK 1,
// IMPLODE 6 (an unknown mode deflates).
uint16_t MethodForMode(uint8_t mode);

// Deflate (method 8) at level 1..9 (any other value means 5), 16 KB window.
EncodeResult DeflateStream(int level, const InputSource& input, BitWriter& out);
// The general-purpose flag bits a level adds: 4 for level 1, 2 for level 9, else 0.
uint16_t DeflateLevelFlags(int level);

// Shrink (method 1): dynamic LZW with partial clearing.
EncodeResult ShrinkStream(const InputSource& input, BitWriter& out);

// One member being compressed: the engine (new archive, callbacks), the open disk file, and
// what reading it has produced so far.
struct MemberCompression {
    EngineState& engine;
    dos::File& input;
    uint64_t inputSize = 0;   // the size taken before reading, for OnProgress
    uint32_t crc = 0;         // CRC register over the bytes read
    uint64_t bytesRead = 0;

    MemberCompression(EngineState& e, dos::File& file, uint64_t size) : engine(e), input(file), inputSize(size) {}

    // Seeks the input to its start (unless nothing has been read from it yet) and resets the
    // CRC and the count.
    dos::Error Restart();
    // The input in blocks of 4096 bytes as OnProgress sees them, however much one read takes.
    // `progressBefore`: call OnProgress with the bytes read before each block (as stored data
    // does) rather than after.
    InputSource Source(bool progressBefore = false);
    // An encoder that reads the input itself (not through Source) says so first.
    void NoteDirectRead() { started_ = true; }

private:
    bool started_ = false;  // whether anything has been read from the input
};

// Compresses a disk file, opened and not yet read, into the new archive at its current
// position and fills the member's fields (a lack of memory is 8). `version`, taken from the
// open file, gives the size and the time stamp.
ZipError CompressMember(EngineState& engine, ZipMember& member, dos::File& input, const dos::FileVersion& version);

// Stored (method 0): copies the input after the header room in blocks of 4096 bytes and cuts
// the archive after the copy. compressedBytes = bytes written.
EncodeResult StoreFile(MemberCompression& job);

}  // namespace zip
