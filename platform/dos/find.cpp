// Find first / next: the entries of one directory that match a wildcard and a search
// attribute.
//
// Decisions:
// - "." and ".." are never returned, so a tree walk needs no special case for them.
// - Entries come in byte order of their host names (reproducible archives and listings).
// - The directory is held open from First on, so Next lists the directory First found even
//   when its name is swapped for another meanwhile. Its names are read once by First; each
//   entry's details are read as Next reaches it, and an entry that vanished meanwhile is
//   skipped.
// - An entry is returned when each of its hidden, system and directory bits is in the search
//   attribute; the volume label bit asks for nothing (a host drive has no label).
// - Names that differ only in case from another name in the directory are flagged and carry
//   the system bit, so a walk leaves them where they are. So do host names holding a '\',
//   which no DOS path can name (it would name a file in a subdirectory instead).
// - An empty name pattern ("C:\DIR\") matches nothing (18).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <vector>

#include "platform/dos/internal.h"

namespace dos {

struct Finder::State {
    detail::UniqueFd directoryFd;  // the directory listed, whatever its name names later
    std::vector<std::string> names;
    std::vector<bool> collides;
    size_t next = 0;
    uint8_t searchAttributes = 0;
};

namespace {

// The form under which names that one DOS name reaches are the same.
std::string FoldedKey(const std::string& name) {
    std::string key = AsciiUpper(name);
    while (!key.empty() && (key.back() == '.' || key.back() == ' ')) key.pop_back();
    return key;
}

}  // namespace

namespace detail {

std::vector<bool> CaseCollisions(const std::vector<std::string>& names) {
    std::map<std::string, int> caseFolded;
    for (const std::string& name : names) ++caseFolded[FoldedKey(name)];
    std::vector<bool> collides;
    collides.reserve(names.size());
    for (const std::string& name : names) collides.push_back(caseFolded[FoldedKey(name)] > 1);
    return collides;
}

}  // namespace detail

Finder::Finder() = default;
Finder::~Finder() = default;
Finder::Finder(Finder&&) noexcept = default;
Finder& Finder::operator=(Finder&&) noexcept = default;

Error Finder::First(std::string_view pattern, uint8_t searchAttributes, FindData* found) {
    state_.reset();
    if (pattern.size() > detail::kMaxDosPath) return kErrPathNotFound;
    size_t split = pattern.find_last_of("\\/");
    if (split == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') split = 1;
    std::string directoryPart = split == std::string_view::npos ? "." : std::string(pattern.substr(0, split + 1));
    std::string_view namePattern = split == std::string_view::npos ? pattern : pattern.substr(split + 1);
    if (directoryPart.size() == 2) directoryPart += '.';  // "C:" is C:'s current directory

    detail::Location location;
    if (Error error = detail::Locate(directoryPart, &location)) return error;
    if (!location.Complete()) return kErrPathNotFound;
    detail::UniqueFd directoryFd(open(location.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directoryFd.Get() < 0) return errno == EACCES ? Error{kErrAccessDenied} : Error{kErrPathNotFound};
    DIR* dir = fdopendir(fcntl(directoryFd.Get(), F_DUPFD_CLOEXEC, 0));
    if (!dir) return kErrTooManyOpenFiles;
    auto state = std::make_unique<State>();
    state->directoryFd = std::move(directoryFd);
    state->searchAttributes = searchAttributes;
    std::vector<std::string> all;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") all.emplace_back(name);
    }
    closedir(dir);
    std::sort(all.begin(), all.end());

    const std::vector<bool> collides = detail::CaseCollisions(all);
    if (!namePattern.empty()) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (!MatchesWildcard(namePattern, all[i])) continue;
            state->names.push_back(all[i]);
            state->collides.push_back(collides[i]);
        }
    }
    state_ = std::move(state);
    return Next(found);
}

Error Finder::Next(FindData* found) {
    if (!state_) return kErrNoMoreFiles;
    constexpr uint8_t kSelective = kAttrHidden | kAttrSystem | kAttrDirectory;
    while (state_->next < state_->names.size()) {
        size_t index = state_->next++;
        const std::string& name = state_->names[index];
        struct stat st;
        if (fstatat(state_->directoryFd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        uint8_t attributes = detail::HostAttributesAt(state_->directoryFd.Get(), name, st);
        if (state_->collides[index] || name.find('\\') != std::string::npos) attributes |= kAttrSystem;
        if ((attributes & kSelective & ~state_->searchAttributes) != 0) continue;
        found->attributes = attributes;
        found->stamp = ToDosDateTime(st.st_mtime);
        found->size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
        found->name = name;
        found->hostMode = S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0;
        found->caseCollision = state_->collides[index];
        found->identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
        return kOk;
    }
    return kErrNoMoreFiles;
}

}  // namespace dos
