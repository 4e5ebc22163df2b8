// The three verbs that rewrite an archive: adding files, refreshing members and deleting
// members. The transaction they run in is rewrite_transaction.h, its recovery after a crash
// rewrite_recovery.h, the file search file_search.h.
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
// - The file search passes over files the format or the namespace cannot hold (file_search.h);
//   the caller hears of them through OnFileSkipped. Adding stops with 101 before the archive
//   would hold more than 65535 members or reach 4 GiB.
// - The archive and its ".!!!" copy are recognised by the host file they name, however the
//   path was spelled.
// - A refreshed member whose name reaches outside the tree (member_name.h) is carried over;
//   its disk file is never opened. OnBeforeAdd sees the member with the method the refresh is
//   about to use, not the old member's.
// - When OnMemberAdded clears the error of a file that failed, the partly written member is cut
//   off again: a new file is left out, a refreshed member is carried over unchanged.
// - A rewrite that finds a complete ".!!!" copy beside an incomplete archive (an interrupted
//   rewrite that no open has recovered, as when ZipCreate made the archive anew) puts the copy
//   back and works on it, rather than deleting the only complete archive.
// - After a successful rewrite the archive is no longer new, so a second ZipAdd on the same
//   engine carries over what the first one wrote.
#pragma once

#include "processor/zip/engine_state.h"

namespace zip {

// ZipAdd: carries every member over and adds the files the patterns find that are not in the
// archive yet (zip_add.cpp).
ZipError AddFiles(EngineState& engine, const ZipPatternList& patterns);
// ZipFreshen: refreshes each member whose disk file exists and whose OnBeforeAdd agrees, and
// carries the others over (zip_freshen.cpp).
ZipError FreshenMembers(EngineState& engine);
// ZipDelete: drops the members the patterns match (zip_delete.cpp).
ZipError DeleteMembers(EngineState& engine, const ZipPatternList& patterns);

}  // namespace zip
