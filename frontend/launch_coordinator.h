// The launch coordinator: one run of a managed program from the front end's side. It reads the
// program information file and VARNOWIN.INI, refuses directories that must never be
// compressed, creates the signal file, runs the processor with DECOMPRESS, runs a Windows
// program itself and waits for it, runs the processor with COMPRESS, and erases the signal
// file. A launch never returns: it ends the process (0 after a run, 1 when a check refuses it).
//
// Host decisions:
// - The processor and the program are started with an argument vector, never a command line
//   split at blanks.
// - The wait blocks until a message or the end of the started program's whole process tree
//   (the front end is a child subreaper); it never spins. When the processor runs in a
//   terminal window (desktop), an instance file is made for each run as under OS/2, and after
//   the tree has ended the coordinator also waits while that file is still there and locked
//   (the processor's lock shows it still runs even when the terminal returned at once).
// - A processor run directly that cannot be started, ends with a non-zero exit code or is
//   killed ends the launch with a message and exit code 1: no program run, no COMPRESS run.
// - The front end holds a lock on its signal file for the whole launch, so the cleanup never
//   erases the files of a launch under way.
// - Hand-off file paths are never cut short (a cut path would name another file).
#pragma once

#include <string>
#include <vector>

#include "frontend/front_end.h"

namespace frontend {

// Launch(name): `name` is a program information file name looked up in the home directory;
// an empty name takes the file name and option from `commandLine` (the front end's
// parameters).
[[noreturn]] void Launch(FrontEnd& frontEnd, const std::string& name, const std::vector<std::string>& commandLine);

// Launches the program information file at `dosPath` (the editor's Test Run: the file just
// saved). The processor finds program information files only in the home directory, so a file
// saved elsewhere is refused with a message (false) rather than a file of the same name in the
// home directory being run; otherwise it never returns.
bool LaunchProgramFile(FrontEnd& frontEnd, const std::string& dosPath);

}  // namespace frontend
