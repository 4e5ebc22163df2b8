// The driver's run-long state and the name helpers its files share.
#include "processor/zip/driver/intzip_state.h"

#include <algorithm>

#include "platform/dos/ascii_text.h"

namespace intzip {

DriverState& Driver() {
    static DriverState state;
    return state;
}

void NoteSkippedFile(std::string_view path) {
    Driver().skippedFiles.insert(ComparableName(path));
}

void NoteArchivedFile(const std::string& memberName, const dos::FileVersion& version) {
    // A name archived again replaces its earlier version, so the removal pass compares the file
    // with the latest one.
    Driver().archivedVersions[ComparableName(memberName)] = version;
}

// "sub/a.txt" and "SUB\A.TXT" both give "SUB\A.TXT", so they meet as one key in the sets and maps.
std::string ComparableName(std::string_view name) {
    std::string result = dos::AsciiUpper(name);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

std::string FileNamePart(std::string_view name) {
    // A name ending in a separator gives an empty string.
    const size_t cut = name.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

}  // namespace intzip
