// Telling whether a loose file still holds what the archive holds, before the removal pass
// deletes it: its size and CRC-32, read now, must be the member's. A DOS time stamp cannot
// tell (it moves in 2-second steps), and reading the content again also catches a file that
// was changed, or replaced by another of the same name, while or after the engine read it.
#pragma once

#include <string>

#include "processor/zip/zip_engine.h"

namespace intzip {

// True when the file's size and CRC-32 are the member's.
bool SameContentAsMember(const std::string& path, const zip::ZipMember& member);

}  // namespace intzip
