// The program launch of a DOS program (LaunchProgram, declared with the other run steps in
// run_steps.h): the IN commands, the program alone or inside the launch batch file with its
// resident-program commands, the OUT commands, then the compress dispatch from the parent
// directory. IN and OUT commands run in the program directory, the program in the alternate
// launch directory or the program directory.
//
// The launch's children own the real terminal while they run, as a DOS program owns the
// screen: the processor's screen is put away before each and drawn again after it (then the
// screen is restored to the plain text window); without a terminal they share the
// processor's standard input and output.
#pragma once

#include <string>
#include <vector>

#include "common/settings/program_settings.h"
#include "processor/core/child_runner.h"
#include "processor/core/run_context.h"

namespace core {

// programCommand: ProgramName, or with the alternate launch directory the program's full path
// (ProgramDrive + ProgramDirectory + "\" + ProgramName); then " " + Parameters when there are
// any. The program stays one piece even when its path holds blanks.
ChildCommand ProgramCommand(const settings::ProgramSettings& program);

// Runs one child of the launch with the real terminal (see above) and leaves its results in the
// run context.
void RunLaunchChild(RunContext& context, const ChildCommand& command, bool useCommandProcessor,
                    bool swapped);

// True when the program runs inside the launch batch file: the resident-program commands
// before or after it are switched on and have entries.
bool UsesLaunchBatchFile(const settings::ProgramSettings& program);

// The lines of the launch batch file, in order: "@ECHO OFF"; with the alternate launch
// directory, the program drive and "CD" + program directory; the resident-program commands
// before the program; with the alternate launch directory, its drive and "CD" + its
// directory; the program line ("CALL " + programCommand for a program whose name holds ".BAT"
// or ".BTM", its extension kept so that a .COM or .EXE of the same name never runs in its
// place); with the alternate launch directory, the program drive and directory again; the
// resident-program commands after the program.
std::vector<std::string> LaunchBatchLines(const settings::ProgramSettings& program,
                                          const ChildCommand& programCommand);

// Writes the launch batch file (a new name in the program directory; read-only and hidden),
// runs it through the command processor and removes it again, whatever the run's outcome.
// Hang-up, interrupt and termination signals to the processor wait until the file is gone.
void RunThroughLaunchBatchFile(RunContext& context, const ChildCommand& programCommand);

}  // namespace core
