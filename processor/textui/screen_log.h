// The screen log (VARNO_SCREEN_LOG=FILE, a host path): each snapshot appends a line
// "@@ screen N" (N counts from 1 in each process) and the 25 rows of the screen as UTF-8 text,
// code page 437 through its usual glyphs, trailing blanks removed, each row ended by LF. A
// snapshot is one write(2) to a file opened for appending, so several processes can share the
// file. A log that cannot be opened is reported once on standard error and left out.
#pragma once

#include "processor/textui/screen_model.h"

namespace textui {

class ScreenLog {
public:
    // Opens `hostPath` for appending; false (and a message on standard error) when it cannot.
    bool Open(const char* hostPath);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();
    // Async-signal-safe.
    void Append(const ScreenModel& screen);

private:
    int fd_ = -1;
    unsigned count_ = 0;
};

}  // namespace textui
