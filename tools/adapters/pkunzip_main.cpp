// PKUNZIP.EXE on this host: the DOS command lines of the ZIP extractor carried out by Info-ZIP
// unzip. Forms understood (specs are member names or DOS patterns, "@list" names a list of
// them, "-x@list" a list of members to leave out):
//   PKUNZIP [-d] [-e?] archive [spec | @list ...] [-x@list]   extract ("-d": with directories)
//   PKUNZIP -t archive [...]                                  test
//   PKUNZIP -v[b] archive [...]                               list, in the DOS column layout
//   PKUNZIP archive -@list [...]                              write the selected member names
// Host decisions: "-e?" asks for an extraction order; the extracted files are the same in any
// order, so it is accepted and the archive order is used. Members that would land outside the
// current directory (absolute names, "..", a symbolic link on the way out of the drive) and
// members that are symbolic links are not extracted; each is named and the run ends with the
// warning code 1, the other members extracted. Unknown switches end with code 10 before
// anything is touched.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tools/adapters/adapter_support.h"
#include "tools/adapters/exit_codes.h"
#include "tools/adapters/host_tool.h"
#include "tools/adapters/listings.h"
#include "tools/adapters/zip_members.h"

namespace {

using namespace adapters;

enum class Action { kExtract, kTest, kList, kNameList };

struct Request {
    Action action = Action::kExtract;
    bool paths = false;  // "-d"
    std::string nameListOut;
    std::string archive;
    std::vector<std::string> includes;
    std::vector<std::string> excludes;
};

void AddSpec(const std::string& spec, std::vector<std::string>* patterns) {
    if (spec.size() > 1 && spec[0] == '@') {
        for (const std::string& line : ReadListFile(spec.substr(1), kPkunzipNoFiles)) patterns->push_back(line);
    } else {
        patterns->push_back(spec);
    }
}

Request Parse(const std::vector<std::string>& words) {
    Request request;
    for (const std::string& word : words) {
        if (word.size() > 1 && word[0] == '-') {
            std::string sw = word;
            for (size_t i = 1; i < sw.size(); ++i) sw[i] = static_cast<char>(std::tolower(sw[i]));
            if (sw == "-d") request.paths = true;
            else if (sw == "-t") request.action = Action::kTest;
            else if (sw == "-v" || sw == "-vb") request.action = Action::kList;
            else if (sw.size() == 3 && sw[1] == 'e' && std::string("cdenps").find(sw[2]) != std::string::npos) {
                // extraction order: same files in any order
            } else if (sw.rfind("-x", 0) == 0 && sw.size() > 2) {
                AddSpec(word.substr(2), &request.excludes);
            } else if (sw.rfind("-@", 0) == 0 && sw.size() > 2) {
                request.action = Action::kNameList;
                request.nameListOut = word.substr(2);
            } else {
                Fail("the switch " + word + " is not supported on this host. Nothing was changed.",
                     kPkunzipBadParameters);
            }
        } else if (request.archive.empty()) {
            request.archive = word;
        } else {
            AddSpec(word, &request.includes);
        }
    }
    if (request.archive.empty()) Fail("no .ZIP file was named", kPkunzipBadParameters);
    request.archive = WithDefaultExtension(request.archive, ".ZIP");
    return request;
}

int Finish(const HostRun& run) {
    EndLikeSignal(run);
    if (!run.started) Fail("unzip is not installed on this host", kPkunzipZipError);
    return PkunzipCodeOfUnzip(run.exitCode);
}

// The unzip arguments naming the selected members; none when the whole archive is meant.
std::vector<std::string> MemberArguments(const std::vector<ZipMember>& all,
                                         const std::vector<ZipMember>& chosen) {
    std::vector<std::string> arguments;
    if (chosen.size() == all.size()) return arguments;
    for (const ZipMember& member : chosen) arguments.push_back(LiteralUnzipPattern(member.name));
    return arguments;
}

// Leaves out members that must not be written here; says which.
std::vector<ZipMember> SafeMembers(const std::vector<ZipMember>& chosen, bool paths, bool* leftOut) {
    std::vector<ZipMember> safe;
    for (const ZipMember& member : chosen) {
        std::string target = paths ? member.name : member.name.substr(member.name.find_last_of('/') + 1);
        std::string host;
        const char* why = nullptr;
        if (member.symbolicLink) why = "is a symbolic link";
        else if (!MemberNameIsSafe(member.name)) why = "would be written outside this directory";
        else if (!target.empty() && dos::HostPath(target, dos::Purpose::kWrite, &host) != dos::kOk) {
            why = "cannot be written here";
        }
        if (why) {
            std::fprintf(stderr, "PKUNZIP.EXE: %s %s and was not extracted\n", member.name.c_str(), why);
            *leftOut = true;
        } else {
            safe.push_back(member);
        }
    }
    return safe;
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramName("PKUNZIP.EXE");
    Request request = Parse(Arguments(argc, argv));
    std::string archive = HostPathOf(request.archive, false, kPkunzipNoZip);
    if (!dos::Exists(request.archive, dos::Existence::kReadableFile)) {
        Fail(request.archive + " was not found", kPkunzipNoZip);
    }

    std::vector<ZipMember> all = ReadZipMembers(archive, false);
    std::vector<ZipMember> chosen = SelectMembers(all, request.includes, request.excludes);

    if (request.action == Action::kNameList) {
        std::vector<std::string> names;
        for (const ZipMember& member : chosen) names.push_back(member.name);
        WriteListFile(request.nameListOut, names, kPkunzipZipError);
        return 0;
    }
    if (chosen.empty()) Fail("no files were found to extract or view", kPkunzipNoFiles);

    if (request.action == Action::kList) {
        std::vector<std::string> arguments = {"unzip", "-v", archive};
        for (const std::string& a : MemberArguments(all, chosen)) arguments.push_back(a);
        HostRun run = RunHostTool(arguments, Output::kCapture);
        std::string listing = PkunzipListing(run.output, request.archive);
        std::fwrite(listing.data(), 1, listing.size(), stdout);
        return Finish(run);
    }
    if (request.action == Action::kTest) {
        std::vector<std::string> arguments = {"unzip", "-tq", archive};
        for (const std::string& a : MemberArguments(all, chosen)) arguments.push_back(a);
        return Finish(RunHostTool(arguments, Output::kPassThrough));
    }

    bool leftOut = false;
    std::vector<ZipMember> safe = SafeMembers(chosen, request.paths, &leftOut);
    int code = 0;
    if (!safe.empty()) {
        std::vector<std::string> arguments = {"unzip", "-q"};
        if (!request.paths) arguments.push_back("-j");
        arguments.push_back(archive);
        for (const std::string& a : MemberArguments(all, safe)) arguments.push_back(a);
        code = Finish(RunHostTool(arguments, Output::kPassThrough));
    }
    return code == 0 && leftOut ? kPkunzipWarning : code;
}
