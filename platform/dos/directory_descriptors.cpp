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
// Decision: a held directory that another process moves elsewhere in the same instant as the
// lookup still receives the new name; it is the directory the name named, and no link is ever
// followed from it (creation is exclusive and does not follow the last name).
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>

#include "platform/dos/internal.h"

namespace dos::detail {
namespace {

constexpr size_t kHeld = 32;

struct HeldDirectory {
    std::string host;  // empty: the slot is free
    dev_t device = 0;
    ino_t inode = 0;
    UniqueFd fd;
};

struct Held {
    std::array<HeldDirectory, kHeld> slots;
    size_t nextVictim = 0;  // slots are reused in turn once all are taken
};

Held& HeldDirectories() {
    static Held held;
    return held;
}

}  // namespace

Error HeldParent(const Location& location, int* fd) {
    const std::string host = ParentHostPath(location);
    Held& held = HeldDirectories();
    for (HeldDirectory& slot : held.slots) {
        if (slot.host != host) continue;
        if (location.parentKnown && slot.device == location.parent.st_dev && slot.inode == location.parent.st_ino) {
            *fd = slot.fd.Get();
            return kOk;
        }
        slot = HeldDirectory();  // no longer the directory of that name
    }
    UniqueFd opened;
    if (Error error = OpenBeneath(location.drive, RelativeHostPath(location, location.names.size() - 1),
                                  O_PATH | O_DIRECTORY, 0, &opened)) {
        return error == kErrFileNotFound ? Error{kErrPathNotFound} : error;
    }
    struct stat st;
    if (fstat(opened.Get(), &st) != 0) return FromErrno(errno);
    HeldDirectory* free = nullptr;
    for (HeldDirectory& slot : held.slots) {
        if (slot.host.empty()) {
            free = &slot;
            break;
        }
    }
    if (!free) {
        free = &held.slots[held.nextVictim];
        held.nextVictim = (held.nextVictim + 1) % kHeld;
    }
    *free = HeldDirectory{host, st.st_dev, st.st_ino, std::move(opened)};
    *fd = free->fd.Get();
    return kOk;
}

void ForgetHeldDirectories(const std::string& path) {
    for (HeldDirectory& slot : HeldDirectories().slots) {
        const std::string& key = slot.host;
        if (key.empty()) continue;
        bool below = path.empty() || key == path ||
                     (key.size() > path.size() && key.compare(0, path.size(), path) == 0 && key[path.size()] == '/');
        if (below) slot = HeldDirectory();
    }
}

}  // namespace dos::detail
