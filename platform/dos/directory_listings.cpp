// Directory scans for a name in another case, and the listings this process answers from
// instead of scanning again (when they may be trusted: see name_lookup.cpp).
//
// A listing is tied to the directory's device and inode and to its modification and change
// times: those it had when it was read, or when this process made it (empty then). Each name
// this process then creates there is added, and the directory's times after that creation are
// recorded, so the listing stays trusted across the layer's own changes; any other change
// gives the directory new times, and the next lookup reads it again. A listing read from disk
// is kept only when the directory's last change was stamped before the clock read just ahead
// of its times and names (file_versions.cpp says why a later change then always gives new
// times, and on which file systems): a listing read within the clock tick of a change could
// miss another change stamped in that same tick, so it answers once and is read again next
// time. Deleting or renaming
// through this layer forgets the listings of the directories it touched (and the descriptors
// held for them, directory_descriptors.cpp); a child program run forgets them all.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <unordered_map>

#include "platform/dos/held_directory.h"
#include "platform/dos/internal.h"

namespace dos::detail {
namespace {

struct ListedName {
    std::string host;
    bool several = false;  // other host names fold alike: the case asked for must be looked at
};

struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified{};  // the directory's times the names were known under
    struct timespec changed{};
    // The name folded as DOS compares it (upper case, no trailing dots or blanks) to the host
    // name; of several host names that fold alike, the first in byte order.
    std::unordered_map<std::string, ListedName> names;
};

std::unordered_map<std::string, Listing>& Listings() {
    static std::unordered_map<std::string, Listing> listings;
    return listings;
}

inline char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

std::string Folded(std::string_view name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    std::string folded(name);
    for (char& c : folded) c = FoldCase(c);
    return folded;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameTimes(const Listing& listing, const struct stat& st) {
    return listing.device == st.st_dev && listing.inode == st.st_ino && SameTime(listing.modified, st.st_mtim) &&
           SameTime(listing.changed, st.st_ctim);
}

// An empty listing of the directory as `st` shows it.
Listing EmptyListing(const struct stat& st) {
    Listing listing;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modified = st.st_mtim;
    listing.changed = st.st_ctim;
    return listing;
}

int OpenDirectory(const std::string& directory) {
    return open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Calls `visit` with every name of an open directory but "." and "..", read with getdents64
// into a stack buffer; closes it.
template <typename Visit>
void ForEachName(int fd, Visit visit) {
    alignas(dirent64) char buffer[32768];
    for (;;) {
        long size = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (size <= 0) break;
        for (long offset = 0; offset < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            visit(name);
        }
    }
    close(fd);
}

// Whether a listing read while the directory showed `st`, after the file clock read `clock`,
// sees every later change as new times (see the header).
bool Settled(int fd, const struct stat& st, int64_t clock) {
    const int64_t changed = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    struct statfs fileSystem;
    return changed < clock && fstatfs(fd, &fileSystem) == 0 &&
           ChangeTimesFollowThisClock(static_cast<int64_t>(fileSystem.f_type), changed);
}

void AddName(Listing* listing, std::string_view hostName) {
    std::string key = Folded(hostName);
    if (key.empty()) return;
    auto [place, added] = listing->names.try_emplace(std::move(key), ListedName{std::string(hostName)});
    if (added || place->second.host == hostName) return;
    place->second.several = true;
    if (hostName < place->second.host) place->second.host = std::string(hostName);
}

// The listing of `directory` when it may answer for the directory as `st` shows it now.
const Listing* TrustedListing(const std::string& directory, const struct stat& st) {
    auto found = Listings().find(directory);
    if (found == Listings().end()) return nullptr;
    return SameTimes(found->second, st) ? &found->second : nullptr;
}

bool Answer(const Listing& listing, std::string_view wanted, std::string* found) {
    auto name = listing.names.find(Folded(wanted));
    if (name == listing.names.end()) return false;
    *found = name->second.host;
    return true;
}

}  // namespace

bool ScanForName(const std::string& directory, std::string_view wanted, std::string* found) {
    bool any = false;
    const int fd = OpenDirectory(directory);
    if (fd < 0) return false;
    ForEachName(fd, [&](std::string_view name) {
        // A name of another length or first letter is passed over before the full compare.
        if (name.size() < wanted.size() || FoldCase(name[0]) != FoldCase(wanted[0])) return;
        if (!SameDosName(name, wanted)) return;
        if (!any || name < *found) *found = std::string(name);
        any = true;
    });
    return any;
}

bool FindName(const std::string& directory, const struct stat& st, std::string_view wanted, std::string* found) {
    if (const Listing* listing = TrustedListing(directory, st)) return Answer(*listing, wanted, found);
    // The clock, then the directory's times, then its names: a change after the times were
    // taken gives the directory new times, once the listing is settled.
    const int64_t clock = FileClockNow();
    const int fd = OpenDirectory(directory);
    struct stat now;
    if (fd < 0) return false;
    if (fstat(fd, &now) != 0) {
        close(fd);
        return false;
    }
    Listing listing = EmptyListing(now);
    const bool settled = Settled(fd, now, clock);
    ForEachName(fd, [&](std::string_view name) { AddName(&listing, name); });
    const bool answered = Answer(listing, wanted, found);
    if (settled) {
        Listings()[directory] = std::move(listing);
    } else {
        Listings().erase(directory);
    }
    return answered;
}

bool HasListing(const std::string& directory) { return Listings().count(directory) != 0; }

Listed ListedOnly(const std::string& directory, const struct stat& st, std::string_view wanted, std::string* found) {
    const Listing* listing = TrustedListing(directory, st);
    if (!listing) return Listed::kUnknown;
    auto name = listing->names.find(Folded(wanted));
    if (name == listing->names.end()) return Listed::kAbsent;
    if (name->second.several) return Listed::kUnknown;
    *found = name->second.host;
    return Listed::kFound;
}

void NoteMadeDirectory(const std::string& directory, const struct stat& st) {
    Listings()[directory] = EmptyListing(st);
}

void NoteNewName(const std::string& directory, std::string_view hostName, const struct stat& before,
                 const struct stat& after) {
    auto found = Listings().find(directory);
    if (found == Listings().end()) return;
    Listing& listing = found->second;
    if (!SameTimes(listing, before) || listing.device != after.st_dev || listing.inode != after.st_ino) {
        Listings().erase(found);  // changed by someone else too: read it again when asked
        return;
    }
    AddName(&listing, hostName);
    listing.modified = after.st_mtim;
    listing.changed = after.st_ctim;
}

void ForgetListings(const std::string& path) {
    for (auto listing = Listings().begin(); listing != Listings().end();) {
        const std::string& key = listing->first;
        bool below = key.size() > path.size() && key.compare(0, path.size(), path) == 0 && key[path.size()] == '/';
        listing = key == path || below ? Listings().erase(listing) : std::next(listing);
    }
    ForgetHeldDirectories(path);
}

void ForgetAllListings() {
    Listings().clear();
    ForgetHeldDirectories("");
}

}  // namespace dos::detail
