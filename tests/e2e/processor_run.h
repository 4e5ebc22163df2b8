// Runs the real VARNOPRC.EXE as the front end runs it: headless, in the temporary drives of
// the calling test (VARNO_DRIVES and the working directory are inherited), with the keys and
// environment the test gives, and returns its exit status and the screen log it wrote.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace varno_test {

struct ProcessorRun {
    int exitCode = -1;     // -1 when it did not end normally
    int signal = 0;        // the signal that ended it, if any
    std::string screenLog; // every snapshot, as written
    std::string standardError;

    // The position of `text` in the screen log, or npos.
    size_t Find(const std::string& text) const { return screenLog.find(text); }
    bool Shows(const std::string& text) const { return Find(text) != std::string::npos; }
};

// Environment changes for one run: a value sets the variable, std::nullopt removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline ProcessorRun RunVarnoProcessor(const std::vector<std::string>& arguments,
                                      const EnvironmentChanges& changes,
                                      const std::string& scratchDirectory) {
    // The build tells the tests where the programs are; the build directory's own copy is the
    // fallback when the environment does not carry it.
    const char* dist = std::getenv("VARNO_DIST_DIR");
#ifdef VARNO_BUILD_DIST_DIR
    if (!dist) dist = VARNO_BUILD_DIST_DIR;
#endif
    if (!dist) throw std::runtime_error("VARNO_DIST_DIR is not set");
    std::string program = std::string(dist) + "/VARNOPRC.EXE";
    std::string log = scratchDirectory + "/screen.log";
    std::string errors = scratchDirectory + "/stderr.txt";
    std::filesystem::remove(log);

    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        size_t equals = text.find('=');
        if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    environment["VARNO_HEADLESS"] = "1";
    environment["VARNO_SCREEN_LOG"] = log;
    environment.erase("VARNO_KEYS");
    for (const auto& [name, value] : changes) {
        if (value) environment[name] = *value;
        else environment.erase(name);
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : environment) envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = {program};
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argText) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    waitpid(child, &status, 0);

    ProcessorRun run;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.screenLog = ReadHostFile(log);
    run.standardError = ReadHostFile(errors);
    return run;
}

}  // namespace varno_test
