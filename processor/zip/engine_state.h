// The ZIP engine's state, shared by the engine's own files and hidden from its callers.
//
// The public operations (zip_engine.cpp) look the state up once and hand it to the internal
// operations declared here and in the engine's other headers. Internal operations answer
// through their return value only; the public operation records that answer as the last
// error (ZipLastError), which is the one place the last error is set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"

namespace zip {

struct EngineState {
    std::string archiveName;  // as given to ZipOpen / ZipCreate
    dos::File archive;        // the archive being read
    dos::File newArchive;     // the new archive being written by a rewrite
    std::optional<uint32_t> endRecordPosition;  // position of the end record's body, once found
    ZipEndRecord endRecord;
    std::vector<uint8_t> archiveComment;  // kept only with OptKeepExtra
    bool newArchiveFlag = false;          // set by ZipCreate
    ZipError lastError = 0;               // set only by the public operations
    uint16_t options = OptStripParent;
    uint8_t compressionMode = kModeBestMethod;
    uint16_t implodeMatchLength = 4;
    uint16_t implodeRepetitions = 4;
    uint8_t deflateLevel = 5;
    uint8_t lastTextFlag = 0;   // the text flag the encoders computed last (internal attributes)
    uint32_t computedCrc = 0;   // CRC-32 of the member extracted or tested last
    ZipCallbacks callbacks;
};

EngineState& StateOf(ZipEngine& engine);
const EngineState& StateOf(const ZipEngine& engine);

inline bool HasOption(const EngineState& state, uint16_t bits) { return (state.options & bits) == bits; }

// Opening and creating (zip_engine.cpp).
ZipError OpenArchive(EngineState& state, std::string_view archiveName);
ZipError CreateArchive(EngineState& state, std::string_view archiveName);

// Locates the end record (once; afterwards just seeks there) and leaves the archive positioned
// at its body. 9966 when there is none.
ZipError LocateEndRecord(EngineState& state);

// Reading the central directory (zip_directory.cpp): appends the members that match.
ZipError ReadDirectory(EngineState& state, ZipMemberList& members, const ZipPatternList& patterns);

// Extraction (zip_extract.cpp).
ZipError ExtractMatching(EngineState& state, const ZipPatternList& patterns);
ZipError ExtractOne(EngineState& state, const ZipMember& member, const std::string& outputName);
ZipError TestOne(EngineState& state, const ZipMember& member);

}  // namespace zip
