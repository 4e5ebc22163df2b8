// Runs the host's own archivers (zip, unzip, arj, lha) for the adapters: always with an
// argument vector, never through a shell, in the current directory, with the adapter's
// standard input and error. Standard output is either passed through or captured.
#pragma once

#include <string>
#include <vector>

namespace adapters {

struct HostRun {
    bool started = false;  // false: the tool could not be started (not installed)
    int exitCode = 0;      // the tool's exit status when it exited
    int signal = 0;        // the signal that ended it, 0 when it exited
    std::string output;    // standard output when captured
};

enum class Output { kPassThrough, kCapture };

// Runs arguments[0] looked up on PATH. `input` (when not null) is written to its standard
// input, which is otherwise the adapter's own.
HostRun RunHostTool(const std::vector<std::string>& arguments, Output output,
                    const std::string* input = nullptr);

// Ends the adapter the way the tool ended when a signal ended it, so the caller sees an
// interrupted child; returns otherwise.
void EndLikeSignal(const HostRun& run);

}  // namespace adapters
