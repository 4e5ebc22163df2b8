// Facts about a program's archive that the compress and decompress runs of every compression
// type share: which file it is and whether it stays after extraction.
#pragma once

#include <string>

#include "processor/core/run_context.h"

namespace archivers {

// archive path + ".ARJ", ".ZIP" (internal ZIP and PKZIP) or ".LZH"; "" for NONE.
std::string ArchiveFileOf(const core::RunContext& context);

// The keep rule for a ZIP archive after extraction: it stays (read-only, for the next compress
// run to add to) unless it is on a hard disk and either CompressDecompressOnly is on or none
// of UpdateOption, SelectiveExtraction and SelectiveExclusion is.
bool ZipArchiveKeptAfterExtraction(const settings::ProgramSettings& program);


}  // namespace archivers
