// Telling whether a loose file still holds what the archive holds, before the removal pass
// deletes it.
//
// A DOS time stamp cannot tell (it moves in 2-second steps), so a file counts as held when
// either
// - its content stamp (device, inode, size and the nanosecond modification and change times)
//   is the one it had both before and after the engine read it into the archive: nothing wrote
//   to it since, because every write moves the change time; or
// - its size and CRC-32, read now, are the member's.
// The stamp is read from an open descriptor of the file (the DOS layer gives files, not their
// host status; this is the one place the driver asks the host for it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "processor/zip/zip_engine.h"

namespace intzip {

struct ContentStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;
    bool operator==(const ContentStamp&) const = default;
};

// The stamp of a file now; nothing when it cannot be opened.
std::optional<ContentStamp> ReadContentStamp(const std::string& path);

// True when the file's size and CRC-32 are the member's.
bool SameContentAsMember(const std::string& path, const zip::ZipMember& member);

}  // namespace intzip
