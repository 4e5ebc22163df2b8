// Locks on hand-off files through fcntl open file description locks.
#include "frontend/file_locks.h"

#include <fcntl.h>

namespace frontend {

// A lock lasts as long as its open file description, so Take keeps the file in file_; IsFileLocked
// only tests for a conflict and takes nothing.
bool FileLock::Take(std::string_view dosPath) {
    dos::File file;
    if (dos::OpenFile(dosPath, dos::Access::kRead, &file) != dos::kOk) return false;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(file.HostDescriptor(), F_OFD_SETLK, &lock) != 0) return false;
    file_ = std::move(file);
    return true;
}

bool IsFileLocked(std::string_view dosPath) {
    dos::File file;
    if (dos::OpenFile(dosPath, dos::Access::kRead, &file) != dos::kOk) return false;
    struct flock lock {};
    // A write lock conflicts with shared locks too, so the test finds those of Take.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(file.HostDescriptor(), F_OFD_GETLK, &lock) != 0) return false;
    return lock.l_type != F_UNLCK;
}

}  // namespace frontend
