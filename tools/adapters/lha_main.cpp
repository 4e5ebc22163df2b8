// LHA.EXE on this host: the DOS command lines of the LHA archiver. The host's LHA tool
// (lhasa) reads archives but cannot create them, so this program extracts ("x", "e"), tests
// ("t") and lists ("l", "v", in the DOS column layout) with it, and refuses every command
// that would create or change an archive with a message and the fatal-error code 2, leaving
// all files where they are. An archive holding a member that would land outside the
// current directory (absolute name, "..") or a symbolic link is not extracted at all (code 2).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tools/adapters/adapter_support.h"
#include "tools/adapters/exit_codes.h"
#include "tools/adapters/host_tool.h"
#include "tools/adapters/listings.h"

namespace {

using namespace adapters;

HostRun RunLhasa(const std::vector<std::string>& arguments, Output output) {
    HostRun run = RunHostTool(arguments, output);
    EndLikeSignal(run);
    if (!run.started) Fail("the host's LHA tool (lhasa) is not installed", kLhaFatal);
    return run;
}

// Refuses archives whose members could be written outside the current directory.
void CheckMembers(const std::string& verboseListing) {
    bool inEntries = false;
    size_t start = 0;
    while (start < verboseListing.size()) {
        size_t end = verboseListing.find('\n', start);
        if (end == std::string::npos) end = verboseListing.size();
        std::string line = verboseListing.substr(start, end - start);
        start = end + 1;
        if (line.rfind("----------", 0) == 0) {
            if (inEntries) break;
            inEntries = true;
            continue;
        }
        if (!inEntries) continue;
        // Eight words after the 22 columns of permissions and owner, then the name.
        size_t at = 22;
        for (int word = 0; word < 8 && at < line.size(); ++word) {
            at = line.find_first_not_of(' ', at);
            at = at == std::string::npos ? line.size() : line.find(' ', at);
            if (at == std::string::npos) at = line.size();
        }
        size_t nameAt = line.find_first_not_of(' ', at);
        std::string name = nameAt == std::string::npos ? "" : line.substr(nameAt);
        if (line.rfind('l', 0) == 0 || !MemberNameIsSafe(name)) {
            Fail("the archive holds \"" + name + "\", which would be written outside this "
                 "directory; nothing was extracted", kLhaFatal);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramName("LHA.EXE");
    std::vector<std::string> words = Arguments(argc, argv);
    std::string command;
    std::string archive;
    for (const std::string& word : words) {
        bool isSwitch = word.size() > 1 && (word[0] == '/' || word[0] == '-');
        if (command.empty()) {
            command = word;
            for (char& c : command) c = static_cast<char>(std::tolower(c));
        } else if (isSwitch) {
            if (command == "x" || command == "e" || command == "t" || command == "l" || command == "v") {
                Fail("the switch " + word + " is not supported on this host", kLhaFatal);
            }
        } else if (archive.empty()) {
            archive = word;
        }
    }
    if (command == "a" || command == "m" || command == "u" || command == "f" || command == "d") {
        Fail("this host has no LHA archiver that can create or change archives (its LHA tool "
             "only reads them), so nothing was compressed and every file stays where it is. "
             "Use ZIP, ARJ or the internal ZIP engine for this program.",
             kLhaFatal);
    }
    if (command != "x" && command != "e" && command != "t" && command != "l" && command != "v") {
        Fail("unknown command \"" + command + "\"", kLhaFatal);
    }
    if (archive.empty()) Fail("no archive was named", kLhaFatal);
    archive = WithDefaultExtension(archive, ".LZH");
    if (!dos::Exists(archive, dos::Existence::kReadableFile)) Fail(archive + " was not found", kLhaFatal);
    std::string hostArchive = HostPathOf(archive, false, kLhaFatal);

    HostRun verbose = RunLhasa({"lha", "v", hostArchive}, Output::kCapture);
    if (verbose.exitCode != 0) return LhaCodeOfLhasa(verbose.exitCode);
    if (command == "l" || command == "v") {
        std::string text = LhaListing(verbose.output, archive);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (command == "t") return LhaCodeOfLhasa(RunLhasa({"lha", "t", hostArchive}, Output::kPassThrough).exitCode);
    CheckMembers(verbose.output);
    // "e" extracts without the stored directories.
    std::string hostCommand = command == "e" ? "xi" : "x";
    return LhaCodeOfLhasa(RunLhasa({"lha", hostCommand, hostArchive}, Output::kPassThrough).exitCode);
}
