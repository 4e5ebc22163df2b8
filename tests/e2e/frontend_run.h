// Runs the real VARNOWIN.EXE (or another program of the window kit) headless in the temporary
// drives of the calling test: the UI script given as lines, the UI log and exit status
// returned. The home directory is C:\VARNOWIN\ unless the environment changes say otherwise.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/host_files.h"

namespace varno_test {

struct FrontEndRun {
    int exitCode = -1;
    std::string log;
    std::string standardError;

    bool Logged(const std::string& text) const { return log.find(text) != std::string::npos; }
};

inline std::string DistDirectory() {
    const char* dist = std::getenv("VARNO_DIST_DIR");
#ifdef VARNO_BUILD_DIST_DIR
    if (!dist) dist = VARNO_BUILD_DIST_DIR;
#endif
    if (!dist) throw std::runtime_error("VARNO_DIST_DIR is not set");
    return dist;
}

// Runs `program` (a host path) headless with the UI script `script`, its log kept in
// `scratchDirectory`.
inline FrontEndRun RunHeadlessProgram(const std::string& program, const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& script, const std::string& scratchDirectory,
                                      const EnvironmentChanges& changes = {}) {
    std::filesystem::create_directories(scratchDirectory);
    std::string scriptPath = scratchDirectory + "/ui.script";
    std::string logPath = scratchDirectory + "/ui.log";
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    WriteHostFile(scriptPath, text);
    std::filesystem::remove(logPath);

    EnvironmentChanges environment = {{"VARNO_UI", "headless"},
                                      {"VARNO_UI_SCRIPT", scriptPath},
                                      {"VARNO_UI_LOG", logPath},
                                      {"VARNO_UI_SCREEN", std::nullopt},
                                      {"VARNO_HEADLESS", "1"},
                                      {"VARNO_KEYS", std::nullopt},
                                      {"VARNOWIN", "C:\\VARNOWIN\\"}};
    for (const auto& [name, value] : changes) environment[name] = value;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildResult child = RunChild(argv, environment);
    FrontEndRun run;
    run.exitCode = child.exitCode;
    run.log = ReadHostFile(logPath);
    run.standardError = child.errors;
    return run;
}

inline FrontEndRun RunVarnoWin(const std::vector<std::string>& arguments, const std::vector<std::string>& script,
                               const std::string& scratchDirectory, const EnvironmentChanges& changes = {}) {
    return RunHeadlessProgram(DistDirectory() + "/VARNOWIN.EXE", arguments, script, scratchDirectory, changes);
}

}  // namespace varno_test
