// Descriptors of directories held open beneath a drive's root, so that a tree of new files is
// created with one openat(2) each on its directory's descriptor rather than a resolution of
// the whole path from the root every time.
//
// A few directories (kHeld) are held at a time, each opened with OpenBeneath (so it lay
// inside the drive when opened) and keyed by its host path. One is used again only when it is
// still the directory the lookup just reached by name: same device and inode as the lookup's
// stat of the parent. A directory renamed, removed or replaced by another process since is
// therefore opened anew beneath the root; a held descriptor never stands for a name that now
// names another directory. Renames and removals through the layer, a child program run and a
// new drive map forget the descriptors concerned.
// Decision: the lookup's stat follows links, so a directory another process moves out of the
// drive and links back to its old name would still match; a held descriptor is therefore
// opened anew beneath the root once it is older than kTrusted. Such a move can reach at most
// the names created within that second, never through a link (creation is exclusive and does
// not follow the last name).
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <ctime>

#include "platform/dos/internal.h"

namespace dos::detail {
namespace {

constexpr size_t kHeld = 32;
constexpr int64_t kTrustedNs = 1000000000;  // how long a descriptor is used without reopening

struct HeldSlot {
    std::string host;  // empty: the slot is free
    dev_t device = 0;
    ino_t inode = 0;
    int64_t openedNs = 0;  // monotonic clock when opened beneath the root
    UniqueFd fd;
};

struct Held {
    std::array<HeldSlot, kHeld> slots;
    size_t nextVictim = 0;  // slots are reused in turn once all are taken
};

int64_t MonotonicNs() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

Held& HeldDirectories() {
    static Held held;
    return held;
}

}  // namespace

Error HeldParent(const Location& location, int* fd) {
    const std::string host = ParentHostPath(location);
    Held& held = HeldDirectories();
    const int64_t now = MonotonicNs();
    for (HeldSlot& slot : held.slots) {
        if (slot.host != host) continue;
        if (location.parentKnown && slot.device == location.parent.st_dev && slot.inode == location.parent.st_ino &&
            now - slot.openedNs < kTrustedNs) {
            *fd = slot.fd.Get();
            return kOk;
        }
        slot = HeldSlot();  // no longer the directory of that name, or due to be opened anew
    }
    UniqueFd opened;
    if (Error error = OpenBeneath(location.drive, RelativeHostPath(location, location.names.size() - 1),
                                  O_PATH | O_DIRECTORY, 0, &opened)) {
        return error == kErrFileNotFound ? Error{kErrPathNotFound} : error;
    }
    struct stat st;
    if (fstat(opened.Get(), &st) != 0) return FromErrno(errno);
    HeldSlot* free = nullptr;
    for (HeldSlot& slot : held.slots) {
        if (slot.host.empty()) {
            free = &slot;
            break;
        }
    }
    if (!free) {
        free = &held.slots[held.nextVictim];
        held.nextVictim = (held.nextVictim + 1) % kHeld;
    }
    *free = HeldSlot{host, st.st_dev, st.st_ino, now, std::move(opened)};
    *fd = free->fd.Get();
    return kOk;
}

void ForgetHeldDirectories(const std::string& path) {
    for (HeldSlot& slot : HeldDirectories().slots) {
        const std::string& key = slot.host;
        if (key.empty()) continue;
        bool below = path.empty() || key == path ||
                     (key.size() > path.size() && key.compare(0, path.size(), path) == 0 && key[path.size()] == '/');
        if (below) slot = HeldSlot();
    }
}

}  // namespace dos::detail
