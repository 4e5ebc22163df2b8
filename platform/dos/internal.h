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
#include "platform/dos/held_directory.h"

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


// ---- DOS paths (path_resolution.cpp) -------------------------------------------------------

inline constexpr size_t kMaxDosPath = 255;

// A DOS path taken apart: the drive and the names below its root, "." and ".." resolved, the
// trailing dots of each name dropped, the current directory applied. Names keep their case.
struct DosPath {
    char drive = 'C';
    std::vector<std::string> names;
};
// 3 for a path longer than 255 characters (given or in full) or a name of dots and blanks
// only; 15 for an unmapped drive. Trailing blanks and dots of each name are dropped.
Error ParseDosPath(std::string_view path, DosPath* parsed);
// "C:\NAME\NAME" in the names' own case.
std::string JoinDosPath(char drive, const std::vector<std::string>& names);
// Whether `name` may be given to a new file or directory: no character DOS forbids in names
// (* ? " < > | : and control characters).
bool IsValidNewName(std::string_view name);
// The length of the character starting `text` (one UTF-8 sequence; a stray byte alone).
size_t CharacterLength(std::string_view text);

// ---- Devices (devices.cpp) -----------------------------------------------------------------

enum class Device { kNone, kNul, kCon, kUnavailable };
// The device a last name names (NUL, CON, AUX, PRN, COM1-COM4, LPT1-LPT4, any extension).
Device DeviceNamed(std::string_view name);
// Opens a device as a file: NUL discards and reads empty, CON is the terminal, the others
// fail with 5.
Error OpenDevice(Device device, Access access, File* file);

// ---- Host lookup (name_lookup.cpp) ---------------------------------------------------------

struct Location {
    char drive = 'C';
    std::string host;                // full host path
    std::vector<std::string> names;  // host names where found, the rest as given
    size_t found = 0;                // how many leading names exist on the host
    bool blocked = false;            // a name on the way exists but is not a directory
    // The directory of the last name, as stat(2) showed it during the lookup, when the last
    // name alone was absent in the case given (a new name in an existing directory).
    bool parentKnown = false;
    struct stat parent{};
    bool Complete() const { return found == names.size(); }
    // The error for a name that is absent: 2 when its directory exists, 3 otherwise.
    Error MissingError() const {
        return !blocked && found + 1 >= names.size() ? kErrFileNotFound : kErrPathNotFound;
    }
};

// Locates a DOS path on the host: exact case first (one lstat for the whole path), a scan of
// a directory only where a name is absent in the case asked for. The host path is for
// finding names and reading only: whatever changes the drive works through descriptors
// (beneath.cpp).
Error Locate(std::string_view path, Location* location);
// Whether the last name of a located path is a device name.
bool NamesDevice(const Location& location);
// Whether a host name is the DOS name `wanted` (case-insensitive, trailing dots and blanks
// ignored).
bool SameDosName(std::string_view hostName, std::string_view wanted);

// The host path of the directory that holds a located entry (the drive's directory for a name
// in its root).
std::string ParentHostPath(const Location& location);

// ---- Remembered directory listings (directory_listings.cpp) --------------------------------

// The host name in `directory` matching `wanted` case-insensitively (the first in byte order
// when several do), read from the directory itself.
bool ScanForName(const std::string& directory, std::string_view wanted, std::string* found);
// The same, answered from a remembered listing of the directory when one may be trusted for
// the directory as `st` (its stat, just taken) shows it; a directory read is remembered.
bool FindName(const std::string& directory, const struct stat& st, std::string_view wanted, std::string* found);
// Whether a listing of `directory` is remembered (trusted or not).
bool HasListing(const std::string& directory);
// The answer of a trusted listing alone, when it is sure: the host name matching `wanted`, or
// none. kUnknown when no listing may be trusted for the directory as `st` shows it, or when
// several host names match and the case asked for decides.
enum class Listed { kUnknown, kAbsent, kFound };
Listed ListedOnly(const std::string& directory, const struct stat& st, std::string_view wanted, std::string* found);
// `directory` was just made by this process (`st` its stat): it holds no name yet.
void NoteMadeDirectory(const std::string& directory, const struct stat& st);
// This process just created `hostName` in `directory`, which its lookup found as `before`
// and which is `after` once the name was made.
void NoteNewName(const std::string& directory, std::string_view hostName, const struct stat& before,
                 const struct stat& after);
// Names in `path` or below it were removed or renamed: their listings and held descriptors
// are no longer known.
void ForgetListings(const std::string& path);
// Something outside this layer (a child program) may have changed any directory.
void ForgetAllListings();

// ---- Held directory descriptors (directory_descriptors.cpp) -------------------------------

// The directory of a located new name (location.parentKnown), opened beneath the drive's root
// or held from an earlier call while it is still the directory the lookup found. The
// descriptor (O_PATH) stays owned by the layer: valid until the next call into it.
Error HeldParent(const Location& location, int* fd);
// Forgets the descriptors held for host directory `path` and below it ("" for all).
void ForgetHeldDirectories(const std::string& path);

// ---- Descriptors beneath a drive's root (beneath.cpp) -------------------------------------

// An owned host descriptor, closed when destroyed.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.Release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return fd_; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset();

private:
    int fd_ = -1;
};

// Opens host names below a drive's directory ('/'-joined, "" for the root) with open(2)
// `flags`, never resolving outside the drive: a link that leads out of it, at any moment of
// the resolution, fails with 5. Links inside the drive are followed, the last name too.
Error OpenBeneath(char drive, const std::string& relative, int flags, mode_t mode, UniqueFd* fd);
// The names of a location below its drive's directory, '/'-joined; `count` leading names.
std::string RelativeHostPath(const Location& location, size_t count);

// The directory that holds a located entry, held open beneath the drive's root, and the
// entry's last name: operations on the entry itself (*at calls) never follow a link there.
struct Entry {
    UniqueFd parent;
    std::string name;
};
// 5 for a drive's root (it has no entry), else as OpenBeneath.
Error OpenEntry(const Location& location, Entry* entry);
// Opens the entry itself (O_PATH, the last name never followed) and reads its status.
Error OpenEntryItself(const Entry& entry, UniqueFd* fd, struct stat* st);

// A drive's current directory, opened (O_PATH) beneath its root (current_directory.cpp).
Error OpenCurrentDirectory(char drive, UniqueFd* fd);

// ---- Attributes (attributes.cpp) -----------------------------------------------------------

// The attribute byte of an entry already lstat'ed (links, FIFOs, sockets, devices: system),
// its stored attributes read through `fd` when it is open (>= 0, O_PATH will do), else
// through the host path. `host` gives the last name (hidden from a leading '.').
uint8_t HostAttributes(const std::string& host, int fd, const struct stat& st);
// The same for entry `name` of directory `directory` (never followed), read relative to the
// directory without resolving a path.
uint8_t HostAttributesAt(int directory, const std::string& name, const struct stat& st);
// Whether a regular file is read-only for DOS (attribute or owner write bit), read through
// `fd` (>= 0, O_PATH will do).
bool IsReadOnly(int fd, const struct stat& st);
// Stores read-only, hidden, system and archive for a regular file or directory through its
// descriptor (O_PATH will do). The mode bits are left as they are when the host refuses them
// to a user who does not own the file, as long as user.DOSATTRIB keeps the attributes.
Error StoreAttributes(int fd, const struct stat& st, uint8_t attributes);

// Sets the permission bits of an open regular file, read-only by its attribute keeping no
// write bit. `mayHoldAttributes` false: the file is known to have no stored attributes (just
// created exclusively without any), so they are not read.
Error StoreHostMode(int fd, uint32_t mode, bool mayHoldAttributes);

// ---- Listings and versions (find.cpp, file_versions.cpp) ---------------------------------

// For names in byte order: whether each differs only in case (trailing dots and blanks
// ignored) from another of them.
std::vector<bool> CaseCollisions(const std::vector<std::string>& names);
// The version of a file as its status shows it.
FileVersion VersionOf(const struct stat& st);
// The same for a file opened as `fd`, its change time kUnsettledChange where its file system
// cannot vouch for it (ChangeTimesFollowThisClock).
FileVersion VersionOfOpened(int fd, const struct stat& st);

// ---- Host errors (host_errors.cpp) ---------------------------------------------------------

// The DOS error number for a host errno; `fallback` for anything without a plain match.
Error FromErrno(int error, Error fallback = kErrAccessDenied);

}  // namespace dos::detail

namespace dos {

// Gives a File its descriptor (File's fields are private to the rest of the library).
class FileAccess {
public:
    static void Attach(File* file, int fd) { file->fd_ = fd; }
    static void MarkFresh(File* file) { file->fresh_ = true; }
};

}  // namespace dos
