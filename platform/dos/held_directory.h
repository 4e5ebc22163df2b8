// File versions and held directories: the DOS layer's means for walking a tree, telling which
// of its files are unchanged since they were read, and pruning it, with one host call per
// entry instead of resolving a whole path each time. The rules of dos.h hold here too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {

// Which host file and which state of it: its identity, size, and modification and change
// times to the nanosecond. Writing, truncating or setting attributes moves the change time,
// which no program can set back, so a file whose version is the same later still holds the
// content it held then, as long as its change time was already in the past when it was read
// (see VersionSettledBefore).
// The version of an opened file (OpenFile, VersionOfOpenFile) carries kUnsettledChange as its
// change time when its file system's change times cannot vouch for that: see
// ChangeTimesFollowThisClock.
struct FileVersion {
    FileIdentity identity;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileVersion&) const = default;
};
inline constexpr int64_t kUnsettledChange = INT64_MAX;

// Whether a file system of this type (statfs f_type) stamps a change no earlier than this
// host's coarse clock shows at that moment, judged also by one change time it gave
// (nanoseconds). Only local file systems that stamp from this host's clock to the nanosecond
// qualify: a network share stamps from its server's clock, which may lag this one, and a
// file system that truncates stamps (whole seconds, FAT's two) can stamp a later change
// earlier than the clock read before it. A change time of a whole second is taken as such a
// truncated one.
bool ChangeTimesFollowThisClock(int64_t fileSystemType, int64_t changedNs);

// The host clock as the file system stamps changes with it (coarse, nanoseconds).
int64_t FileClockNow();
// Whether a version's change time lies before `clock` (a FileClockNow reading): then any
// later change of the file gives it another version.
inline bool VersionSettledBefore(const FileVersion& version, int64_t clock) { return version.changedNs < clock; }
// The version of an open file: the file itself, not whatever its name names by now.
Error VersionOfOpenFile(const File& file, FileVersion* version);

// A directory held open beneath its drive's root, whose entries are listed, examined, opened
// and deleted by their last names: one host call per entry instead of resolving a whole path
// each time. A subdirectory is entered through its parent's descriptor and never through a
// link, so a walk of held directories stays inside the tree it started in, whatever is renamed
// or swapped meanwhile; an entry's last name is never followed. Move-only; closes itself.
class HeldDirectory {
public:
    // One entry: its host name, and what the listing tells without examining it.
    struct Entry {
        std::string name;
        bool directory = false;      // a directory itself, not a link to one
        bool caseCollision = false;  // another name in the directory differs only in case
    };

    HeldDirectory() = default;
    HeldDirectory(HeldDirectory&& other) noexcept;
    HeldDirectory& operator=(HeldDirectory&& other) noexcept;
    HeldDirectory(const HeldDirectory&) = delete;
    HeldDirectory& operator=(const HeldDirectory&) = delete;
    ~HeldDirectory();

    // Holds a directory named by a DOS path; 3 when it is missing or no directory, 5 when
    // it lies outside its drive. On any failure nothing is held (also by the Open below).
    Error Open(std::string_view path);
    // Holds a subdirectory of another held directory by its host name; 3 when the name is no
    // directory (a link to one included) or holds a separator.
    Error OpenSubdirectory(const HeldDirectory& parent, const std::string& name);
    bool IsOpen() const { return fd_ >= 0; }

    // Every entry in byte order of the host names, "." and ".." left out.
    Error List(std::vector<Entry>* entries) const;
    // An entry's attributes (as find first/next gives them, the case-collision flag aside)
    // and, for a regular file, its version; a link is examined itself, never followed.
    Error Examine(const std::string& name, uint8_t* attributes, FileVersion* version) const;
    // The version of a regular file entry; kErrNotRegularFile for anything else.
    Error Version(const std::string& name, FileVersion* version) const;
    // Opens a regular file entry for reading, as OpenFileNoFollow does; `version` from the
    // opened file.
    Error OpenFile(const std::string& name, File* file, FileVersion* version) const;
    // Deletes a file entry whatever its attributes (the entry itself: a link, never what it
    // names); a directory or device name fails with 5.
    Error DeleteEntry(const std::string& name) const;

private:
    int fd_ = -1;
    std::string host_;  // the host path it was reached by, for the remembered listings
};

}  // namespace dos
