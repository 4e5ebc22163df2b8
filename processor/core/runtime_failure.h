// Failures of the processor's own code that have no check of their own: a file or directory
// operation that DOS refuses where the run has no message for it. They end the run through the
// run-time error screen (runtime_error_screen.h) with the DOS error number as the run-time
// error code, as an unchecked input/output error always has.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/dos/dos.h"

namespace core {

class RunTimeFailure : public std::runtime_error {
public:
    RunTimeFailure(int code, const std::string& what, uintptr_t address = 0)
        : std::runtime_error(what), code_(code), address_(address) {}
    // The run-time error code (a DOS error number for input/output failures).
    int Code() const { return code_; }
    // The instruction that made the failing call (0 when unknown).
    uintptr_t Address() const { return address_; }

private:
    int code_;
    uintptr_t address_;
};

// Throws RunTimeFailure when `error` is not 0, recording the caller's address. `what` names
// the operation, for debugging.
void CheckDos(dos::Error error, const char* what);

}  // namespace core
