// The DOS namespace over POSIX: the one API product code uses for files, directories,
// attributes, drives, the environment, machine facts and child programs.
//
// Paths are DOS paths ("C:\VARNOWIN\VARNOWIN.INI"; '\' and '/' both separate). Each drive
// letter maps to a host directory (VARNO_DRIVES="C=/srv/varno/c;D=/mnt/share"; Z: is "/"
// unless mapped; without the variable C: is $XDG_DATA_HOME/varno/drive_c). Lookup is
// case-insensitive with the exact case preferred; new names are created as given. Every
// failure comes back as the DOS error number (0 = success). Nothing here ever hands a
// string to a shell.
//
// Rules every call below keeps:
// - Containment: whatever changes a drive (create, truncate, write, delete, rename, make or
//   remove a directory, attributes, mode bits) and a change of directory work through host
//   descriptors obtained beneath the drive's root, so a link leading out of the drive, also
//   one swapped in by another user while the call runs, is never written through (5) and
//   never entered (3). Reading may follow a link anywhere.
// - Devices: a last name NUL, CON, AUX, PRN, COM1-COM4 or LPT1-LPT4, with any extension and in
//   any existing directory, is a device, never a file: NUL takes every write and reads empty,
//   CON is the terminal, the others fail with 5 (no such device here). Deleting, renaming,
//   making a directory of or setting attributes of a device name fails with 5; Exists says
//   yes for a device in an existing directory when asked for a file to read or a listed file
//   (so "IF EXIST DIR\NUL" works).
// - New names: a file or directory name holding * ? " < > | : or a control character is
//   refused with 3 (path not found), as DOS refuses it when creating (a host name that
//   already holds one is still reached as it is). Trailing blanks and dots of every name are
//   dropped, as DOS drops them: "FOO " and "FOO." both name FOO.
// - Bytes above 127: host names are UTF-8 and pass through as they are, so a DOS name is a
//   UTF-8 string too. Lookups, find first/next and wildcards compare ASCII letters without
//   case and every other character byte for byte (no Unicode case folding or normalisation:
//   "CAFE\xc3\xa9" finds "caf\xc3\xa9" but not "CAF\xc3\x89"). A '?' in a wildcard stands for
//   one character, a whole UTF-8 sequence (a byte that starts none counts alone), so
//   "CAF?.TXT" matches "caf\xc3\xa9.txt". Lengths (the 255-character path limit) count bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// ---- Error numbers -------------------------------------------------------------------------

using Error = uint16_t;

enum ErrorNumber : Error {
    kOk = 0,
    kErrInvalidFunction = 1,
    kErrFileNotFound = 2,
    kErrPathNotFound = 3,
    kErrTooManyOpenFiles = 4,
    kErrAccessDenied = 5,
    kErrInvalidHandle = 6,
    kErrNotEnoughMemory = 8,
    kErrBadFormat = 11,
    kErrInvalidAccess = 12,
    kErrInvalidDrive = 15,
    kErrRemoveCurrentDirectory = 16,
    kErrNotSameDevice = 17,
    kErrNoMoreFiles = 18,
    kErrLockViolation = 33,
    kErrFileExists = 80,
    kErrShortRead = 100,   // read past the end / disk read error
    kErrShortWrite = 101,  // disk full / disk write error
    kErrDriveNotReady = 152,
    // Not a DOS number: OpenFileNoFollow met a link, FIFO, socket, device, directory or device
    // name where it wants a regular file.
    kErrNotRegularFile = 256,
};

// ---- Attributes ----------------------------------------------------------------------------

enum Attribute : uint8_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrVolumeLabel = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

// Reads the attribute byte of a file or directory (links, FIFOs, sockets, devices: system).
Error GetAttributes(std::string_view path, uint8_t* attributes);
// Sets read-only, hidden, system and archive (directory and volume bits are ignored).
Error SetAttributes(std::string_view path, uint8_t attributes);

// ---- Date and time -------------------------------------------------------------------------

// A DOS time stamp: date = (year-1980)<<9 | month<<5 | day; time = hour<<11 | minute<<5 | second/2.
struct DosDateTime {
    uint16_t date = 0;
    uint16_t time = 0;
    bool operator==(const DosDateTime&) const = default;
};

// Local time, 2-second steps; instants before 1 January 1980 clamp to it.
DosDateTime ToDosDateTime(std::time_t t);
std::time_t FromDosDateTime(DosDateTime stamp);

// ---- Files ---------------------------------------------------------------------------------

enum class Access { kRead, kWrite, kReadWrite };
enum class SeekFrom { kStart, kCurrent, kEnd };

// Which host file a name or an open file is: the same file under two names (a hard link, an
// overlapping drive mapping) has one identity.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What fstat tells of an open file, in DOS terms.
struct FileStatus {
    uint8_t attributes = 0;
    DosDateTime stamp;
    uint64_t size = 0;
    uint32_t hostMode = 0;  // host permission bits (st_mode & 07777)
    FileIdentity identity;
};

// An open file. Move-only; closes itself when destroyed.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Reads up to `size` bytes; `*got` tells how many (0 at the end of the file).
    Error Read(void* buffer, size_t size, size_t* got);
    // Reads exactly `size` bytes or fails with 100.
    Error ReadExact(void* buffer, size_t size);
    // Reads exactly `size` bytes from `offset`, leaving the file position as it was, or fails
    // with 100.
    Error ReadExactAt(uint64_t offset, void* buffer, size_t size);
    // Writes all `size` bytes or fails (101 when the disk is full).
    Error Write(const void* buffer, size_t size);
    Error Seek(int64_t offset, SeekFrom from, uint64_t* newPosition = nullptr);
    Error Tell(uint64_t* position);
    Error Size(uint64_t* size);
    // Cuts the file at the current position.
    Error Truncate();
    Error GetTime(DosDateTime* stamp);
    // Sets the modification time; lasts past later writes only when called after them.
    Error SetTime(DosDateTime stamp);
    // Sets the host permission bits (mode & 0777; set-user-ID, set-group-ID and sticky are
    // never set). A file read-only by its DOS attribute keeps no write bit; a mode without the
    // owner write bit makes the file read-only.
    Error SetHostMode(uint32_t mode);
    // Which host file this is.
    Error Identity(FileIdentity* identity);
    // The open file's attributes, time stamp, size, mode and identity: the file itself, not
    // whatever its name names by now.
    Error Status(FileStatus* status);
    // Pushes written data to the disk (for rewrites that must survive a crash).
    Error Flush();
    Error Close();

    // The host descriptor, for handing to a child process.
    int HostDescriptor() const { return fd_; }

private:
    friend class FileAccess;
    int fd_ = -1;
};

// Opens an existing file. Opening a read-only file for writing fails with 5.
Error OpenFile(std::string_view path, Access access, File* file);
// Opens an existing regular file for reading without following a link in its last name:
// a link, FIFO, socket, device, directory or device name gives kErrNotRegularFile (never
// blocking on a FIFO); a missing file 2 or 3.
Error OpenFileNoFollow(std::string_view path, File* file);
// Creates a file, or truncates an existing one (a read-only one fails with 5), and gives it
// `attributes`. Opened for reading and writing.
Error CreateFile(std::string_view path, uint8_t attributes, File* file);
// Creates a file that must not exist yet (atomic, also over NFS); 80 when it exists.
Error CreateNewFile(std::string_view path, uint8_t attributes, File* file);

// Locks `length` bytes from `offset` of an open file (the file need not be that long) against
// every other open of it, in this process or another, on this machine and, where the file
// system carries locks to the server (NFS, SMB), on other machines (DOS function 5Ch). The
// lock belongs to this open file and ends when it is closed, also when the process dies. 33
// when another open holds an overlapping lock; 1 when the file system offers no locks (as DOS
// without file sharing loaded).
Error LockRegion(File& file, uint64_t offset, uint64_t length);

// The senses in which a name may exist (names in any case; an empty path never exists):
enum class Existence {
    kAnyEntry,      // an entry of any kind: file, directory, or link (wherever it leads, also nowhere)
    kNotDirectory,  // the same, except a directory
    kReadableFile,  // a regular file, following links, or a device name in an existing directory
    kListedFile,    // what a directory search with no search attributes lists (wildcards allowed):
                    // a file neither hidden nor system (so no link), or a device name in an
                    // existing directory
};
bool Exists(std::string_view path, Existence meaning);
// Deletes a file; a read-only file fails with 5, a directory with 5, a missing one with 2.
Error DeleteFile(std::string_view path);
// Renames or moves a file or directory within one drive; fails with 5 when the target exists
// and 17 across drives.
Error RenameFile(std::string_view from, std::string_view to);
// Puts `replacement` in place of `existing` in one atomic step, whatever the attributes of
// `existing` (which need not exist). Both on one drive.
Error ReplaceFile(std::string_view replacement, std::string_view existing);

// ---- Directories and drives ----------------------------------------------------------------

Error MakeDirectory(std::string_view path);
Error RemoveDirectory(std::string_view path);
// Changes the current directory of the drive the path names (the current drive when it names
// none), and the host working directory when that drive is current. Does not change the drive.
// A directory outside the drive (through a link) is not entered: 3, as for a missing one.
Error ChangeDirectory(std::string_view path);
// "C:\DIR\SUB" (the root is "C:\"), upper case as FullPath. drive 0 means the current drive;
// letters either case.
Error GetCurrentDirectory(char drive, std::string* directory);
// 'C'.
char GetCurrentDrive();
// 15 for an unmapped drive; 152 when its directory is gone (the current drive stays).
Error SetCurrentDrive(char drive);

// Turns a DOS path into its full form: drive, root, current directory applied, "." and ".."
// resolved inside the drive, separators as '\', upper case. 3 when longer than 255 characters,
// 15 for an unmapped drive.
Error FullPath(std::string_view path, std::string* full);

// The host path a DOS path names: existing components found case-insensitively (exact case
// first), the rest as given. For writing, a component that is a symbolic link leading out of
// the drive fails with 5.
enum class Purpose { kRead, kWrite };
Error HostPath(std::string_view path, Purpose purpose, std::string* host);
// The DOS path of a host path, through the drive whose directory holds it (the longest mapping
// wins, Z: otherwise). Relative host paths are taken from the host working directory. The
// host names keep their case; "" when no drive holds the path (Z: mapped elsewhere).
std::string DosPathOf(std::string_view hostPath);

// Free bytes and bytes per cluster of a drive (0 = current), as the host reports them.
Error DiskFree(char drive, uint64_t* freeBytes);
Error ClusterSize(char drive, uint32_t* bytesPerCluster);
// Free bytes of the host file system that holds an existing directory (a DOS path): a
// directory can be a mount of its own inside its drive. 3 when it is not a directory.
Error DirectoryFree(std::string_view directory, uint64_t* freeBytes);

// ---- Find first / next ---------------------------------------------------------------------

struct FindData {
    uint8_t attributes = 0;
    DosDateTime stamp;
    uint64_t size = 0;
    std::string name;          // the host name, its case and length kept
    uint32_t hostMode = 0;     // host permission bits (st_mode & 07777) of a regular file
    bool caseCollision = false;  // another name in the directory differs only in case
    FileIdentity identity;     // which host file the entry is (for "is this that file?")
};

// A directory search. Normal files and read-only/archive files always match; hidden, system
// and directory entries only when the search attribute asks for them; the volume label never.
// Names that collide by case, links, FIFOs, sockets and devices carry the system attribute.
class Finder {
public:
    Finder();
    ~Finder();
    Finder(Finder&&) noexcept;
    Finder& operator=(Finder&&) noexcept;

    // `pattern` is a path whose last component may hold '*' and '?'. 18 when nothing matches,
    // 3 when the directory does not exist.
    Error First(std::string_view pattern, uint8_t searchAttributes, FindData* found);
    // 18 when no more entries match.
    Error Next(FindData* found);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// DOS wildcard match of one name (case-insensitive; the name split at its last dot; '*' fills
// its part; '?' takes one character; "*.*" matches every name).
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// ---- Environment and machine ---------------------------------------------------------------

// A variable of the DOS environment: "" when unset or set to "". PATH in DOS form; COMSPEC,
// when the host does not set it, is the DOS path of our command interpreter.
std::string GetEnvironment(std::string_view name);
// The DOS directory (ending in a backslash) of the running program's own executable; "" when no
// drive holds it.
std::string OwnProgramDirectory();

struct DosVersion {
    int major = 6;
    int minor = 22;
};
// VARNO_DOS_VERSION, default 6.22. A major version of 10 or more means OS/2.
DosVersion GetDosVersion();

enum class Detector { kDesqview, kTimeslice, kWindows, kOs2, kIpx, kNetwork };
// Whether the check for `what` answers (VARNO_DETECT, default "timeslice").
bool Detect(Detector what);
// Gives up the rest of this time slice.
void ReleaseTimeSlice();

// VARNO_FREE_MEMORY (default 600000): the largest free block in bytes.
uint32_t LargestFreeBlock();
// VARNO_EMS_FREE / VARNO_XMS_FREE: bytes a driver can give; empty when there is no driver.
std::optional<uint32_t> EmsFreeBytes();
std::optional<uint32_t> XmsFreeBytes();

// ---- Child programs ------------------------------------------------------------------------

struct ChildOptions {
    // Where the child's standard output goes: inherited, into a file (DOS path, created or
    // truncated), or to `onOutput` as it arrives. kTerminal also goes to `onOutput`, but the
    // child writes to an 80x25 pseudo-terminal (standard output and error both), as a program
    // writes to the screen: it sees a terminal, and line ends arrive as CR LF.
    enum class Output { kInherit, kFile, kCallback, kTerminal } output = Output::kInherit;
    std::string outputFile;
    std::function<void(const char* data, size_t size)> onOutput;
    // With kCallback or kTerminal: while the child runs, `onWake` is called each time
    // `wakeDescriptor` (when >= 0) becomes readable, between two pieces of output. It must
    // empty the descriptor (or it is called again at once). A screen uses it to draw itself
    // again on a terminal resize while the child is silent.
    int wakeDescriptor = -1;
    std::function<void()> onWake;
};

struct ChildResult {
    Error startError = 0;   // 0 started; 2 not found (3 no such directory, 15 no such drive),
                            // 5 access denied, 8 memory, 11 bad format
    uint16_t exitWord = 0;  // low byte exit status; high byte 0 normal, 1 interrupt, 2 signal
};

// A DOS command tail split into arguments at blanks and tabs.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// Runs a program (a DOS path) with a DOS command tail split into arguments at blanks, in the
// current directory, and waits for it.
ChildResult RunChild(std::string_view program, std::string_view tail,
                     const ChildOptions& options = {});
// The same with the arguments given one by one: each reaches the child whole, blanks and all
// (a DOS path through Z: may hold blanks).
ChildResult RunChild(std::string_view program, std::vector<std::string> arguments,
                     const ChildOptions& options = {});

// ---- Random numbers ------------------------------------------------------------------------

// Seeds the generator from the clock.
void Randomize();
// A number in [0, range).
uint32_t Random(uint32_t range);

// ---- State ---------------------------------------------------------------------------------

// Reads the drive map and the current directories afresh from the environment and the host
// working directory (done on first use; tests call it after changing the environment).
// A malformed VARNO_DRIVES entry is reported once on standard error, naming it, and ignored.
// VARNO_NO_XATTR=1 makes the layer act as on a file system without user extended attributes.
void ResetNamespace();

}  // namespace dos
