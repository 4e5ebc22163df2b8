// File versions: a file's identity, size and nanosecond times, and the clock changes are
// stamped with, so that a caller can tell a file unchanged since it read it without reading it
// again (held_directory.h, FileVersion).
//
// The file system stamps a change with the coarse real-time clock or a finer reading, never
// with less than the coarse clock shows at that moment. A change made after FileClockNow
// returned T is therefore stamped T or later, so a file whose change time was below T when it
// was read gets another change time from any later change. The coarse clock may lag the finer
// stamps (a tickless processor advances it late): a file changed just before T may then not
// count as settled yet, which only costs its caller a read. That holds only where the file
// system stamps from this host's clock without truncating (ChangeTimesFollowThisClock); the
// version of an opened file elsewhere never counts as settled.
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>
#include <ctime>

#include "platform/dos/internal.h"

namespace dos {

namespace {

int64_t Nanoseconds(const struct timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

// Local file systems whose change times come from this host's clock to the nanosecond.
constexpr int64_t kHostClockFileSystems[] = {
    EXT4_SUPER_MAGIC, TMPFS_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC, F2FS_SUPER_MAGIC,
    OVERLAYFS_SUPER_MAGIC, RAMFS_MAGIC,
};

}  // namespace

int64_t FileClockNow() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return Nanoseconds(now);
}

bool ChangeTimesFollowThisClock(int64_t fileSystemType, int64_t changedNs) {
    if (changedNs % 1000000000 == 0) return false;
    for (int64_t type : kHostClockFileSystems) {
        if (type == fileSystemType) return true;
    }
    return false;
}

Error VersionOfOpenFile(const File& file, FileVersion* version) {
    struct stat st;
    if (file.HostDescriptor() < 0) return kErrInvalidHandle;
    if (fstat(file.HostDescriptor(), &st) != 0) return detail::FromErrno(errno);
    *version = detail::VersionOfOpened(file.HostDescriptor(), st);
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

FileVersion VersionOfOpened(int fd, const struct stat& st) {
    FileVersion version = VersionOf(st);
    struct statfs fileSystem;
    if (fstatfs(fd, &fileSystem) != 0 ||
        !ChangeTimesFollowThisClock(static_cast<int64_t>(fileSystem.f_type), version.changedNs)) {
        version.changedNs = kUnsettledChange;
    }
    return version;
}

}  // namespace detail

}  // namespace dos
