// Directory names in the host's case (see host_case.h).
#include "processor/zip/host_case.h"

#include <string_view>

#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"

namespace zip {

namespace {

// The host file a DOS path names (its components in the host's case), or "".
std::string HostFileOf(std::string_view path) {
    std::string host;
    // A failed lookup gives an empty name, which equals no component, so the caller keeps the
    // given spelling.
    if (dos::HostPath(path, dos::Purpose::kRead, &host) != 0) return {};
    return host;
}

}  // namespace

std::string HostCaseDirectory(const std::string& directory) {
    std::string result;
    size_t start = 0;
    if (directory.size() >= 2 && directory[1] == ':') {
        result = directory.substr(0, 2);
        start = 2;
    }
    // For "C:\docs\" the first pass sees an empty component and adds only the backslash; the
    // second looks up "C:\docs" and may replace "docs" with "Docs".
    while (start < directory.size()) {
        size_t end = directory.find('\\', start);
        if (end == std::string::npos) end = directory.size();
        std::string component = directory.substr(start, end - start);
        if (!component.empty() && component != "." && component != "..") {
            std::string host = HostFileOf(result + component);
            size_t slash = host.find_last_of('/');
            std::string hostName = slash == std::string::npos ? host : host.substr(slash + 1);
            // Only a name differing in case alone is accepted, so the result keeps the length of
            // the input.
            if (dos::AsciiEqualsIgnoringCase(hostName, component)) component = hostName;
        }
        result += component;
        // The last component gets a backslash only if the input had one.
        if (end < directory.size()) result += '\\';
        start = end + 1;
    }
    return result;
}

}  // namespace zip
