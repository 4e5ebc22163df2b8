// The members of a ZIP archive as unzip reports them, and the DOS-style selection of members
// by include and exclude patterns that PKUNZIP and PKZIP apply.
#pragma once

#include <string>
#include <vector>

namespace adapters {

struct ZipMember {
    std::string name;
    bool symbolicLink = false;
};

// The archive's members in archive order; ends the adapter with the PKUNZIP code of unzip's
// failure (`forPkzip`: the PKZIP code) when the archive cannot be read.
std::vector<ZipMember> ReadZipMembers(const std::string& archiveHostPath, bool forPkzip);

// Members matching any of `includes` (all when there are none) and none of `excludes`.
std::vector<ZipMember> SelectMembers(const std::vector<ZipMember>& members,
                                     const std::vector<std::string>& includes,
                                     const std::vector<std::string>& excludes);

// A member name as an unzip pattern that matches only that name.
std::string LiteralUnzipPattern(const std::string& name);

}  // namespace adapters
