// The processor's side of the two hand-off files of a launch.
//
// The signal file (home directory + eight hex digits + ".VSF") carries the processor's result
// lines and the names of the files a later run of the same launch must remove. The processor
// appends to it and reads it back at the start of a COMPRESS run; between uses it is read-only
// and hidden. The instance file (".IID") only tells the front end that the processor is done:
// the processor removes it and never reads it.
//
// Host decision: the front end may see the processor only through a terminal program that
// returns at once, so the processor holds a lock on the instance file from its start to its
// end (the first byte, read-locked: the front end asks whether any lock covers the file). The
// lock ends with the process, also when it dies; the front end waits while the file exists
// and is locked.
#pragma once

#include <string>

#include "processor/core/run_context.h"

namespace core {

// The kinds of line AppendSignalLine writes. Other values write nothing.
enum SignalKind : int {
    kSignalNone = 0,
    kSignalDecompressed = 1,        // "CompressDecompress=DECOMPRESSED"
    kSignalError = 2,               // "Error=ERROR"
    kSignalExecError = 3,           // "ExecError=ERROR"
    kSignalExitCodeError = 4,       // "ExitCodeError=ERROR"
    kSignalProgramNumberFile = 6,   // "ProgramNumberFile=" + programNumberPath
    kSignalExclusionList = 7,       // "SelectiveExclusionSignalFile=" + exclusionListPath
    kSignalExtractionList = 8,      // "SelectiveExtractionSignalFile=" + extractionListPath
    kSignalUserNumberFile = 9,      // "UserNumberFile=" + userNumberPath
};

// Opens the instance file (a link is never followed) and locks it for the rest of the run. A
// missing instance file (/TEST) or one that cannot be opened or locked is passed over: the
// front end then stops waiting when the file is gone or never locked.
void HoldInstanceFile(const RunContext& context);

// The line of a kind, without its line end ("" for kinds that write nothing).
std::string SignalLine(int kind, const RunContext& context);

// Appends the line of `kind` to the signal file (created when missing) and leaves the file
// read-only and hidden. A refused file operation throws RunTimeFailure.
void AppendSignalLine(const RunContext& context, int kind);

// Reads the number-file and list-file names of the DECOMPRESS run back into the context (a later
// line over an earlier one). A value counts only in the form a DECOMPRESS run writes for its
// key: programBase + ".P" or ".U" + two hexadecimal digits for the program and user number
// files, homeDirectory + eight hexadecimal digits + ".SCF" or ".SXF" for the exclusion and
// extraction lists; any other value is ignored. Returns false, changing nothing, when there is
// no signal file.
bool ReadSignalFile(RunContext& context);

}  // namespace core
