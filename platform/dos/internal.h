// Shared inside the DOS layer only: the namespace state (drive map, current drive and
// directories), DOS path parsing, host name lookup, attribute storage and host error mapping.
// Product code includes dos.h, never this file.
#pragma once

#include <sys/stat.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"

namespace dos::detail {

// ---- Namespace state (drive_map.cpp) -------------------------------------------------------

struct Drive {
    bool mapped = false;
    std::string host;  // the mapped host directory, no trailing '/' (except "/")
    std::string real;  // its resolved form (symbolic links followed), empty until known
};

struct NamespaceState {
    std::array<Drive, 26> drives;
    char currentDrive = 'C';
    // The current directory of each drive, as host names below the drive's directory.
    std::array<std::vector<std::string>, 26> currentDirectory;
    bool extendedAttributesOff = false;  // VARNO_NO_XATTR=1: act as if the host refuses them
    mode_t umask = 022;
};

// The state, read from the environment and the host working directory on first use.
NamespaceState& State();
inline int DriveIndex(char letter) { return (letter & ~0x20) - 'A'; }
inline bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The mapped drive for a letter (either case), or nullptr.
const Drive* FindDrive(char letter);
// The resolved host directory of a drive (computed once it exists).
const std::string& DriveRealRoot(char letter);

// The host directory of a drive's current directory ("" when it no longer resolves).
std::string CurrentHostDirectory(char drive);

// ---- DOS paths (path_resolution.cpp) -------------------------------------------------------

inline constexpr size_t kMaxDosPath = 255;

// A DOS path taken apart: the drive and the names below its root, "." and ".." resolved, the
// trailing dots of each name dropped, the current directory applied. Names keep their case.
struct DosPath {
    char drive = 'C';
    std::vector<std::string> names;
};
// 3 for a path longer than 255 characters (given or in full) or a name of dots only;
// 15 for an unmapped drive.
Error ParseDosPath(std::string_view path, DosPath* parsed);
// "C:\NAME\NAME" in the names' own case.
std::string JoinDosPath(char drive, const std::vector<std::string>& names);

// ---- Host lookup (name_lookup.cpp) ---------------------------------------------------------

// What a caller is about to do with the located name.
enum class Use {
    kRead,          // read through it
    kWriteThrough,  // write through it: the file, or the directory to create it in
    kWriteEntry,    // change the directory entry itself (delete, rename, replace)
};

struct Location {
    char drive = 'C';
    std::string host;                // full host path
    std::vector<std::string> names;  // host names where found, the rest as given
    size_t found = 0;                // how many leading names exist on the host
    bool blocked = false;            // a name on the way exists but is not a directory
    bool Complete() const { return found == names.size(); }
    // The error for a name that is absent: 2 when its directory exists, 3 otherwise.
    Error MissingError() const {
        return !blocked && found + 1 >= names.size() ? kErrFileNotFound : kErrPathNotFound;
    }
};

// Locates a DOS path on the host: exact case first (one lstat for the whole path), a scan of
// a directory only where a name is absent in the case asked for. For writing, refuses (5) a
// path that leads out of its drive through a symbolic link.
Error Locate(std::string_view path, Use use, Location* location);
// Whether a host name is the DOS name `wanted` (case-insensitive, trailing dots ignored).
bool SameDosName(std::string_view hostName, std::string_view wanted);

// ---- Attributes (attributes.cpp) -----------------------------------------------------------

// The attribute byte of an entry already lstat'ed (links, FIFOs, sockets, devices: system).
uint8_t HostAttributes(const std::string& host, const struct stat& st);
// Whether a regular file is read-only for DOS (attribute or owner write bit).
bool IsReadOnly(const std::string& host, const struct stat& st);
// Stores read-only, hidden, system and archive for a regular file or directory, through
// `fd` when it is open (>= 0), else through the path.
Error StoreAttributes(const std::string& host, int fd, const struct stat& st, uint8_t attributes);

// Sets the permission bits of an open regular file, read-only by its attribute keeping no
// write bit.
Error StoreHostMode(int fd, uint32_t mode);

// ---- Host errors (host_errors.cpp) ---------------------------------------------------------

// The DOS error number for a host errno; `fallback` for anything without a plain match.
Error FromErrno(int error, Error fallback = kErrAccessDenied);

}  // namespace dos::detail

namespace dos {

// Gives a File its descriptor (File's fields are private to the rest of the library).
class FileAccess {
public:
    static void Attach(File* file, int fd) { file->fd_ = fd; }
};

}  // namespace dos
