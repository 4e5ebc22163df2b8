// The internal ZIP driver: the seven operations the processor's sequences call to size,
// compress, refresh, prune, list and decompress a program's archive with the built-in engine.
//
// Every operation works in the current directory, which the caller has made the program parent
// directory, and takes the archive path as the caller builds it (archive path + ".ZIP"); the
// caller clears the archive's attributes before each operation and sets them afterwards. Each
// returns only on success: a failure shows its " Error! " box and ends the run (clean-up kind
// and EndRun, or FailRun with its message), as the table in intzip_failures.cpp says.
//
// One engine lives for the whole processor run; the callbacks an operation installs stay
// installed for the operations after it, so a refresh, a delete and a listing print through
// the callbacks of the compress or decompress that ran before them in the same run.
#pragma once

#include <cstdint>
#include <string>

#include "processor/core/run_context.h"

namespace intzip {

// Bytes the members need on disk: cluster size x the sum over members of
// ceil(uncompressed size / cluster size). Leaves the member count as the decompress
// percentage's total.
uint64_t IntZipUnpackedSpace(core::RunContext& context, const std::string& archive,
                             uint32_t clusterSize);

// Moves the tree of the current directory into the archive: adds every normal, read-only and
// archive file, and (outside update mode) removes the loose files whose content the archive
// now holds.
void IntZipCompressDirectory(core::RunContext& context, const std::string& archive);

// Refreshes the members whose disk files are newer, then removes the loose files whose content
// the archive holds. The refresh's own outcome is not examined: on failure the engine has left
// the archive as it was, and the removal only takes files the archive provably holds.
void IntZipFreshenArchive(core::RunContext& context, const std::string& archive);

// Removes from the archive the members named by the lines of programBase + ".DFL".
void IntZipDeleteListed(core::RunContext& context, const std::string& archive);

// Writes programBase + ".OFL" (the archive's member names) and programBase + ".NFL" (the
// files of the current directory tree).
void IntZipListArchive(core::RunContext& context);
void IntZipListDirectory(core::RunContext& context);

// Extracts every member into the current directory. Returns false when members were skipped
// (unknown method, encrypted, CRC error, output refused): they exist nowhere but in the
// archive, which the caller must then keep.
bool IntZipDecompressArchive(core::RunContext& context, const std::string& archive);

}  // namespace intzip
