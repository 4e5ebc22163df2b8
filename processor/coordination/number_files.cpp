// Taking user and program number files, finding other users' ones, and giving one up.
//
// User numbers run from 00 to FF. Program numbers run from 00 to ProgramConcurrentAccess - 1,
// at most FF; ProgramConcurrentAccess 0 (a negative highest number) admits nobody. A number
// whose name exists in any form (a file, also one left behind, or a directory) is taken.
#include <algorithm>

#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"
#include "processor/coordination/coordination.h"
#include "processor/coordination/decision_lock.h"
#include "processor/coordination/number_files.h"
#include "processor/coordination/refusals.h"
#include "processor/core/run_files.h"

namespace coordination {
namespace {

constexpr int kHighestUserNumber = 0xFF;

std::string NumberFilePath(const core::RunContext& context, char kind, int number) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    return context.programBase + '.' + kind + kHexDigits[(number >> 4) & 0xF] +
           kHexDigits[number & 0xF];
}

// The first free number from 00 to `highest` made into a file; "" when none is free. A number
// whose exclusive creation fails ends the run with `notMade` (the next number is not tried).
std::string TakeNumber(core::RunContext& context, char kind, int highest, Refusal notMade) {
    for (int number = 0; number <= highest; ++number) {
        std::string path = NumberFilePath(context, kind, number);
        if (dos::Exists(path, dos::Existence::kAnyEntry)) continue;
        if (!CreateLockFile(context, path)) Refuse(context, notMade, true);
        return path;
    }
    return "";
}

}  // namespace

void TakeUserNumber(core::RunContext& context) {
    if (!context.NetworkMultitaskerOn()) return;
    TakeDecisionLock(context, Waiter::kStartingUser);
    context.userNumberPath = TakeNumber(context, 'U', kHighestUserNumber, kMsgUserNumberNotMade);
    if (context.userNumberPath.empty()) Refuse(context, kMsgNoUserNumber, true);
}

void TakeProgramNumber(core::RunContext& context) {
    if (!context.NetworkMultitaskerOn()) return;
    int highest = std::min<int>(context.programSettings.highestProgramNumber, 0xFF);
    context.programNumberPath = TakeNumber(context, 'P', highest, kMsgProgramNumberNotMade);
    if (context.programNumberPath.empty()) Refuse(context, kMsgConcurrentLimit, true);
}

bool AnotherUserNumberFileExists(const core::RunContext& context) {
    const std::string directory = context.programBase.substr(0, context.programBase.rfind('\\') + 1);
    const std::string own = dos::AsciiUpper(context.userNumberPath);
    dos::Finder finder;
    dos::FindData found;
    for (dos::Error error = finder.First(context.programBase + ".U??", 0, &found); error == dos::kOk;
         error = finder.Next(&found)) {
        if (dos::AsciiUpper(directory + found.name) != own) return true;
    }
    return false;
}

void GiveUpUserNumber(core::RunContext& context) {
    core::RemoveRunFile(context.userNumberPath);
    context.userNumberPath.clear();
}

}  // namespace coordination
