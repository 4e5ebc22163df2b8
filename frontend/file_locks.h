// Advisory locks on hand-off files in the home directory (open file description locks, so they
// hold between processes and machines that share the directory over a locking file system).
// A launch holds a lock on its signal file for its whole life; the cleanup looks for them.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace frontend {

class FileLock {
public:
    // Takes a shared lock on the file at `dosPath`; false when it cannot be opened or locked.
    bool Take(std::string_view dosPath);
    bool Held() const { return file_.IsOpen(); }

private:
    dos::File file_;
};

// Whether any process holds a lock on the file at `dosPath`.
bool IsFileLocked(std::string_view dosPath);

}  // namespace frontend
