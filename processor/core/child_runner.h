// The processor's child runners: one child program run directly or with the processor swapped
// out, started either as written or through the command processor named by COMSPEC, with its
// start error and exit word left in the run context. The program launch runs its IN and OUT
// commands, resident-program commands and the program through here; the archiver runs and
// listings do the same.
//
// Results (childErrorCode): 0 when the child was started; a DOS error of the start (2 not
// found, 3 path not found, 5 access denied or a directory or a file without the execute bit,
// 8 memory, 11 bad format); or a runner failure: -5 when the swapping runner finds no place
// for the image. The direct runner's failures -1 to -4 (memory the processor gives up and
// takes back around a child on DOS) cannot happen on this host, where a child is a process of
// its own. childExitCode is the exit word: the exit status in the low byte, the termination
// type in the high byte (1 interrupt, 2 any other signal, the signal number then in the low
// byte).
//
// A command line holds at most 255 characters; a longer one is refused before anything
// starts, never cut short: start error 11 (invalid format).
//
// Program paths with blanks: host directories reached through Z: may hold blanks, and a DOS
// command line ends the program's name at the first blank. So a child run directly gets its
// program path whole, as the program to start; a command line for the command processor
// carries such a path in double quotes, never split, so it can never start another program
// whose name is the path's first word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/settings_codes.h"
#include "platform/dos/dos.h"
#include "processor/core/run_context.h"

namespace core {

inline constexpr size_t kMaxCommandLine = 255;
inline constexpr int16_t kRunnerNoSwapPlace = -5;

// A child's command: the program (a DOS path, found as written) and the parameter text that
// follows it, its leading blank included (empty when there is none). The child gets the
// parameter text split at blanks, unless `arguments` holds its arguments one by one: the
// parameter text is then only how the command line reads (shown and measured), and an
// argument with a blank in it (a path through Z:) is never split.
struct ChildCommand {
    std::string program;
    std::string parameters;
    std::vector<std::string> arguments = {};

    // A command line as a user writes it, split at its first blank.
    static ChildCommand FromLine(std::string_view line);
    // The command line: the program (in double quotes when it holds a blank) and the parameters.
    std::string Line() const;
};

// Runs `command` and stores childErrorCode and childExitCode. With `useCommandProcessor` the
// child is the program COMSPEC names, with "/C" and the command line as its two arguments (an
// empty command runs the command processor too). `swapped` chooses the swapping runner (see
// swapping_runner.h). `output` says where the child's standard output goes.
void RunChild(RunContext& context, const ChildCommand& command, bool useCommandProcessor,
              bool swapped, const dos::ChildOptions& output = {});

// When the command line is longer than 255 characters: records the refusal (start error 11) in
// the run context and returns true; nothing is started.
bool RefuseOverlongCommand(RunContext& context, const ChildCommand& command);

// The swap rows of the launch's children: the swap mode and trip point keys of each, and the
// threshold that stands for the trip point when the mode is DEFAULT.
enum class SwapRow { kInCommand, kProgram, kOutCommand };
inline constexpr int32_t kInOutSwapThreshold = 400000;
inline constexpr int32_t kProgramSwapThreshold = 550000;

// Whether a child is swapped: NO never, YES always; AUTO when the largest free block is not
// greater than the trip point (signed 32-bit comparison); DEFAULT as AUTO with the threshold.
bool decideSwap(settings::SwapMode mode, int32_t tripPoint, int32_t threshold, uint32_t freeBytes);
// The same for a row of the program settings, with the free memory the machine reports.
bool decideSwap(const settings::ProgramSettings& program, SwapRow row);

}  // namespace core
