// Update mode and the selection lists, shared by the compression types that honour them.
//
// Update mode keeps a ZIP archive on disk after extraction and, at compress time, removes from
// it the members whose files were deleted since: the old-file list (the archive's members) and
// the new-file list (the files now on disk) are compared line by line, every old line without
// an equal new line goes into the deleted-file list, and those members are deleted. The lists
// are programBase + ".OFL", ".NFL" and ".DFL"; none outlives the step.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "processor/core/run_context.h"

namespace archivers {

// Writes the selective extraction and exclusion list files (home directory + a drawn name +
// ".SXF" / ".SCF") and names them in the signal file, unless CompressDecompressOnly is on.
void WriteSelectionLists(core::RunContext& context);

// The compress run's check for deleted files (update mode, archive on a hard disk and present).
// Deletes nothing when the last extraction let members pass unextracted: they are missing from
// disk but not deleted.
void RemoveDeletedMembers(core::RunContext& context);

// The compare step over the texts of the old-file and new-file lists: every old line (taken to
// 255 characters, line ends dropped) that has no equal new line, in old order, compared byte
// for byte. While the lists agree line for line at the same byte positions each old line is
// matched by the next new line; after the first difference or miss every search starts from
// the new list's beginning. `step` runs once per old line (the scan indicator).
std::vector<std::string> DeletedListLines(std::string_view oldList, std::string_view newList,
                                          const std::function<void()>& step = [] {});

// The deleted-file lines PKZIP may be given: it reads every line as a name pattern, so a line
// holding '*' or '?' (a host name through Z: can) would also take other members, some of which
// may exist nowhere else (not extracted by a selective run). Such a line is left out and its
// member stays in the archive.
std::vector<std::string> LinesNamingOneMember(std::vector<std::string> lines);

// The note that an extraction let members pass unextracted (programBase + ".SKM"), made by the
// decompress run and dropped by the compress run that rewrote the archive after it.
void NoteSkippedMembers(const core::RunContext& context);
bool SkippedMembersNoted(const core::RunContext& context);
void DropSkippedMembersNote(const core::RunContext& context);

}  // namespace archivers
