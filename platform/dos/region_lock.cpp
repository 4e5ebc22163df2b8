// Locking a region of an open file (DOS function 5Ch).
//
// Decisions:
// - The lock is an open file description lock (F_OFD_SETLK): it belongs to the open file, not
//   to the process, so closing another descriptor of the same file elsewhere in the process
//   does not drop it, and it ends with the last descriptor of this open (or the process).
//   Linux hands these locks to NFS (lock manager / NFSv4 state) and SMB servers, so processes
//   on several machines that share the directory exclude each other.
// - A write lock needs the file open for writing; on a file opened for reading only the
//   region is locked for reading, which excludes writers and not other readers.
// - The call never waits: a region another open holds fails at once with 33.
#include <fcntl.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

Error LockRegion(File& file, uint64_t offset, uint64_t length) {
    if (!file.IsOpen()) return kErrInvalidHandle;
    int accessMode = fcntl(file.HostDescriptor(), F_GETFL);
    if (accessMode < 0) return detail::FromErrno(errno, kErrInvalidHandle);
    struct flock region = {};
    region.l_type = (accessMode & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    region.l_whence = SEEK_SET;
    region.l_start = static_cast<off_t>(offset);
    region.l_len = static_cast<off_t>(length);
    if (fcntl(file.HostDescriptor(), F_OFD_SETLK, &region) == 0) return kOk;
    switch (errno) {
        case EAGAIN:
        case EACCES: return kErrLockViolation;
        case ENOLCK:
        case EINVAL:
        case EOPNOTSUPP: return kErrInvalidFunction;
        default: return detail::FromErrno(errno, kErrInvalidFunction);
    }
}

}  // namespace dos
