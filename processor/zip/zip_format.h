// The records of a ZIP archive on disk and their little-endian encoding.
//
// Three records matter: the local file header in front of each member's data, the central
// directory header (one per member, after all member data) and the end of central directory
// record (last in the file). Each is a 4-byte signature followed by a fixed body; the helpers
// here move the fixed bodies between bytes and ZipMember / ZipEndRecord. Names, extra fields
// and comments follow the bodies and are read and written by the callers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "processor/zip/zip_engine.h"

namespace zip {

// ---- Signatures and sizes -------------------------------------------------------------------

inline constexpr uint8_t kLocalSignature[4] = {'P', 'K', 3, 4};
inline constexpr uint8_t kCentralSignature[4] = {'P', 'K', 1, 2};
inline constexpr uint8_t kEndSignature[4] = {'P', 'K', 5, 6};

inline constexpr size_t kSignatureSize = 4;
inline constexpr size_t kLocalBodySize = 26;    // version needed .. extra-field length
inline constexpr size_t kCentralBodySize = 42;  // version made by .. local-header offset
inline constexpr size_t kEndBodySize = 18;      // disk number .. comment length
inline constexpr size_t kLocalHeaderSize = kSignatureSize + kLocalBodySize;      // 30
inline constexpr size_t kCentralHeaderSize = kSignatureSize + kCentralBodySize;  // 46

// ---- Little-endian fields -------------------------------------------------------------------

inline uint16_t LoadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void StoreLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// ---- Local file header body (26 bytes after "PK\3\4") ---------------------------------------
//  0 version needed   2 flags   4 method   6 time   8 date   10 CRC-32   14 compressed size
// 18 uncompressed size   22 name length   24 extra-field length

struct LocalHeader {
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
};

inline LocalHeader LoadLocalBody(const uint8_t* p) {
    LocalHeader h;
    h.versionNeeded = LoadLe16(p + 0);
    h.flags = LoadLe16(p + 2);
    h.method = LoadLe16(p + 4);
    h.time = LoadLe16(p + 6);
    h.date = LoadLe16(p + 8);
    h.crc = LoadLe32(p + 10);
    h.compressedSize = LoadLe32(p + 14);
    h.uncompressedSize = LoadLe32(p + 18);
    h.nameLength = LoadLe16(p + 22);
    h.extraLength = LoadLe16(p + 24);
    return h;
}

// The local body of a member, taken from its central values (what the writer puts in front of
// the member's data).
inline void StoreLocalBody(const ZipMember& m, uint8_t* p) {
    StoreLe16(p + 0, m.versionNeeded);
    StoreLe16(p + 2, m.flags);
    StoreLe16(p + 4, m.method);
    StoreLe16(p + 6, m.time);
    StoreLe16(p + 8, m.date);
    StoreLe32(p + 10, m.crc);
    StoreLe32(p + 14, m.compressedSize);
    StoreLe32(p + 18, m.uncompressedSize);
    StoreLe16(p + 22, m.nameLength);
    StoreLe16(p + 24, m.extraLength);
}

// ---- Central directory header body (42 bytes after "PK\1\2") --------------------------------
//  0 version made by   2 version needed   4 flags   6 method   8 time   10 date   12 CRC-32
// 16 compressed size   20 uncompressed size   24 name length   26 extra length
// 28 comment length   30 disk number start   32 internal attributes   34 external attributes
// 38 local-header offset

// Fills the fixed fields of `m` (name, extra field and comment are left alone).
inline void LoadCentralBody(const uint8_t* p, ZipMember* m) {
    m->versionMadeBy = LoadLe16(p + 0);
    m->versionNeeded = LoadLe16(p + 2);
    m->flags = LoadLe16(p + 4);
    m->method = LoadLe16(p + 6);
    m->time = LoadLe16(p + 8);
    m->date = LoadLe16(p + 10);
    m->crc = LoadLe32(p + 12);
    m->compressedSize = LoadLe32(p + 16);
    m->uncompressedSize = LoadLe32(p + 20);
    m->nameLength = LoadLe16(p + 24);
    m->extraLength = LoadLe16(p + 26);
    m->commentLength = LoadLe16(p + 28);
    m->diskNumberStart = LoadLe16(p + 30);
    m->internalAttributes = LoadLe16(p + 32);
    m->externalAttributes = LoadLe32(p + 34);
    m->localHeaderOffset = LoadLe32(p + 38);
}

inline void StoreCentralBody(const ZipMember& m, uint8_t* p) {
    StoreLe16(p + 0, m.versionMadeBy);
    StoreLe16(p + 2, m.versionNeeded);
    StoreLe16(p + 4, m.flags);
    StoreLe16(p + 6, m.method);
    StoreLe16(p + 8, m.time);
    StoreLe16(p + 10, m.date);
    StoreLe32(p + 12, m.crc);
    StoreLe32(p + 16, m.compressedSize);
    StoreLe32(p + 20, m.uncompressedSize);
    StoreLe16(p + 24, m.nameLength);
    StoreLe16(p + 26, m.extraLength);
    StoreLe16(p + 28, m.commentLength);
    StoreLe16(p + 30, m.diskNumberStart);
    StoreLe16(p + 32, m.internalAttributes);
    StoreLe32(p + 34, m.externalAttributes);
    StoreLe32(p + 38, m.localHeaderOffset);
}

// ---- End of central directory body (18 bytes after "PK\5\6") --------------------------------
//  0 this disk   2 directory's disk   4 entries here   6 entries in total
//  8 directory size   12 directory offset   16 comment length

inline ZipEndRecord LoadEndBody(const uint8_t* p) {
    ZipEndRecord e;
    e.diskNumber = LoadLe16(p + 0);
    e.directoryDisk = LoadLe16(p + 2);
    e.entriesOnDisk = LoadLe16(p + 4);
    e.entriesTotal = LoadLe16(p + 6);
    e.directorySize = LoadLe32(p + 8);
    e.directoryOffset = LoadLe32(p + 12);
    e.commentLength = LoadLe16(p + 16);
    return e;
}

inline void StoreEndBody(const ZipEndRecord& e, uint8_t* p) {
    StoreLe16(p + 0, e.diskNumber);
    StoreLe16(p + 2, e.directoryDisk);
    StoreLe16(p + 4, e.entriesOnDisk);
    StoreLe16(p + 6, e.entriesTotal);
    StoreLe32(p + 8, e.directorySize);
    StoreLe32(p + 12, e.directoryOffset);
    StoreLe16(p + 16, e.commentLength);
}

}  // namespace zip
