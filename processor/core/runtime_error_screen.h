// The run-time error screen: what the user sees when the processor's own code fails.
//
// Which host failure gives which run-time error code:
//   RunTimeFailure (a refused file or directory operation without its own check)
//                                   its DOS error number (2 file not found, 3 path not found,
//                                   5 access denied, 100 read error, 101 write error / disk
//                                   full, 152 drive not ready, ...)
//   std::bad_alloc, memory exhausted                                           203
//   std::out_of_range, std::length_error, std::range_error                     201
//   std::overflow_error                                                        205
//   std::underflow_error                                                       206
//   std::invalid_argument                                                      106
//   any other exception                    217: not in the list, so the screen shows
//                                          "Unknown (or Unhandled) Error!" alone
//   SIGFPE: integer or floating division by zero                               200
//           floating overflow 205, floating underflow 206, anything else       207
//   SIGSEGV near the stack pointer (stack overflow)                            202
//   SIGSEGV elsewhere, SIGBUS                                                  204
//   SIGBUS reporting a machine-check memory error                              162
//
// "Address = segment:offset": on this host the address is the failing instruction's offset in
// the processor's executable image (for a refused DOS call, the instruction after the call),
// written as segment = offset div 65536 and offset = offset mod 65536, so that
// segment * 65536 + offset is the address to look up in the program's symbols. A failure with
// no instruction address (an exception from the library) shows 0:0.
//
// The screen is message 105 + the code's position in the list (or 0), shown in the usual
// " Error! " box. No signal line is written, no file removed, and the processor ends with exit
// code 0. The signal path draws into a screen prepared at start-up, composes its text in static
// memory, and runs on an alternate signal stack, so it also works after a stack overflow. A
// second failure while the screen is shown ends the processor the host's own way.
#pragma once

#include <cstdint>
#include <exception>

namespace core {

// Prepares the texts, the alternate stack and the handlers (the fatal signals are left to the
// sanitizers in a sanitizer build). Call once at start-up, after textui::InitializeScreen.
void InstallRuntimeErrorScreen();

struct RuntimeErrorReport {
    int code = 0;
    uint32_t segment = 0;
    uint32_t offset = 0;
};

// The code and address an exception is reported with.
RuntimeErrorReport ReportForException(const std::exception_ptr& failure);
// The code of a fatal signal (si_code as the host gave it).
int RuntimeCodeForSignal(int signalNumber, int signalCode, bool nearStackPointer);
// An instruction address as segment:offset within the executable image.
RuntimeErrorReport SplitAddress(int code, uintptr_t address);

// Shows the screen for `report` and returns; the run then ends with exit code 0 (RunToEnd).
// A failure while the screen is shown ends the processor at once the host's own way (abort).
void ShowRuntimeErrorScreen(const RuntimeErrorReport& report);

}  // namespace core
