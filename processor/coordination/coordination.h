// Multi-user coordination: how several users of one managed program (on several machines
// sharing the home directory, or in several windows of one machine) share it. The program is
// decompressed by its first user and compressed by its last, at most ProgramConcurrentAccess
// users run it at once, and no decompression or compression overlaps another, or a run of the
// program by someone else.
//
// The files, all next to the program's name in the home directory (programBase = home
// directory + CompressedFileName):
//   programBase.U00 ... .UFF  one per user whose launch of the program is under way
//   programBase.P00 ... .PFF  one per concurrent use, up to ProgramConcurrentAccess
//   programBase.DSF           a decompression is under way
//   programBase.CSF           a compression is under way
//   programBase.SXT           one user holds the program with selective extraction/exclusion
//   programBase.LCK           the decision lock (decision_lock.h)
// A file made by exclusive creation is empty, one made by plain creation holds one line with
// its own full path; both end read-only. A number or marker file left behind by a processor
// that was cut off blocks its number (or, for a marker, the program) until the file cleanup
// removes it.
//
// Everything here acts only when the effective NetworkMultitasker is "YES"; otherwise no file
// is made or tested.
//
// The checks of the files are point-in-time tests, and no order of them alone is safe: a user
// starting between another user's last-user check and its compress marker would find the
// ending user's number file, skip the decompression and have its files compressed away under
// it; two users ending together would each see the other and neither would compress; an
// ending user deferring to a starting one that is then refused would leave the program
// loose. So each decision is taken under the decision lock: a starting run holds it from
// taking its numbers until it has decided whether to decompress (and, when it decompresses,
// until the decompression is complete); an ending run holds it while it checks for other
// users and again while it re-checks and takes the compress marker, and then gives up its
// user number, so that from the compress marker on the program belongs to the compression.
#pragma once

#include <string>

#include "processor/core/run_context.h"

namespace coordination {

// Turns a NetworkMultitasker of "AUTO" into "YES" when a multitasker or a network answers its
// check (VARNO_DETECT, VARNO_DOS_VERSION), else "NO". Other texts stay as they are.
void ResolveNetworkMultitasker(core::RunContext& context);

// Exclusive creation of an empty, read-only file: false when the file exists or cannot be
// made. A handle that cannot be closed shows message 17 and ends the run.
bool CreateExclusiveFile(core::RunContext& context, const std::string& path);
// Plain creation (one line holding the file's own path, read-only) when UseAtomicLockFiles is
// off, else exclusive creation.
bool CreateLockFile(core::RunContext& context, const std::string& path);

// DECOMPRESS: take this user's user number file, then a program number file (sets
// userNumberPath and programNumberPath). The first takes the decision lock.
void TakeUserNumber(core::RunContext& context);
void TakeProgramNumber(core::RunContext& context);

// DECOMPRESS and COMPRESS: fails the run (13 / 8) while a decompression or a compression of
// the program is under way.
void CheckBusyMarkers(core::RunContext& context);

// The multi-user steps at the start of a decompression, called by every decompressor before it
// touches the archive (after the floppy prompt): the selective lock, another user's number
// file, the archive test (archivePath + the extension of the CompressionType; NONE has none)
// and the decompress marker. Returns true when this run must decompress: it then holds the
// decompress marker (clean-up kind 2 removes it) and the decision lock until
// EndStartDecision. Returns false when there is nothing to decompress here (another user has
// the program decompressed already, or there is no archive). Refusals end the run.
bool EnterDecompression(core::RunContext& context);

// Called by the DECOMPRESS sequence when the decompression step is over: other users may
// decide again (they now find this user's number file and the program decompressed).
void EndStartDecision();

// Compress dispatch: ends the run without compressing (EndRun) while another user's user
// number file exists.
void CheckLastUser(core::RunContext& context);

// The first step of every compressor, before it touches the program or its archive. Returns
// with the compress marker taken (holdsCompressMarker set); the compressor then compresses and
// ends with clean-up kind 1 (FailRun with kind 1 on a failure), which removes the marker.
// Ends the run itself: with message 7 when the marker exists or cannot be made, and without
// compressing (EndRun) when a user started the program since the last-user check (that user
// compresses at its end). With NetworkMultitasker not "YES" it returns at once.
void TakeCompressMarker(core::RunContext& context);

}  // namespace coordination
