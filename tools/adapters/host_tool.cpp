// Host tool runner: posix_spawnp with pipes for captured output and fed input.
#include "tools/adapters/host_tool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

// Starts a host program with optional pipes on its standard input and output, feeds and drains
// them, and then collects its exit status or signal in a HostRun. A run ended by a signal keeps
// exitCode 0, so callers pass the result to EndLikeSignal before they trust that code.
extern char** environ;

namespace adapters {

namespace {

// Repeats because write may accept only part of the text; an interrupted call is tried again.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the tool stopped reading: it has what it wants
        done += static_cast<size_t>(n);
    }
}

}  // namespace

HostRun RunHostTool(const std::vector<std::string>& arguments, Output output,
                    const std::string* input) {
    HostRun run;
    // argv points into these copies, so `text` must stay unchanged until the spawn is done.
    std::vector<std::string> text = arguments;
    std::vector<char*> argv;
    for (std::string& argument : text) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int outPipe[2] = {-1, -1};
    int inPipe[2] = {-1, -1};
    // Close-on-exec keeps the raw pipe ends out of the tool; the copies made by dup2 on 0 and 1
    // stay open.
    if (output == Output::kCapture && pipe2(outPipe, O_CLOEXEC) != 0) return run;
    if (input && pipe2(inPipe, O_CLOEXEC) != 0) return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output == Output::kCapture) posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    if (input) posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    pid_t pid = 0;
    int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read loop below would never see end of file.
    if (outPipe[1] >= 0) close(outPipe[1]);
    if (inPipe[0] >= 0) close(inPipe[0]);

    if (spawnError == 0) {
        run.started = true;
        // Input goes in from a second thread so a tool that writes a lot before reading
        // cannot block against us.
        std::thread feeder;
        if (input) {
            int fd = inPipe[1];
            feeder = std::thread([fd, input] {
                // Makes a write to a closed pipe return an error instead of killing the adapter.
                signal(SIGPIPE, SIG_IGN);
                WriteAll(fd, *input);
                close(fd);
            });
            // The thread now owns the descriptor, so the cleanup at the end must not close it
            // again.
            inPipe[1] = -1;
        }
        if (output == Output::kCapture) {
            char buffer[8192];
            for (;;) {
                ssize_t n = read(outPipe[0], buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                run.output.append(buffer, static_cast<size_t>(n));
            }
        }
        // Joined only after the output is drained, since the tool may stop reading input while its
        // output pipe is full.
        if (feeder.joinable()) feeder.join();
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    if (outPipe[0] >= 0) close(outPipe[0]);
    if (inPipe[1] >= 0) close(inPipe[1]);
    return run;
}

void EndLikeSignal(const HostRun& run) {
    if (run.signal == 0) return;
    // The default action is restored so that raise can end the process; if it still returns,
    // SIGINT (2) gives exit code 130.
    signal(run.signal, SIG_DFL);
    raise(run.signal);
    _exit(128 + run.signal);
}

}  // namespace adapters
