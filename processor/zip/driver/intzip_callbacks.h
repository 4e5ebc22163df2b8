// The engine callbacks the driver installs: progress lines into the progress screen's output
// window, the percentage bar, the duplicate-file question, and the records the removal pass
// relies on (which files the engine read unchanged, which it skipped).
#pragma once

#include <cstdint>
#include <string>

#include "processor/zip/zip_engine.h"

namespace intzip {

// Compress: ShowMemberStart, ShowFileProgress, ShowArchiveHeader, ConfirmAdd and ShowAddResult
// (counting members for the bar when `countForBar`, a new archive).
void InstallCompressCallbacks(bool countForBar);
// Decompress: ConfirmOverwrite, ShowArchiveHeader, ShowMemberStart, ShowExtractResult (with
// counting) and ShowFileProgress.
void InstallDecompressCallbacks();

// Reads the open archive's members without the archive header line a directory read prints
// (the removal pass reads them behind the progress lines of the compress).
zip::ZipError ReadMembersQuietly(zip::ZipMemberList& members);

// A percentage done x 100 div total, at most 100, 0 for a total of 0; totals above 16,384,000
// are first scaled down by 256 (rounded) on both sides.
uint32_t PercentOf(uint32_t done, uint32_t total);

// The duplicate-file question for `outputName` (see intzip_overwrite.cpp): true extracts.
bool ConfirmOverwrite(const std::string& outputName, uint32_t memberSize, uint16_t memberTime);

}  // namespace intzip
