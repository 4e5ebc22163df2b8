// Runs the real VARNOPRC.EXE as the front end runs it: headless, in the temporary drives of
// the calling test (VARNO_DRIVES and the working directory are inherited), with the keys and
// environment the test gives, and returns its exit status and the screen log it wrote. A run
// may also be started and waited for later, while other runs go on.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/host_files.h"

namespace varno_test {

struct ProcessorRun {
    int exitCode = -1;     // -1 when it did not end normally
    int signal = 0;        // the signal that ended it, if any
    std::string screenLog; // every snapshot, as written
    std::string standardOutput;  // what the processor and the children sharing it wrote
    std::string standardError;

    // The position of `text` in the screen log, or npos.
    size_t Find(const std::string& text) const { return screenLog.find(text); }
    bool Shows(const std::string& text) const { return Find(text) != std::string::npos; }
};

// A processor run started by StartVarnoProcessor, for tests that let several runs go at once
// (each with a scratch directory of its own, which holds its screen log).
class StartedProcessor {
public:
    StartedProcessor(StartedChild child, std::string screenLog)
        : child_(std::move(child)), screenLog_(std::move(screenLog)) {}

    pid_t Pid() const { return child_.Pid(); }
    bool Ended() { return child_.Ended(); }
    ProcessorRun Wait() {
        ChildResult child = child_.Wait();
        if (child.exitCode == -1 && child.signal == 0) throw std::runtime_error(child.errors);
        ProcessorRun run;
        run.exitCode = child.exitCode;
        run.signal = child.signal;
        run.screenLog = ReadHostFile(screenLog_);
        run.standardOutput = child.output;
        run.standardError = child.errors;
        return run;
    }

private:
    StartedChild child_;
    std::string screenLog_;
};

inline StartedProcessor StartVarnoProcessor(const std::vector<std::string>& arguments,
                                            const EnvironmentChanges& changes,
                                            const std::string& scratchDirectory) {
    // The build tells the tests where the programs are; the build directory's own copy is the
    // fallback when the environment does not carry it.
    const char* dist = std::getenv("VARNO_DIST_DIR");
#ifdef VARNO_BUILD_DIST_DIR
    if (!dist) dist = VARNO_BUILD_DIST_DIR;
#endif
    if (!dist) throw std::runtime_error("VARNO_DIST_DIR is not set");
    std::string log = scratchDirectory + "/screen.log";
    std::filesystem::remove(log);

    EnvironmentChanges environment = {
        {"VARNO_HEADLESS", "1"}, {"VARNO_SCREEN_LOG", log}, {"VARNO_KEYS", std::nullopt}};
    for (const auto& [name, value] : changes) environment[name] = value;
    std::vector<std::string> argumentText = {std::string(dist) + "/VARNOPRC.EXE"};
    argumentText.insert(argumentText.end(), arguments.begin(), arguments.end());
    return StartedProcessor(StartChild(argumentText, environment), log);
}

inline ProcessorRun RunVarnoProcessor(const std::vector<std::string>& arguments,
                                      const EnvironmentChanges& changes,
                                      const std::string& scratchDirectory) {
    return StartVarnoProcessor(arguments, changes, scratchDirectory).Wait();
}

}  // namespace varno_test
