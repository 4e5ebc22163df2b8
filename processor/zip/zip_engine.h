// The internal ZIP engine: member records, patterns, the engine's state, its options,
// callbacks and error numbers, and the operations callers use.
//
// One ZipEngine object works on one archive at a time: ZipOpen (or, when that fails,
// ZipCreate), then the setters, then one of ZipExtract, ZipAdd, ZipFreshen, ZipDelete or
// ZipReadDirectory, then ZipClose. Every operation returns its outcome (0 = success), and
// ZipLastError gives the same number until the next operation: DOS error numbers below 256
// pass through from the DOS layer, the engine's own numbers are listed below. All file access
// goes through platform/dos.
//
// Decisions of this engine:
// - Member names, archive names and pattern texts are kept whole (up to the 255 characters of a
//   DOS path for the archive name); nothing is cut at 79 characters, so a member always
//   extracts under its own name.
// - A name is split at its last dot into a name part and an extension part of any length.
//   A '*' in a pattern matches the rest of its part whatever its length, and the expansions
//   that stand for "anything" (an empty name, a missing extension) do the same; '?' matches one
//   character or none at the end of the part, as on DOS. Names that fit 8.3 match exactly as
//   the classic 8-character and 3-character forms do. Matching ignores case; member names keep
//   the case of the names they were made from.
// - The engine's state is private: callers hold a ZipEngine and use the operations and setters
//   below; the engine's own files reach the state through engine_state.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/held_directory.h"

namespace zip {

// ---- Error numbers ----------------------------------------------------------------------------

using ZipError = uint16_t;

enum ZipErrorNumber : ZipError {
    kZipOk = 0,
    kZipErrNoFileFound = 2,           // a pattern of ZipAdd found no file
    kZipErrNotEnoughMemory = 8,       // buffer, table, list entry, comment or extra field
    kZipErrShortWrite = 101,          // a write transferred fewer bytes than asked (disk full)
    kZipErrCancelled = 2926,          // OnProgress answered false
    kZipErrArchiveExists = 9963,      // ZipCreate: the archive already exists
    kZipErrCorrupt = 9964,            // bad directory record or corrupt compressed data
    kZipErrNoEndRecord = 9966,        // no end-of-central-directory signature
    kZipErrNothingSelected = 19906,   // the directory was read but no member matched
    kZipErrUnsupported = 19960,       // version needed above 2.0, method 7 or above 8
    kZipErrEncrypted = 19961,         // member is encrypted
    kZipErrCrc = 19962,               // CRC-32 of the extracted data differs
    kZipErrCannotCreate = 19963,      // output file could not be created / member name refused
};

// ---- Options ----------------------------------------------------------------------------------

enum ZipOption : uint16_t {
    OptExtractPaths = 1,     // extraction keeps stored directories and creates missing ones
    OptPassComment = 2,      // ZipReadDirectory hands the archive comment to OnArchiveHeader
    OptLoadComments = 4,     // member comments are kept when the directory is read
    OptNoPaths = 8,          // added files are stored under their bare file name
    OptUpdating = 256,       // an add or freshen is running
    OptDeleting = 512,       // a delete is running
    OptStripDrive = 1024,    // a leading drive is removed from the name of an added file
    OptStripParent = 2048,   // one leading ".." is removed from the name of an added file
    OptKeepExtra = 32768,    // archive comment and member extra fields are kept in memory
};

// Compression modes (ZipSetMode) and the methods the engine knows.
enum ZipMode : uint8_t {
    kModeBestMethod = 0,
    kModeStore = 1,
    kModeShrink = 2,
    kModeImplode = 3,
    kModeDeflate = 4,
};

enum ZipMethod : uint16_t {
    kMethodStored = 0,
    kMethodShrunk = 1,
    kMethodReduced1 = 2,
    kMethodReduced4 = 5,
    kMethodImploded = 6,
    kMethodDeflated = 8,
};

// General-purpose flag bits.
inline constexpr uint16_t kFlagEncrypted = 0x0001;
inline constexpr uint16_t kFlagImplode8K = 0x0002;      // method 6 only: 8 KB window
inline constexpr uint16_t kFlagImplode3Trees = 0x0004;  // method 6 only: literal tree present
inline constexpr uint16_t kFlagDeflateMaximum = 0x0002; // method 8: level 9
inline constexpr uint16_t kFlagDeflateFastest = 0x0004; // method 8: level 1

// ---- Records ----------------------------------------------------------------------------------

// One member, with the central-directory fields in their on-disk order.
struct ZipMember {
    uint16_t versionMadeBy = 0;
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;   // DOS time
    uint16_t date = 0;   // DOS date
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;     // length of the stored name (name.size())
    uint16_t extraLength = 0;    // central extra-field length (also when `extra` is not loaded)
    uint16_t commentLength = 0;  // central comment length (also when `comment` is not loaded)
    uint16_t diskNumberStart = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;  // low byte DOS attributes; upper 16 bits a host mode
    uint32_t localHeaderOffset = 0;

    std::string name;              // whole, separators as stored; OEM code page names read as UTF-8
                                   // (name_encoding.h)
    std::vector<uint8_t> comment;  // only when read with OptLoadComments
    std::vector<uint8_t> extra;    // only when read with OptKeepExtra
};

// Members in central-directory order; new members are appended at the end.
using ZipMemberList = std::vector<ZipMember>;

// One file pattern: directory, name part and extension part, all upper case.
// In a part, '?' matches any one character (or none at the end of the part); when `...Open` is
// set the part also matches any further characters (a '*' or an "anything" expansion).
struct ZipPattern {
    std::string directory;  // up to and including the last '\' or ':'; empty = any directory
    std::string name;
    bool nameOpen = false;
    std::string extension;  // without its dot
    bool extensionOpen = false;
};

// Patterns in the order they were added.
using ZipPatternList = std::vector<ZipPattern>;

// The end of central directory record's body.
struct ZipEndRecord {
    uint16_t diskNumber = 0;
    uint16_t directoryDisk = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t entriesTotal = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
    uint16_t commentLength = 0;
};

// ---- Callbacks --------------------------------------------------------------------------------
// Each may be empty; an empty callback is simply not called.

struct ZipCallbacks {
    // Before each member of the list is extracted; false skips the member.
    std::function<bool(const ZipMember& member, const std::string& outputName)> onBeforeExtract;
    // After the end record is read (comment null and length 0 unless OptPassComment), and by
    // ZipAdd at the start of a new archive.
    std::function<void(const std::string& archiveName, const uint8_t* comment, size_t length)>
        onArchiveHeader;
    // Before a member is extracted or compressed; by ZipDelete with method 1 for each removal.
    std::function<void(uint16_t method, const std::string& name)> onMemberStart;
    // After each extraction attempt; true clears the error and goes on.
    std::function<bool(const ZipMember& member, const std::string& outputName, ZipError error)>
        onMemberExtracted;
    // After each buffer of member data; false stops the operation with 2926.
    std::function<bool(uint32_t done, uint32_t total)> onProgress;
    // Before a new file is added (memberName "") and, when freshening, for each member whose
    // disk file exists; false skips the file or carries the member over unchanged.
    std::function<bool(const std::string& diskName, const std::string& memberName,
                       ZipMember& member)>
        onBeforeAdd;
    // After each file has been compressed; true clears an error below 100 or above 163.
    std::function<bool(const ZipMember& member, const std::string& name, ZipError error)>
        onMemberAdded;
    // ZipAdd's file search passed over a file it found (`path` as the search spelled it) for a
    // reason worth telling: too large for the format, or a name that differs from another
    // only in case; or ZipAdd or ZipFreshen met a name that is no regular file (a link, FIFO,
    // socket, device or directory), which is never followed. The file is not archived; a
    // member freshened from it is carried over unchanged.
    std::function<void(const std::string& path, const std::string& reason)> onFileSkipped;
    // Once a rewrite has reached the disk: for each member it compressed from a disk file, that
    // file's version as the engine opened it, when no change made after the rewrite began can
    // share it (dos::VersionSettledBefore). A file whose version is still that one holds what
    // the member holds, so a caller can tell so without reading it again.
    std::function<void(const std::string& memberName, const dos::FileVersion& version)> onFileArchived;
};

// ---- The engine ------------------------------------------------------------------------------

struct EngineState;

// One engine, working on one archive at a time. Movable, not copyable.
class ZipEngine {
public:
    ZipEngine();
    ~ZipEngine();
    ZipEngine(ZipEngine&&) noexcept;
    ZipEngine& operator=(ZipEngine&&) noexcept;
    ZipEngine(const ZipEngine&) = delete;
    ZipEngine& operator=(const ZipEngine&) = delete;

private:
    friend EngineState& StateOf(ZipEngine& engine);
    friend const EngineState& StateOf(const ZipEngine& engine);
    std::unique_ptr<EngineState> state_;
};

// ---- Opening and closing ----------------------------------------------------------------------

// Opens an existing archive for reading and locates its end record; resets mode, limits and
// level, clears OptKeepExtra and the new-archive and freshen flags. An interrupted rewrite is
// recovered first: a complete ".!!!" copy replaces a missing or incomplete archive, and a
// leftover copy beside a complete archive is deleted.
ZipError ZipOpen(ZipEngine& engine, std::string_view archiveName);
// Creates a new empty archive file (default extension "ZIP"); 9963 when a file of that name
// exists and holds anything: a file the engine cannot read is never deleted or truncated. An
// empty file (nothing to lose) is replaced. A complete ".!!!" copy beside a missing or broken
// archive is put back first (as ZipOpen does), and then counts as the existing archive.
ZipError ZipCreate(ZipEngine& engine, std::string_view archiveName);
// Closes the archive file if it is open.
void ZipClose(ZipEngine& engine);
// The outcome of the last operation (0 = success).
ZipError ZipLastError(const ZipEngine& engine);
// The CRC-32 the engine computed over the member extracted or tested last (for a CRC message).
uint32_t ZipLastComputedCrc(const ZipEngine& engine);

// ---- Reading ----------------------------------------------------------------------------------

// Reads the central directory and appends a record for each member whose name matches.
ZipError ZipReadDirectory(ZipEngine& engine, ZipMemberList& members,
                          const ZipPatternList& patterns);
inline void ZipFreeMembers(ZipMemberList& members) { ZipMemberList().swap(members); }

// Extracts the matching members into files relative to the current directory.
ZipError ZipExtract(ZipEngine& engine, const ZipPatternList& patterns);
// Extracts one member into `outputName`. A name that could lead outside the current directory
// (see member_name.h) is refused with 19963 before anything is created. The local header and
// the member's data range are checked before the output is created, so a member that fails
// there leaves an existing file of that name untouched.
ZipError ZipExtractMember(ZipEngine& engine, const ZipMember& member,
                          const std::string& outputName);
// Decodes one member into a sink that writes nothing and checks its CRC (as extraction would,
// with OnProgress once per buffer); creates no file.
ZipError ZipTestMember(ZipEngine& engine, const ZipMember& member);

// ---- Writing (the archive rewrite, zip_rewrite.h) ----------------------------------------------

// Carries the archive's members over and adds the files the patterns find that it does not
// hold yet.
ZipError ZipAdd(ZipEngine& engine, const ZipPatternList& patterns);
// Replaces each member whose disk file exists and whose OnBeforeAdd agrees.
ZipError ZipFreshen(ZipEngine& engine);
// Drops the members the patterns match.
ZipError ZipDelete(ZipEngine& engine, const ZipPatternList& patterns);

// ---- Patterns ---------------------------------------------------------------------------------

// Parses one file pattern (a path with wildcards) and appends it. With wildcard expansion
// (what every caller outside the engine uses) an empty name and a missing extension match
// anything and '*' fills its part; without it the text is taken literally (the extension only
// loses its dot).
// False when memory runs out (error 8).
bool ZipAddPattern(std::string_view text, ZipPatternList& patterns, bool expandWildcards = true);
// True when any pattern matches the name; an empty list matches everything.
bool ZipMatchPatterns(std::string_view name, const ZipPatternList& patterns);
inline void ZipFreePatterns(ZipPatternList& patterns) { ZipPatternList().swap(patterns); }

// ---- Setters ----------------------------------------------------------------------------------

void ZipSetOption(ZipEngine& engine, uint16_t bits);
void ZipClearOption(ZipEngine& engine, uint16_t bits);
// True when all the given bits are set.
bool ZipTestOption(const ZipEngine& engine, uint16_t bits);
// Mode 0..4, stored as given.
void ZipSetMode(ZipEngine& engine, uint8_t mode);
// Lazy-match length clamped to 4..28, repetitions to 4..960.
void ZipSetImplodeLimits(ZipEngine& engine, int matchLength, int repetitions);
// Taken when 1..9; otherwise the old level stays.
void ZipSetDeflateLevel(ZipEngine& engine, int level);

// Installs all callbacks at once, or one at a time below.
void ZipSetCallbacks(ZipEngine& engine, ZipCallbacks callbacks);
void ZipSetOnBeforeExtract(ZipEngine& engine, decltype(ZipCallbacks::onBeforeExtract) f);
void ZipSetOnArchiveHeader(ZipEngine& engine, decltype(ZipCallbacks::onArchiveHeader) f);
void ZipSetOnMemberStart(ZipEngine& engine, decltype(ZipCallbacks::onMemberStart) f);
void ZipSetOnMemberExtracted(ZipEngine& engine, decltype(ZipCallbacks::onMemberExtracted) f);
void ZipSetOnProgress(ZipEngine& engine, decltype(ZipCallbacks::onProgress) f);
void ZipSetOnBeforeAdd(ZipEngine& engine, decltype(ZipCallbacks::onBeforeAdd) f);
void ZipSetOnMemberAdded(ZipEngine& engine, decltype(ZipCallbacks::onMemberAdded) f);
void ZipSetOnFileSkipped(ZipEngine& engine, decltype(ZipCallbacks::onFileSkipped) f);
void ZipSetOnFileArchived(ZipEngine& engine, decltype(ZipCallbacks::onFileArchived) f);

}  // namespace zip
