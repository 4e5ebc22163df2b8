// The member-name containment check (see member_name.h).
#include "processor/zip/member_name.h"

namespace zip {

bool StaysInsideTarget(std::string_view name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    if (name.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace zip
