// Word of a terminal resize (see resize_signal.h).
#include "processor/textui/resize_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace textui {
namespace {

// A pipe turns the signal into input that a reader can poll: WakeForRedraw writes to it and
// TakeResize drains it. The first ResizeWakeDescriptor call creates it. Until then both ends are
// -1 and the other two functions do nothing.
int g_wakePipe[2] = {-1, -1};

void OnResize(int) { WakeForRedraw(); }

int Install() {
    if (pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    struct sigaction current {};
    if (sigaction(SIGWINCH, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction action {};
        action.sa_handler = OnResize;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGWINCH, &action, nullptr);
    }
    return g_wakePipe[0];
}

}  // namespace

void WakeForRedraw() {
    if (g_wakePipe[1] < 0) return;
    // The handler can interrupt code that has yet to read errno from its own failed call, so write
    // must not change it.
    int savedErrno = errno;
    char byte = 1;
    ssize_t ignored = write(g_wakePipe[1], &byte, 1);  // a full pipe already says enough
    (void)ignored;
    errno = savedErrno;
}

int ResizeWakeDescriptor() {
    static const int descriptor = Install();
    return descriptor;
}

bool TakeResize() {
    if (g_wakePipe[0] < 0) return false;
    bool resized = false;
    char bytes[64];
    for (;;) {
        ssize_t got = read(g_wakePipe[0], bytes, sizeof bytes);
        if (got > 0) {
            resized = true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // Reached once the non-blocking pipe is empty; several waiting bytes thus count as one
        // resize.
        return resized;
    }
}

}  // namespace textui
