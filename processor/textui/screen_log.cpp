// The screen log's snapshots (see screen_log.h). It writes through the host's own file calls:
// the log is a host-side record for tests and scripts, named by a host path, and must be
// writable from a signal handler.
#include "processor/textui/screen_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos/cp437.h"
#include "processor/textui/decimal.h"

namespace textui {
namespace {

// "@@ screen " + a number + LF, then 25 rows of at most 80 glyphs of 3 bytes and a LF.
constexpr size_t kSnapshotBytes = 32 + kScreenRows * (kScreenColumns * 3 + 1);
char g_snapshot[kSnapshotBytes];

}  // namespace

bool ScreenLog::Open(const char* hostPath) {
    Close();
    fd_ = open(hostPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        std::fprintf(stderr, "VARNO_SCREEN_LOG: cannot open %s: %s\n", hostPath, std::strerror(errno));
        return false;
    }
    return true;
}

void ScreenLog::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void ScreenLog::Append(const ScreenModel& screen) {
    if (fd_ < 0) return;
    size_t length = 0;
    static constexpr char kHeader[] = "@@ screen ";
    std::memcpy(g_snapshot, kHeader, sizeof kHeader - 1);
    length = sizeof kHeader - 1;
    length += FormatDecimal(++count_, g_snapshot + length);
    g_snapshot[length++] = '\n';
    for (int row = 1; row <= kScreenRows; ++row) {
        const Cell* cells = screen.Row(row);
        int last = kScreenColumns;
        while (last > 0 && dos::Cp437ToUnicode(cells[last - 1].character) == U' ') --last;
        for (int column = 0; column < last; ++column) {
            length += dos::Cp437ToUtf8(cells[column].character, g_snapshot + length);
        }
        g_snapshot[length++] = '\n';
    }
    const char* data = g_snapshot;
    while (length > 0) {
        ssize_t written = write(fd_, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
}

}  // namespace textui
