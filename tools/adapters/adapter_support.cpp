// Shared adapter helpers over the DOS layer.
#include "tools/adapters/adapter_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos.h"

namespace adapters {

namespace {

// Turns DOS-style arguments, list files and directory trees into what the adapter programs hand to
// the host's archivers. Errors from the DOS layer mostly end in Fail, which prefixes the name kept
// in this variable, so SetProgramName has to run before anything that can fail. ProgramTree seeds
// the recursive Walk, and the two member-name checks share SplitComponents, so both see '/' and
// '\' alike.
std::string g_programName = "ADAPTER";

// Empty components vanish, so leading, trailing and doubled separators leave no trace: "/A//B\"
// gives "A" and "B".
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// Expects a directory that already ends in a separator, since none is added: "SUB/" and "*.*" give
// "SUB\*.*".
std::string DosJoin(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    std::string joined = directory;
    for (char& c : joined) {
        if (c == '/') c = '\\';
    }
    return joined + name;
}

// Appends to the caller's list; `prefix` is empty or ends in '/', and a null `archive` means that
// no file is left out.
void Walk(const std::string& prefix, const std::vector<std::string>& patterns, bool recurse,
          const dos::FileIdentity* archive, std::vector<TreeEntry>* entries) {
    dos::Finder finder;
    dos::FindData found;
    std::string pattern = DosJoin(prefix, "*.*");
    std::vector<std::string> subdirectories;
    // Marks where this directory's own files begin, so the sort below leaves the entries of
    // earlier directories in place.
    size_t firstFile = entries->size();
    for (dos::Error e = finder.First(pattern, dos::kAttrHidden | dos::kAttrSystem | dos::kAttrDirectory, &found);
         e == dos::kOk; e = finder.Next(&found)) {
        if (found.name == "." || found.name == "..") continue;
        if (found.attributes & dos::kAttrSystem) continue;  // links, devices, case collisions
        if (found.attributes & dos::kAttrDirectory) {
            if (recurse) subdirectories.push_back(found.name);
            continue;
        }
        // Compares file identity instead of the name, so the spelling of the archive path does not
        // matter.
        if (archive && found.identity == *archive) continue;
        for (const std::string& p : patterns) {
            if (dos::MatchesWildcard(p, found.name)) {
                entries->push_back({prefix + found.name, false});
                // Stops at the first match, so a file that fits several patterns is listed once.
                break;
            }
        }
    }
    // Name order, so that runs over the same tree list it the same way.
    std::sort(entries->begin() + static_cast<std::ptrdiff_t>(firstFile), entries->end(),
              [](const TreeEntry& a, const TreeEntry& b) { return a.name < b.name; });
    std::sort(subdirectories.begin(), subdirectories.end());
    // Descends only after this directory's files are sorted and its search is over; each directory
    // entry goes in before its contents.
    for (const std::string& sub : subdirectories) {
        entries->push_back({prefix + sub + "/", true});
        Walk(prefix + sub + "/", patterns, recurse, archive, entries);
    }
}

}  // namespace

void SetProgramName(std::string_view name) { g_programName = name; }

// The precision in "%.*s" is needed because a string_view need not end in a null character.
// std::exit does not unwind the stack, so destructors of the callers' locals do not run.
void Fail(std::string_view message, int exitCode) {
    std::fprintf(stderr, "%s: %.*s\n", g_programName.c_str(), static_cast<int>(message.size()),
                 message.data());
    std::exit(exitCode);
}

// With argc 0 both iterators are equal and the result is empty.
std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string WithDefaultExtension(const std::string& archive, std::string_view extension) {
    size_t lastSeparator = archive.find_last_of("\\/:");
    size_t dot = archive.rfind('.');
    // A dot counts only after the last separator: "A.B\FILE" has its dot at 1 and its separator at
    // 3, so the extension is added. "FILE." already counts as having one.
    bool hasExtension = dot != std::string::npos && (lastSeparator == std::string::npos || dot > lastSeparator);
    return hasExtension ? archive : archive + std::string(extension);
}

std::string HostPathOf(std::string_view dosPath, bool forWriting, int exitCode) {
    std::string host;
    dos::Error e = dos::HostPath(dosPath, forWriting ? dos::Purpose::kWrite : dos::Purpose::kRead, &host);
    if (e != dos::kOk) {
        Fail("cannot reach " + std::string(dosPath) + " (DOS error " + std::to_string(e) + ")", exitCode);
    }
    return host;
}

std::vector<std::string> ReadListFile(std::string_view dosPath, int exitCode) {
    dos::File file;
    if (dos::Error e = dos::OpenFile(dosPath, dos::Access::kRead, &file); e != dos::kOk) {
        Fail("cannot open list file " + std::string(dosPath) + " (DOS error " + std::to_string(e) + ")",
             exitCode);
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while (file.Read(buffer, sizeof buffer, &got) == dos::kOk && got > 0) text.append(buffer, got);
    std::vector<std::string> lines;
    size_t start = 0;
    // A last line without a line feed still counts: in "A\r\nB" the first pass takes "A", and the
    // second finds no '\n' and takes "B" up to the end of the text.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void WriteListFile(std::string_view dosPath, const std::vector<std::string>& names, int exitCode) {
    std::string text;
    for (const std::string& name : names) text += name + "\r\n";
    dos::File file;
    dos::Error e = dos::CreateFile(dosPath, 0, &file);
    // Each step runs only if the one before succeeded, so `e` keeps the first error; a failing
    // close is reported like a failing write.
    if (e == dos::kOk) e = file.Write(text.data(), text.size());
    if (e == dos::kOk) e = file.Close();
    if (e != dos::kOk) {
        Fail("cannot write list file " + std::string(dosPath) + " (DOS error " + std::to_string(e) + ")",
             exitCode);
    }
}

std::vector<TreeEntry> ProgramTree(const std::vector<std::string>& patterns, bool recurse,
                                   std::string_view archivePath) {
    std::vector<TreeEntry> entries;
    dos::FileIdentity archive;
    dos::File file;
    // The && chain leaves this false when no path is given or the archive cannot be opened, for
    // instance because it does not exist yet; Walk then excludes nothing.
    bool haveArchive = !archivePath.empty() &&
                       dos::OpenFile(archivePath, dos::Access::kRead, &file) == dos::kOk &&
                       file.Identity(&archive) == dos::kOk;
    Walk("", patterns, recurse, haveArchive ? &archive : nullptr, &entries);
    return entries;
}

bool MemberMatches(std::string_view pattern, std::string_view member) {
    std::vector<std::string> wanted = SplitComponents(pattern);
    std::vector<std::string> have = SplitComponents(member);
    if (wanted.empty() || have.empty()) return false;
    // Looks at the raw pattern because splitting loses the separators. "*.TXT" matches "A/B.TXT"
    // by its last component, while "A\*.TXT" does not match "A/B/C.TXT", with two components
    // against three.
    bool hasDirectory = pattern.find_first_of("\\/") != std::string_view::npos;
    if (!hasDirectory) return dos::MatchesWildcard(wanted.back(), have.back());
    if (wanted.size() != have.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!dos::MatchesWildcard(wanted[i], have[i])) return false;
    }
    return true;
}

bool MemberNameIsSafe(std::string_view member) {
    if (member.empty() || member[0] == '/' || member[0] == '\\') return false;
    if (member.size() >= 2 && member[1] == ':') return false;
    // Only a whole component equal to ".." is refused: "A..B" passes, and "A/../B" fails even
    // though it would resolve inside the directory.
    for (const std::string& part : SplitComponents(member)) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace adapters
