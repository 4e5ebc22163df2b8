// Host errno values as DOS error numbers.
//
// Only plain matches are mapped here; each caller passes the number that fits its own
// context as the fallback (a failed read is 100, a failed write 101).
#include <cerrno>

#include "platform/dos/internal.h"

namespace dos::detail {

Error FromErrno(int error, Error fallback) {
    switch (error) {
        case ENOENT: return kErrFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return kErrPathNotFound;
        case EMFILE:
        case ENFILE: return kErrTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case ENOTEMPTY: return kErrAccessDenied;
        case EBADF: return kErrInvalidHandle;
        case ENOMEM: return kErrNotEnoughMemory;
        case EEXIST: return kErrFileExists;
        case EXDEV: return kErrNotSameDevice;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kErrShortWrite;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case ESTALE: return kErrDriveNotReady;
        default: return fallback;
    }
}

}  // namespace dos::detail
