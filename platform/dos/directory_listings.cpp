// Directory scans for a name in another case, and the listings this process may answer from
// instead of scanning again (when they may be trusted: see name_lookup.cpp).
//
// Two kinds of listing are remembered, each tied to the directory's device and inode:
// - a directory MakeDirectory made in this process starts empty, and the names this process
//   then creates in it (files and directories) are added as they are made;
// - a directory read in full whose modification and change times were both more than
//   kClockMargin old when it was read (and are still the same).
// Any deletion or rename through this layer forgets the listings of the directories it
// touched, and a child program run forgets them all, since it may change any of them.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>
#include <unordered_map>

#include "platform/dos/internal.h"

namespace dos::detail {
namespace {

// How far behind the clock a directory's times must be for its listing to be trusted: more
// than the coarsest time stamp step of the file systems in use (2 s on FAT, 1 s on older
// ext and network file systems, a clock tick on ext4 and tmpfs).
constexpr time_t kClockMargin = 2;

struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    bool madeHere = false;     // made by this process: only its own names are in it
    struct timespec modified{};  // read listings: the times they were read under
    struct timespec changed{};
    // The name folded as DOS compares it (upper case, no trailing dots or blanks) to the host
    // name; of several host names that fold alike, the first in byte order.
    std::unordered_map<std::string, std::string> names;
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

bool OldEnough(const struct timespec& stamp, const struct timespec& now) {
    return now.tv_sec - stamp.tv_sec > kClockMargin;
}

// Calls `visit` with every name of a directory but "." and "..", read with getdents64 into a
// stack buffer. False when the directory cannot be opened.
template <typename Visit>
bool ForEachName(const std::string& directory, Visit visit) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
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
    return true;
}

void AddName(Listing* listing, std::string_view hostName) {
    std::string key = Folded(hostName);
    if (key.empty()) return;
    auto [place, added] = listing->names.try_emplace(std::move(key), hostName);
    if (!added && hostName < place->second) place->second = std::string(hostName);
}

// The listing of `directory` when it may answer for the directory as `st` shows it now.
const Listing* TrustedListing(const std::string& directory, const struct stat& st) {
    auto found = Listings().find(directory);
    if (found == Listings().end()) return nullptr;
    const Listing& listing = found->second;
    if (listing.device != st.st_dev || listing.inode != st.st_ino) return nullptr;
    if (listing.madeHere) return &listing;
    if (!SameTime(listing.modified, st.st_mtim) || !SameTime(listing.changed, st.st_ctim)) return nullptr;
    return &listing;
}

bool Answer(const Listing& listing, std::string_view wanted, std::string* found) {
    auto name = listing.names.find(Folded(wanted));
    if (name == listing.names.end()) return false;
    *found = name->second;
    return true;
}

}  // namespace

bool ScanForName(const std::string& directory, std::string_view wanted, std::string* found) {
    bool any = false;
    ForEachName(directory, [&](std::string_view name) {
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
    struct timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (!OldEnough(st.st_mtim, now) || !OldEnough(st.st_ctim, now)) return ScanForName(directory, wanted, found);
    // Read before any change that could follow: a later change gives the directory new times.
    Listing listing;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modified = st.st_mtim;
    listing.changed = st.st_ctim;
    if (!ForEachName(directory, [&](std::string_view name) { AddName(&listing, name); })) return false;
    bool answered = Answer(listing, wanted, found);
    Listings()[directory] = std::move(listing);
    return answered;
}

void NoteMadeDirectory(const std::string& directory, const struct stat& st) {
    Listing listing;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.madeHere = true;
    Listings()[directory] = std::move(listing);
}

void NoteNewName(const std::string& directory, std::string_view hostName) {
    auto found = Listings().find(directory);
    if (found != Listings().end() && found->second.madeHere) AddName(&found->second, hostName);
}

void ForgetListings(const std::string& path) {
    for (auto listing = Listings().begin(); listing != Listings().end();) {
        const std::string& key = listing->first;
        bool below = key.size() > path.size() && key.compare(0, path.size(), path) == 0 && key[path.size()] == '/';
        listing = key == path || below ? Listings().erase(listing) : std::next(listing);
    }
}

void ForgetAllListings() { Listings().clear(); }

}  // namespace dos::detail
