// The decision lock: the one addition to the coordination files, which makes each decision of
// a run ("take my numbers, check the markers, decide whether to decompress"; "check for other
// users"; "re-check, take the compress marker, give up my number") a single step that no
// other user's decision can interleave with.
//
// Name and content: programBase + ".LCK" in the home directory, an empty file that is made
// once and then stays (it never marks a state; the file cleanup has no need to remove it).
// The lock itself is a byte-range lock on its first byte, held on an open of the file, not a
// file that comes and goes. The kernel (and for a shared home directory the NFS or SMB server)
// drops it when the holder closes the file or its process ends in any way, so a crashed
// processor never leaves a stale lock and nothing has to be broken by age or guesswork.
// After locking, the holder checks that the name still leads to the file it locked (a lock on
// a file that was deleted or replaced meanwhile excludes nobody) and otherwise starts again.
//
// Waiting: a run polls for the lock, giving up its time slice in between. The lock is held
// only while a run decides, and by a starting run while it decompresses (and answers the
// floppy prompt of a floppy archive); a starting run that finds a decompression or compression
// under way while it waits is refused at once with the busy message (13 / 8), as it would be
// after taking its numbers. An ending run always waits: it must find out whether it is last.
//
// When the lock file cannot be made or opened (a read-only home directory, a planted
// directory or link of that name) or the file system offers no byte-range locks, the run goes
// on without it, with the point-in-time checks alone.
#pragma once

#include "processor/core/run_context.h"

namespace coordination {

enum class Waiter {
    kStartingUser,  // refused with 13 / 8 while a marker shows a run that holds the program
    kEndingUser,    // waits however long the lock is held
};

// Takes the program's decision lock (nothing when this run holds it already).
void TakeDecisionLock(core::RunContext& context, Waiter waiter);
// Lets other users decide again.
void ReleaseDecisionLock();

}  // namespace coordination
