// LaunchProgram in its steps, programCommand and the launch's children.
#include "processor/core/launch.h"

#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"
#include "processor/archivers/archiver_result_message.h"
#include "processor/core/child_judging.h"
#include "processor/core/directories.h"
#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/run_files.h"
#include "processor/core/run_steps.h"
#include "processor/core/sequences.h"
#include "processor/core/signal_file.h"
#include "processor/textui/textui.h"

namespace core {
namespace {

constexpr unsigned kMsgProgramFileMissing = 47;

// Only the name is raised to upper case, so the part must be given in capitals. It may stand
// anywhere in the name: "play.bat" holds ".BAT".
bool NameHolds(const std::string& name, const char* part) {
    return dos::AsciiUpper(name).find(part) != std::string::npos;
}

// A program file missing from the program directory fails the run with message 47. In update
// mode the archive stays on disk after decompressing; it is deleted first only when this run
// has just extracted all of it, so the loose files now hold everything it held. Any other
// archive (nothing extracted because another user's left-over number file said the program
// was decompressed, members skipped, an archive of another kind) may be the only copy of the
// program, and is kept.
void CheckProgramFile(RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    // The bare name is looked up in the current directory, so LaunchProgram must have changed to
    // the program directory first. A directory of that name does not count as the program.
    if (dos::Exists(program.programName, dos::Existence::kNotDirectory)) return;
    if (program.updateOption && !program.selectiveExtraction && !program.selectiveExclusion &&
        !program.floppy && context.zipArchiveExtractedWhole) {
        RemoveRunFile(context.archivePath + ".ZIP");
    }
    FailRun(context, kMsgProgramFileMissing, 0, kCleanupNone, kSignalError, false);
}

// The IN or OUT commands, each through the command processor and judged before the next.
void RunCommandList(RunContext& context, bool enabled, const std::vector<std::string>& commands,
                    SwapRow row, int toolIndex) {
    // The switch decides alone: commands left in the list do not run while it is off.
    if (!enabled) return;
    for (const std::string& command : commands) {
        // The swap decision is taken again for each command, because in the AUTO and DEFAULT modes
        // it depends on the memory free at that moment.
        RunLaunchChild(context, ChildCommand::FromLine(command), true,
                       decideSwap(context.programSettings, row));
        JudgeChildResult(context, toolIndex, kCleanupNone, false);
    }
}

void RunProgramDirectly(RunContext& context, const ChildCommand& programCommand) {
    const settings::ProgramSettings& program = context.programSettings;
    // Batch files are not programs that can be started themselves, so their names force the
    // command processor even when the setting is off.
    bool useCommandProcessor = program.useCommandProcessorForProgram ||
                               NameHolds(program.programName, ".BTM") ||
                               NameHolds(program.programName, ".BAT");
    RunLaunchChild(context, programCommand, useCommandProcessor,
                   decideSwap(program, SwapRow::kProgram));
}

}  // namespace

ChildCommand ProgramCommand(const settings::ProgramSettings& program) {
    ChildCommand command;
    // With the alternate directory current, the bare name would not lead to the program, so the
    // full path is built: "C:", "\GAMES" and "PLAY.EXE" give "C:\GAMES\PLAY.EXE".
    command.program = program.useAlternateEXELaunchDirectory
                          ? program.programDrive + program.programDirectory + "\\" + program.programName
                          : program.programName;
    // The blank is added here because Line() puts none between the program and its parameters.
    if (!program.parameters.empty()) command.parameters = " " + program.parameters;
    return command;
}

void RunLaunchChild(RunContext& context, const ChildCommand& command, bool useCommandProcessor,
                    bool swapped) {
    // The terminal must be given up before the child starts and taken back before the screen is
    // restored. The results stay in the context for the caller to judge.
    textui::ReleaseTerminal();
    RunChild(context, command, useCommandProcessor, swapped);
    textui::ReclaimTerminal();
    textui::RestoreScreen();
}

bool UsesLaunchBatchFile(const settings::ProgramSettings& program) {
    // A switch that is on with an empty list does not count, so such a program is run directly
    // without a batch file.
    return (program.useTSRPreCommands && !program.tsrPreProgramCommands.empty()) ||
           (program.useTSRPostCommands && !program.tsrPostProgramCommands.empty());
}

std::vector<std::string> LaunchBatchLines(const settings::ProgramSettings& program,
                                          const ChildCommand& programCommand) {
    bool alternate = program.useAlternateEXELaunchDirectory;
    std::vector<std::string> lines = {"@ECHO OFF"};
    auto changeTo = [&lines](const std::string& drive, const std::string& directory) {
        // Drive and directory take a line each, since CD alone does not switch drives. "C:" and
        // "\GAMES" give the lines "C:" and "CD\GAMES".
        lines.push_back(drive);
        lines.push_back("CD" + directory);
    };
    // Without the alternate directory no change is written; the batch file then relies on the
    // program directory already being current, as LaunchProgram leaves it.
    if (alternate) changeTo(program.programDrive, program.programDirectory);
    if (program.useTSRPreCommands) {
        lines.insert(lines.end(), program.tsrPreProgramCommands.begin(), program.tsrPreProgramCommands.end());
    }
    if (alternate) changeTo(program.alternateEXELaunchDrive, program.alternateEXELaunchDirectory);
    bool batchProgram = NameHolds(program.programName, ".BAT") || NameHolds(program.programName, ".BTM");
    // A batch file started from another without CALL does not return to it, so the lines after the
    // program would never run.
    lines.push_back((batchProgram ? "CALL " : "") + programCommand.Line());
    if (alternate) changeTo(program.programDrive, program.programDirectory);
    if (program.useTSRPostCommands) {
        lines.insert(lines.end(), program.tsrPostProgramCommands.begin(), program.tsrPostProgramCommands.end());
    }
    return lines;
}

void LaunchProgram(RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    if (program.compressDecompressOnly) {
        // The dispatch is given the parent directory as its current directory, as at the end of a
        // normal launch.
        ChangeToParentDirectory(context);
        CompressDispatch(context);
    }
    // This must come before CheckProgramFile and the IN commands, which both work from the current
    // directory.
    ChangeToProgramDirectory(context);
    CheckProgramFile(context);
    RunCommandList(context, program.useINCommands, program.inCommands, SwapRow::kInCommand,
                   archivers::kToolInCommand);

    if (program.useAlternateEXELaunchDirectory) {
        ChangeToAlternateLaunchDirectory(context);
    } else {
        ChangeToProgramDirectory(context);
    }
    ChildCommand programCommand = ProgramCommand(program);
    // A refused command starts nothing, but its start error 11 is already in the context, so the
    // judging below reports it like any failed start.
    if (!RefuseOverlongCommand(context, programCommand)) {
        if (UsesLaunchBatchFile(program)) {
            RunThroughLaunchBatchFile(context, programCommand);
        } else {
            RunProgramDirectly(context, programCommand);
        }
    }
    // One call covers the direct run, the batch file and the refusal. A start error or non-zero
    // exit word ends the run here, so neither the OUT commands nor the compress dispatch follow.
    JudgeChildResult(context, archivers::kToolProgram, kCleanupNone, false);

    // The program may have run from the alternate directory, so the program directory is made
    // current again for the OUT commands.
    ChangeToProgramDirectory(context);
    RunCommandList(context, program.useOUTCommands, program.outCommands, SwapRow::kOutCommand,
                   archivers::kToolOutCommand);
    ChangeToParentDirectory(context);
    CompressDispatch(context);
}

}  // namespace core
