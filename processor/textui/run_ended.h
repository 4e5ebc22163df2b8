// The one way a processor run ends before its last step: ExitWithCode, and the processor's
// EndRun and FailRun through it, throw RunEnded; the processor's main catches it and returns its
// exit code, so every screen element, file and the terminal are put back on the way out.
//
// RunEnded is not a std::exception: handlers for library failures (std::bad_alloc,
// std::runtime_error, ...) never catch it, and a catch (...) between a run's end and main must
// rethrow it.
#pragma once

namespace textui {

class RunEnded {
public:
    explicit RunEnded(int exitCode) : exitCode_(exitCode) {}
    int ExitCode() const { return exitCode_; }

private:
    int exitCode_;
};

}  // namespace textui
