// What the four adapters share: their command-line words, DOS paths resolved through the drive
// map, list files, the program tree they archive, and how they give up with a message.
//
// Host decisions: a list file holds one name a line (CR LF or LF); names written by the
// adapters are archive member names ('/' between directories, a directory ending in '/'),
// ended by CR LF. Entries that the DOS layer reports with the system attribute (symbolic
// links, devices, names that collide by case) are never archived and so never removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace adapters {

// The adapter's name as messages show it ("PKZIP.EXE").
void SetProgramName(std::string_view name);

// Prints "<program>: <message>" on standard error and ends with `exitCode`.
[[noreturn]] void Fail(std::string_view message, int exitCode);

// The arguments after the program name.
std::vector<std::string> Arguments(int argc, char** argv);

// As on DOS, an archive named without an extension gets `extension` (".ZIP").
std::string WithDefaultExtension(const std::string& archive, std::string_view extension);

// The host path of a DOS path (relative ones from the DOS current directory); fails with
// `exitCode` and a message naming the path when it cannot be resolved.
std::string HostPathOf(std::string_view dosPath, bool forWriting, int exitCode);

// The lines of a list file named by a DOS path (empty lines dropped); fails with `exitCode`
// when it cannot be read.
std::vector<std::string> ReadListFile(std::string_view dosPath, int exitCode);
// Writes names one a line (CR LF) into a list file named by a DOS path.
void WriteListFile(std::string_view dosPath, const std::vector<std::string>& names, int exitCode);

// One entry of the program tree below the current directory: a file "SUB/NAME.EXT" or a
// directory "SUB/" (host names, case kept).
struct TreeEntry {
    std::string name;
    bool directory = false;
};
// The tree below the current directory, parents before their contents; in each directory its
// files in name order, then its subdirectories in name order. Files are kept when
// their name matches one of the DOS patterns (all of them when `recurse`, only the top level
// otherwise); directories are listed only when `recurse`. The archive being written (a DOS
// path) is left out.
std::vector<TreeEntry> ProgramTree(const std::vector<std::string>& patterns, bool recurse,
                                   std::string_view archivePath);

// Whether an archive member name matches a DOS file pattern: a pattern without a directory
// matches the member's last name in any directory; one with directories ('\' or '/') matches
// the whole name, one component at a time. DOS wildcard rules, case ignored.
bool MemberMatches(std::string_view pattern, std::string_view member);

// Whether a member name stays inside the directory it is extracted into (no absolute path,
// no drive letter, no ".." component).
bool MemberNameIsSafe(std::string_view member);

}  // namespace adapters
