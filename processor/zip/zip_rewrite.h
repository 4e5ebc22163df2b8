// The archive rewrite behind ZipAdd, ZipFreshen and ZipDelete (declared in zip_engine.h), and
// the recovery of a rewrite that was interrupted.
//
// A rewrite never changes the archive in place: the archive is renamed to its ".!!!" copy (same
// directory and base name), read from there, and written anew under its own name. Members are
// carried over byte for byte, refreshed from their disk files, added, or dropped; the central
// directory and the end record follow. A failure puts the copy back in one atomic step, so the
// archive is byte for byte the old one and no ".!!!" remains. On success the new archive is
// flushed to the disk before the copy is deleted, so at every moment of a crash one of the two
// names holds a complete archive; RecoverInterruptedRewrite puts things right afterwards.
//
// Decisions of this engine (where the classic behaviour would lose or corrupt data here):
// - Members are carried over from the local-header offset the central directory gives, with
//   the local header's own name and extra-field lengths (its extra field is kept), so archives
//   written by other tools (longer local extra fields, data before the first member, gaps) keep
//   every byte of member data. A member with a data descriptor (flag bit 3) loses the
//   descriptor and the bit; its sizes and CRC come from the central directory. A local header
//   without its signature is 9964.
// - Member names keep the case the host gives the directories and files; a file without an
//   extension is stored under its own name ("README", not "README."). A file is skipped as
//   already present when a member has the same name, compared without regard to case (the DOS
//   namespace cannot hold both).
// - New members say "made by Unix, version 2.0" (0x0314) and keep the host mode bits of a
//   regular file in the upper 16 bits of the external attributes; the low byte is the DOS
//   attribute byte.
// - The file search passes over files the format or the namespace cannot hold: 4 GiB or more
//   (reported), names that collide by case (reported), and whatever the DOS layer reports as
//   system (links, FIFOs, devices, system files), as it passes over hidden files. Adding stops
//   with 101 before the archive would hold more than 65535 members or reach 4 GiB.
// - The archive and its ".!!!" copy are recognised by the host file they name, however the
//   path was spelled.
// - A refreshed member whose name reaches outside the tree (a ".." component, a leading
//   separator or a drive) is carried over; its disk file is never opened.
// - When OnMemberAdded clears the error of a file that failed, the partly written member is cut
//   off again: a new file is left out, a refreshed member is carried over unchanged.
// - A rewrite that finds a complete ".!!!" copy beside an incomplete archive (an interrupted
//   rewrite that no open has recovered, as when ZipCreate made the archive anew) puts the copy
//   back and works on it, rather than deleting the only complete archive.
// - After a successful rewrite the archive is no longer new, so a second ZipAdd on the same
//   engine carries over what the first one wrote.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "processor/zip/zip_engine.h"

namespace zip {

// The rewrite copy of an archive: its directory and base name with the extension ".!!!".
std::string RewriteCopyName(std::string_view archiveName);

// True when the file holds a whole archive: an end record that ends the file (with its
// comment), preceded directly by the central directory it describes.
bool IsCompleteArchive(std::string_view name);

// Called by ZipOpen before it opens the archive, and by a rewrite before it starts. When a
// ".!!!" copy exists: a complete archive under the name makes it a leftover, which is deleted;
// otherwise, when the copy is complete (the archive is missing or was cut short), the copy is
// put back under the archive's name and `*restored` (when given) is set. Returns the error of
// putting the copy back (the copy then stays where it is), else 0.
ZipError RecoverInterruptedRewrite(std::string_view archiveName, bool* restored = nullptr);

// Whether ZipCreate may replace an existing file of this name: it can be read, holds no end
// record (an interrupted first write of a new archive), and no complete ".!!!" copy of it
// exists. A file that cannot be read or that opens as an archive is never replaced.
bool MayReplaceIncompleteArchive(std::string_view archiveName);

// Receives each file the file search passes over with a reason worth telling (too large for
// the format, a name that collides by case). By default (and after an empty reporter is set)
// a line goes to standard output.
using SkippedFileReporter = std::function<void(const std::string& path, const std::string& reason)>;
void ZipSetSkippedFileReporter(SkippedFileReporter reporter);

}  // namespace zip
