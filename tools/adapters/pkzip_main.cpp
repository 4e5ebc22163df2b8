// PKZIP.EXE on this host: the DOS command lines of the ZIP compressor carried out by Info-ZIP
// zip. Forms understood:
//   PKZIP [-m | -m-] [-r] [-p] [-u] [-e0|-es|-ef|-en|-ex] archive [spec | @list ...]
//       add (move) the files matching the specs (default *.*) below the current directory;
//       "-m" also removes emptied directories, "-m-" keeps them
//   PKZIP archive -@list [-r] [-p] [spec ...]   write the names an add would store, one a line
//   PKZIP archive -d {name | @list} ...          delete members
// Host decisions: the files are listed by this program through the DOS layer and handed to zip
// by name, so DOS wildcards and names keep their DOS meaning; a move run has zip test the new
// archive before anything is deleted ("-T"). Disk spanning ("-&...") would erase or format the
// target disk and has no host counterpart: it is refused with "bad parameters" (16), as is
// every switch this program does not know, and nothing is touched.
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tools/adapters/adapter_support.h"
#include "tools/adapters/exit_codes.h"
#include "tools/adapters/host_tool.h"
#include "tools/adapters/zip_members.h"

namespace {

using namespace adapters;

struct Request {
    bool move = false;
    bool keepDirectories = false;  // "-m-"
    bool recurse = false;
    bool paths = false;
    bool update = false;
    bool remove = false;           // "-d"
    std::string level;             // zip's "-0".."-9"
    std::string nameListOut;       // "-@list": write names, touch nothing
    std::string archive;
    std::vector<std::string> specs;
};

std::string ZipLevel(const std::string& sw) {
    if (sw == "-e0") return "-0";
    if (sw == "-es") return "-1";
    if (sw == "-ef") return "-3";
    if (sw == "-en") return "-6";
    if (sw == "-ex") return "-9";
    return "";
}

Request Parse(const std::vector<std::string>& words) {
    Request request;
    for (const std::string& word : words) {
        if (word.size() > 1 && word[0] == '-') {
            std::string sw = word;
            for (size_t i = 1; i < sw.size(); ++i) sw[i] = static_cast<char>(std::tolower(sw[i]));
            if (sw == "-m") request.move = true;
            else if (sw == "-m-") request.move = request.keepDirectories = true;
            else if (sw == "-r") request.recurse = true;
            else if (sw == "-p") request.paths = true;
            else if (sw == "-rp" || sw == "-pr") request.recurse = request.paths = true;
            else if (sw == "-u") request.update = true;
            else if (sw == "-d") request.remove = true;
            else if (sw.rfind("-@", 0) == 0 && sw.size() > 2) request.nameListOut = word.substr(2);
            else if (!ZipLevel(sw).empty()) request.level = ZipLevel(sw);
            else if (sw.rfind("-&", 0) == 0) {
                Fail("disk spanning (" + word + ") is not available on this host: the archive "
                     "cannot be spread over formatted diskettes. Nothing was changed.",
                     kPkzipBadParameters);
            } else {
                Fail("the switch " + word + " is not supported on this host. Nothing was changed.",
                     kPkzipBadParameters);
            }
        } else if (request.archive.empty()) {
            request.archive = word;
        } else {
            request.specs.push_back(word);
        }
    }
    if (request.archive.empty()) Fail("no .ZIP file was named", kPkzipBadParameters);
    request.archive = WithDefaultExtension(request.archive, ".ZIP");
    return request;
}

// The specs with "@list" entries replaced by the lines of their lists.
std::vector<std::string> ExpandSpecs(const std::vector<std::string>& specs) {
    std::vector<std::string> expanded;
    for (const std::string& spec : specs) {
        if (spec.size() > 1 && spec[0] == '@') {
            for (const std::string& line : ReadListFile(spec.substr(1), kPkzipFileNotFound)) {
                expanded.push_back(line);
            }
        } else {
            expanded.push_back(spec);
        }
    }
    return expanded;
}

int Finish(const HostRun& run) {
    EndLikeSignal(run);
    if (!run.started) Fail("zip is not installed on this host", kPkzipCannotOpen);
    return PkzipCodeOfZip(run.exitCode);
}

int DeleteMembers(const Request& request) {
    std::string archive = HostPathOf(request.archive, true, kPkzipFileNotFound);
    if (!dos::Exists(request.archive, dos::Existence::kReadableFile)) {
        Fail(request.archive + " was not found", kPkzipFileNotFound);
    }
    std::vector<std::string> names = ExpandSpecs(request.specs);
    if (names.empty()) Fail("no files were named for deletion", kPkzipNothingToDo);
    std::vector<ZipMember> doomed = SelectMembers(ReadZipMembers(archive, true), names, {});
    if (doomed.empty()) Fail("none of the named files is in the archive", kPkzipNothingToDo);
    // Names go in on standard input, so that none can read as a switch.
    std::string doomedNames;
    for (const ZipMember& member : doomed) doomedNames += member.name + '\n';
    return Finish(RunHostTool({"zip", "-q", "-nw", "-d", archive, "-@"}, Output::kPassThrough, &doomedNames));
}

std::vector<TreeEntry> Tree(const Request& request) {
    std::vector<std::string> patterns = ExpandSpecs(request.specs);
    if (patterns.empty()) patterns.push_back("*.*");
    std::vector<TreeEntry> tree = ProgramTree(patterns, request.recurse, request.archive);
    // Names zip cannot take from a list stay where they are.
    std::erase_if(tree, [](const TreeEntry& e) { return e.name.find_first_of("\r\n") != std::string::npos; });
    return tree;
}

int WriteNameList(const Request& request) {
    std::vector<std::string> names;
    for (const TreeEntry& entry : Tree(request)) names.push_back(entry.name);
    WriteListFile(request.nameListOut, names, kPkzipCannotOpen);
    return 0;
}

int AddFiles(const Request& request) {
    std::string archive = HostPathOf(request.archive, true, kPkzipCannotOpen);
    std::vector<TreeEntry> tree = Tree(request);
    bool anyFile = false;
    std::string names;
    for (const TreeEntry& entry : tree) {
        anyFile = anyFile || !entry.directory;
        if (entry.directory && !request.paths) continue;  // zip stores bare names ("-j")
        names += entry.name + '\n';
    }
    if (!anyFile) Fail("no files were found to add to the .ZIP file", kPkzipNothingToDo);

    std::vector<std::string> arguments = {"zip", "-q", "-nw"};
    if (request.move) arguments.insert(arguments.end(), {"-m", "-T"});
    if (request.update) arguments.push_back("-u");
    if (!request.paths) arguments.push_back("-j");
    if (!request.level.empty()) arguments.push_back(request.level);
    arguments.insert(arguments.end(), {archive, "-@"});
    int code = Finish(RunHostTool(arguments, Output::kPassThrough, &names));

    if (request.move && request.keepDirectories) {
        // zip removes the directories a move emptied; "-m-" keeps them.
        for (const TreeEntry& entry : tree) {
            if (entry.directory) dos::MakeDirectory(entry.name.substr(0, entry.name.size() - 1));
        }
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramName("PKZIP.EXE");
    Request request = Parse(Arguments(argc, argv));
    if (request.remove) return DeleteMembers(request);
    if (!request.nameListOut.empty()) return WriteNameList(request);
    return AddFiles(request);
}
