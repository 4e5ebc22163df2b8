// Telling whether a loose file still holds what the archive holds, before the removal pass
// deletes it: its size and CRC-32, read now, must be the member's. A DOS time stamp cannot
// tell (it moves in 2-second steps), and reading the content again also catches a file that
// was changed, or replaced by another of the same name, while or after the engine read it.
//
// Both reads here open the name without following a link in its last name and take size and
// time stamp from the opened file itself: a name that became a link, FIFO, socket or device
// since the tree was searched is never opened, so it is neither compared, nor refreshed, nor
// deleted, whatever it points to.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"

namespace intzip {

// True when the file is a regular file whose size and CRC-32 are the member's.
bool SameContentAsMember(const std::string& path, const zip::ZipMember& member);
// The same for a file opened without following a link, `size` its size when opened: true when
// it reads as `memberSize` bytes of CRC-32 `memberCrc`.
bool OpenFileHolds(dos::File& file, uint64_t size, uint32_t memberSize, uint32_t memberCrc);

// The file's DOS date (high word) and time (low word) into `*stamp`. kErrNotRegularFile when
// the name is no regular file; other open errors as the DOS layer gives them.
dos::Error LooseFileStamp(const std::string& path, uint32_t* stamp);

}  // namespace intzip
