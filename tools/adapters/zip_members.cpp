// Member names come from "unzip -Z1" (exact names, one a line) and their kinds from
// "unzip -Z -s" (one line a member in the same order, the type letter first).
#include "tools/adapters/zip_members.h"

#include <sstream>

#include "tools/adapters/adapter_support.h"
#include "tools/adapters/exit_codes.h"
#include "tools/adapters/host_tool.h"

namespace adapters {

namespace {

std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

[[noreturn]] void FailUnzip(const HostRun& run, bool forPkzip) {
    EndLikeSignal(run);
    if (!run.started) Fail("unzip is not installed on this host", forPkzip ? int{kPkzipZipError} : int{kPkunzipZipError});
    int code = PkunzipCodeOfUnzip(run.exitCode);
    if (forPkzip) code = code == kPkunzipNoZip ? kPkzipFileNotFound : kPkzipZipError;
    Fail("cannot read the archive's directory", code);
}

}  // namespace

std::vector<ZipMember> ReadZipMembers(const std::string& archiveHostPath, bool forPkzip) {
    HostRun names = RunHostTool({"unzip", "-Z1", archiveHostPath}, Output::kCapture);
    if (!names.started || names.signal != 0) FailUnzip(names, forPkzip);
    if (names.exitCode != 0) {
        // An archive without members reads as "Empty zipfile." with code 1.
        if (names.exitCode == 1 && names.output.find("Empty zipfile") != std::string::npos) return {};
        FailUnzip(names, forPkzip);
    }
    HostRun details = RunHostTool({"unzip", "-Z", "-s", archiveHostPath}, Output::kCapture);
    if (!details.started || details.signal != 0 || details.exitCode != 0) FailUnzip(details, forPkzip);

    std::vector<std::string> nameLines = OutputLines(names.output);
    std::vector<std::string> detailLines = OutputLines(details.output);
    // -Z -s: two header lines, one line a member, one summary line.
    if (detailLines.size() != nameLines.size() + 3) {
        Fail("the archive's directory reads differently twice", forPkzip ? int{kPkzipZipError} : int{kPkunzipZipError});
    }
    std::vector<ZipMember> members;
    for (size_t i = 0; i < nameLines.size(); ++i) {
        members.push_back({nameLines[i], detailLines[i + 2].rfind('l', 0) == 0});
    }
    return members;
}

std::vector<ZipMember> SelectMembers(const std::vector<ZipMember>& members,
                                     const std::vector<std::string>& includes,
                                     const std::vector<std::string>& excludes) {
    auto matchesAny = [](const std::vector<std::string>& patterns, const std::string& name) {
        for (const std::string& pattern : patterns) {
            if (pattern == name || MemberMatches(pattern, name)) return true;
        }
        return false;
    };
    std::vector<ZipMember> selected;
    for (const ZipMember& member : members) {
        if (!includes.empty() && !matchesAny(includes, member.name)) continue;
        if (matchesAny(excludes, member.name)) continue;
        selected.push_back(member);
    }
    return selected;
}

std::string LiteralUnzipPattern(const std::string& name) {
    std::string pattern;
    for (char c : name) {
        // A leading '-' is escaped too, so that no member name reads as a switch.
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || (c == '-' && pattern.empty())) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

}  // namespace adapters
