// DOS path syntax: drive, root, current directory, "." and "..", and the full path.
//
// '\' and '/' both separate; repeated separators count as one. ".." never climbs above the
// drive's root ("C:\..\X" is "C:\X"). A trailing dot names the same file ("README." is
// "README"); so is a trailing blank ("FOO " is "FOO"), as DOS drops both; a name made of dots
// and blanks only (other than "." and "..") is refused with 3. A path longer than 255
// characters, as given or once made full, is refused with 3, never shortened.
#include "platform/dos/internal.h"

namespace dos {
namespace detail {

bool IsValidNewName(std::string_view name) {
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        if (std::string_view("*?\"<>|:").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

size_t CharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    auto lead = static_cast<unsigned char>(text[0]);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
    if (lead > 0xF4 || length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

std::string JoinDosPath(char drive, const std::vector<std::string>& names) {
    std::string path{AsciiUpper(drive), ':', '\\'};
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) path += '\\';
        path += names[i];
    }
    return path;
}

Error ParseDosPath(std::string_view path, DosPath* parsed) {
    if (path.empty() || path.size() > kMaxDosPath) return kErrPathNotFound;
    if (path.find('\0') != std::string_view::npos) return kErrPathNotFound;
    NamespaceState& state = State();
    char drive = state.currentDrive;
    if (path.size() >= 2 && path[1] == ':') {
        if (!IsDriveLetter(path[0])) return kErrInvalidDrive;
        drive = AsciiUpper(path[0]);
        path.remove_prefix(2);
    }
    if (!FindDrive(drive)) return kErrInvalidDrive;

    std::vector<std::string> names;
    if (path.empty() || (path[0] != '\\' && path[0] != '/')) {
        names = state.currentDirectory[DriveIndex(drive)];
    }
    while (!path.empty()) {
        size_t end = path.find_first_of("\\/");
        std::string_view name = path.substr(0, end);
        path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
        if (name.empty()) return kErrPathNotFound;
        names.emplace_back(name);
    }
    size_t length = 3;
    for (const std::string& name : names) length += name.size() + 1;
    if (length - (names.empty() ? 0 : 1) > kMaxDosPath) return kErrPathNotFound;
    parsed->drive = drive;
    parsed->names = std::move(names);
    return kOk;
}

}  // namespace detail

Error FullPath(std::string_view path, std::string* full) {
    detail::DosPath parsed;
    if (Error error = detail::ParseDosPath(path, &parsed)) return error;
    *full = AsciiUpper(detail::JoinDosPath(parsed.drive, parsed.names));
    return kOk;
}

}  // namespace dos
