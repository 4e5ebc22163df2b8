// The swapping runner: a child run with the processor's image put in a place while it runs.
//
// The place, in this order: expanded memory (EMS) when UseEMSForExecSwap is on, an EMS driver
// is present (VARNO_EMS_FREE is set) and can give the space, unless SwappingPriorityEMS is off
// and extended memory can give it; then extended memory (XMS) when UseXMSForExecSwap is on and
// VARNO_XMS_FREE can give the space; then a swap file (home directory + a drawn name + ".SWF",
// made new so that no file planted under that name is used, and removed after the run). When
// none can be had (no memory driver gives the space and the swap file cannot be made or
// written) the child is not started and the result is runner failure -5. "Extended memory can
// give it" counts only when UseXMSForExecSwap is on: a switched-off XMS is no reason to pass
// over EMS. An EMS driver too small for the image passes on to the next place.
//
// The image on this host. A child is a process of its own and never shares the processor's
// memory, so nothing of that memory has to move. What a child can disturb is the processor's
// hold on its terminal: the terminal modes (raw keyboard input while the processor's screen
// is up; a program that crashes may leave them changed). The image is therefore the terminal
// modes of the processor's standard input when that is a terminal. It is written to its
// place before the child starts and put back after the child ends, from the copy the
// processor kept: the swap file lies in the shared home directory, where another user could
// change it, so nothing is ever read back from it. Not part of the image: the screen cells
// (as on DOS, where the screen is not in the swapped memory, what a child wrote on the screen
// stays, and an archiver's totals are read from there) and the mouse, whose reporting is a
// mode the screen turns on again when it takes the terminal back from a child that had it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/settings/global_settings.h"
#include "platform/dos/dos.h"
#include "processor/core/run_context.h"

namespace core {

enum class SwapPlace { kEms, kXms, kSwapFile };

// The place for an image of `imageSize` bytes; the swap file when no memory driver gives it.
// `emsFree` and `xmsFree` are what the drivers can give (empty: no driver).
SwapPlace ChooseSwapPlace(const settings::GlobalSettings& global, std::optional<uint32_t> emsFree,
                          std::optional<uint32_t> xmsFree, size_t imageSize);

// Runs `program` with `arguments` with the processor swapped out and stores childErrorCode
// (-5 when no place can be had) and childExitCode.
void RunSwapped(RunContext& context, std::string_view program, std::vector<std::string> arguments,
                const dos::ChildOptions& output);

}  // namespace core
