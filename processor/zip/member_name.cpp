// The member-name containment check (see member_name.h).
#include "processor/zip/member_name.h"

#include "processor/zip/name_encoding.h"

namespace zip {

bool StaysInsideTarget(std::string_view name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    // One pass: no ':' or NUL anywhere, and no part between separators that is "..".
    size_t partStart = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        const char c = i < name.size() ? name[i] : '/';
        if (c == ':' || c == '\0') return false;
        if (c != '\\' && c != '/') continue;
        if (i - partStart == 2 && name[partStart] == '.' && name[partStart + 1] == '.') return false;
        partStart = i + 1;
    }
    return true;
}

bool UsableOnHost(const ZipMember& member) {
    return StaysInsideTarget(member.name) && (!(member.flags & kFlagUtf8Name) || IsValidUtf8(member.name));
}

}  // namespace zip
