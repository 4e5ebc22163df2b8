// File versions: a file's identity, size and nanosecond times, and the clock changes are
// stamped with, so that a caller can tell a file unchanged since it read it without reading it
// again (held_directory.h, FileVersion).
//
// The file system stamps a change with the coarse real-time clock or a finer reading, never
// with less than the coarse clock shows at that moment. A change made after FileClockNow
// returned T is therefore stamped T or later, so a file whose change time was below T when it
// was read gets another change time from any later change. The coarse clock may lag the finer
// stamps (a tickless processor advances it late): a file changed just before T may then not
// count as settled yet, which only costs its caller a read.
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/dos/internal.h"

namespace dos {

namespace {

int64_t Nanoseconds(const struct timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

}  // namespace

int64_t FileClockNow() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return Nanoseconds(now);
}

Error VersionOfOpenFile(const File& file, FileVersion* version) {
    struct stat st;
    if (file.HostDescriptor() < 0) return kErrInvalidHandle;
    if (fstat(file.HostDescriptor(), &st) != 0) return detail::FromErrno(errno);
    *version = detail::VersionOf(st);
    return kOk;
}

namespace detail {

FileVersion VersionOf(const struct stat& st) {
    FileVersion version;
    version.identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    version.size = static_cast<uint64_t>(st.st_size);
    version.modifiedNs = Nanoseconds(st.st_mtim);
    version.changedNs = Nanoseconds(st.st_ctim);
    return version;
}

}  // namespace detail

}  // namespace dos
