// Finding the program a command names (see program_search.h).
#include "platform/command/program_search.h"

#include <vector>

#include "platform/command/command_text.h"
#include "platform/dos/ascii_text.h"
#include "platform/command/path_text.h"

namespace command {
namespace {

// Turns a command name into one program path. FindProgram builds a list of candidate file names
// and a list of directories, then FindInDirectory tries all candidates in one directory before the
// next is searched. Directory order therefore outranks extension order: a .BTM in the current
// directory wins over a .COM found later through PATH. The order of this table is the search order
// within a directory, and LooksRunnable checks found names against the same table.
constexpr const char* kProgramExtensions[] = {".COM", ".EXE", ".BAT", ".BTM"};

// Works from the last dot, so "a.b.exe" gives ".EXE"; a dot in first place starts no extension, so
// ".tool" gives "". A trailing dot gives ".", which CandidateNames takes as an extension and tries
// only as written.
std::string ExtensionOf(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return "";
    return dos::AsciiUpper(fileName.substr(dot));
}

bool IsBatchExtension(std::string_view extension) {
    return extension == ".BAT" || extension == ".BTM";
}

// The names to try in each directory, in order.
std::vector<std::string> CandidateNames(std::string_view fileName) {
    if (!ExtensionOf(fileName).empty()) return {std::string(fileName)};
    std::vector<std::string> names;
    for (const char* extension : kProgramExtensions) names.push_back(std::string(fileName) + extension);
    names.emplace_back(fileName);
    return names;
}

// The programs DOS 6.22 ships outside the interpreter. Their bare names mean those DOS tools,
// never a host tool that happens to share the name and would take DOS arguments its own way.
constexpr std::string_view kDosExternalCommands[] = {
    "APPEND",   "ATTRIB",   "CHKDSK",   "CHOICE",   "COMP",     "DBLSPACE", "DEBUG",    "DEFRAG",
    "DELTREE",  "DISKCOMP", "DISKCOPY", "DOSKEY",   "DOSSHELL", "DRVSPACE", "EDIT",     "EDLIN",
    "EMM386",   "EXE2BIN",  "EXPAND",   "FASTHELP", "FASTOPEN", "FC",       "FDISK",    "FIND",
    "FORMAT",   "GRAPHICS", "HELP",     "INTERLNK", "INTERSVR", "JOIN",     "KEYB",     "LABEL",
    "LOADFIX",  "MEM",      "MEMMAKER", "MODE",     "MORE",     "MOVE",     "MSAV",     "MSBACKUP",
    "MSCDEX",   "MSD",      "NLSFUNC",  "POWER",    "PRINT",    "QBASIC",   "RECOVER",  "REPLACE",
    "RESTORE",  "SCANDISK", "SETVER",   "SHARE",    "SIZER",    "SMARTDRV", "SORT",     "SUBST",
    "SYS",      "TREE",     "UNDELETE", "UNFORMAT", "VSAFE",    "XCOPY",
};

bool IsDosExternalCommand(std::string_view name) {
    std::string upper = dos::AsciiUpper(name);
    for (std::string_view known : kDosExternalCommands) {
        if (upper == known) return true;
    }
    return false;
}

// A known extension is enough whatever the host mode; other names need one of the three execute
// bits or the system attribute.
bool LooksRunnable(const dos::FindData& entry) {
    std::string extension = ExtensionOf(entry.name);
    for (const char* known : kProgramExtensions) {
        if (extension == known) return true;
    }
    return (entry.hostMode & 0111) != 0 || (entry.attributes & dos::kAttrSystem) != 0;
}

bool FindInDirectory(const std::string& directory, const std::vector<std::string>& names,
                     FoundProgram* found) {
    for (const std::string& name : names) {
        dos::Finder finder;
        dos::FindData entry;
        if (finder.First(JoinPath(directory, name), dos::kAttrHidden | dos::kAttrSystem, &entry) != dos::kOk) {
            continue;
        }
        // A match that is not runnable does not end the search: the remaining candidates and
        // directories still get their turn.
        if (!LooksRunnable(entry)) continue;
        found->path = JoinPath(directory, entry.name);
        found->batch = IsBatchExtension(ExtensionOf(entry.name));
        return true;
    }
    return false;
}

}  // namespace

dos::Error FindProgram(std::string_view name, FoundProgram* found) {
    if (name.empty() || name.find_first_of("*?") != std::string_view::npos) return dos::kErrFileNotFound;
    size_t split = name.find_last_of("\\/:");
    std::string_view fileName = split == std::string_view::npos ? name : name.substr(split + 1);
    if (fileName.empty()) return dos::kErrFileNotFound;
    // A name in the DOS table holds no dot, so its list always has five entries with the bare name
    // last; that is why removing the last one below leaves FIND.COM to FIND.BTM in place.
    std::vector<std::string> names = CandidateNames(fileName);
    // The bare name of a DOS external command never stands for a host program.
    if (split == std::string_view::npos && IsDosExternalCommand(fileName)) names.pop_back();

    std::vector<std::string> directories;
    if (split != std::string_view::npos) {
        // The separator stays on: "C:\FOO" gives "C:\", the root, where "C:" alone would mean the
        // drive's current directory.
        directories.emplace_back(name.substr(0, split + 1));
    } else {
        directories.emplace_back(".");
        std::string path = dos::GetEnvironment("PATH");
        for (std::string_view entry : dos::SplitList(path)) {
            entry = Trim(entry);
            // An unset or empty PATH yields one empty entry, dropped here. The entries are views
            // into `path`, so each is copied into the list.
            if (!entry.empty()) directories.emplace_back(entry);
        }
    }
    for (const std::string& directory : directories) {
        std::string full;
        if (dos::FullPath(directory, &full) != dos::kOk) continue;
        if (FindInDirectory(full, names, found)) return dos::kOk;
    }
    return dos::kErrFileNotFound;
}

}  // namespace command
