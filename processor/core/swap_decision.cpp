// Whether a child of the program launch runs with the processor swapped out.
#include "processor/core/child_runner.h"

namespace core {

// Turns a swap mode and a trip point into a yes or no. The second overload reads the largest free
// block, picks the mode, trip point and threshold that belong to the row, and hands them to the
// first, which compares sizes only for kAuto and kDefault.
bool decideSwap(settings::SwapMode mode, int32_t tripPoint, int32_t threshold, uint32_t freeBytes) {
    switch (mode) {
        case settings::SwapMode::kNo: return false;
        case settings::SwapMode::kYes: return true;
        case settings::SwapMode::kAuto: break;
        case settings::SwapMode::kDefault: tripPoint = threshold; break;
    }
    // Free memory equal to the trip point still swaps: against 1000, a block of 1000 gives true
    // and 1001 gives false.
    return !(static_cast<int32_t>(freeBytes) > tripPoint);
}

bool decideSwap(const settings::ProgramSettings& program, SwapRow row) {
    uint32_t freeBytes = dos::LargestFreeBlock();
    switch (row) {
        case SwapRow::kInCommand:
            return decideSwap(program.inFileSwap, program.inFileTripPoint, kInOutSwapThreshold, freeBytes);
        case SwapRow::kOutCommand:
            return decideSwap(program.outFileSwap, program.outFileTripPoint, kInOutSwapThreshold, freeBytes);
        case SwapRow::kProgram:
            break;
    }
    return decideSwap(program.programSwap, program.programTripPoint, kProgramSwapThreshold, freeBytes);
}

}  // namespace core
