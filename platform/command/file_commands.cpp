// The small file commands: TYPE, DEL/ERASE, REN/RENAME, MD/MKDIR and RD/RMDIR, all through the
// DOS layer, with DOS 6.22's messages.
//
// - TYPE writes a file's contents up to its first Ctrl-Z (1Ah), as DOS shows a text file.
// - DEL deletes the normal files a name or pattern matches (a directory's name means every
//   file in it). Before deleting every file of a directory ("*.*") it asks "Are you sure (Y/N)?"
//   and goes on only on Y, as DOS asks also in batch files ("ECHO Y|DEL *.*" answers it). A
//   read-only file is left and reported ("Access denied"); the others are still deleted. The
//   matches are gathered before the first is deleted.
// - REN renames the files a name or pattern matches; the new name holds no drive or directory
//   and may hold '*' and '?' ("REN *.TXT *.BAK"). An existing target is never replaced.
// - MD and RD make and remove one directory; RD only removes an empty one.
#include <vector>

#include "platform/command/command_text.h"
#include "platform/command/interpreter.h"
#include "platform/command/path_text.h"

namespace command {
namespace {

constexpr char kEndOfText = '\x1a';

// The only parameter of a command taking one; "" with a message given when there is none or
// more than one.
std::string OnlyParameter(std::string_view args, std::string* failure) {
    std::vector<std::string> words = SplitParameters(args);
    if (words.empty()) *failure = "Required parameter missing";
    else if (words.size() > 1) *failure = "Too many parameters - " + words[1];
    return words.empty() ? "" : words[0];
}

// The names (with the pattern's directory part) of the normal files `pattern` matches.
std::vector<std::string> MatchingFiles(std::string_view pattern) {
    std::vector<std::string> paths;
    std::string_view directory = SplitAtLastSeparator(pattern).directory;
    dos::Finder finder;
    dos::FindData found;
    for (dos::Error error = finder.First(pattern, 0, &found); error == dos::kOk; error = finder.Next(&found)) {
        paths.push_back(JoinPath(directory, found.name));
    }
    return paths;
}

bool MatchesEveryName(std::string_view pattern) {
    std::string_view name = SplitAtLastSeparator(pattern).name;
    return name == "*.*" || name == "*" || name == "????????.???";
}

}  // namespace

void Interpreter::Type(std::string_view args, OutputSink& out) {
    std::string failure;
    std::string name = OnlyParameter(args, &failure);
    if (!failure.empty()) return Fail(failure);
    if (HasWildcards(name)) return Fail("Invalid filename or file not found");
    dos::File file;
    if (dos::Error error = dos::OpenFile(name, dos::Access::kRead, &file)) {
        return Fail(error == dos::kErrAccessDenied ? "Access denied" : "File not found - " + name);
    }
    char block[4096];
    size_t got = 0;
    while (file.Read(block, sizeof block, &got) == dos::kOk && got > 0) {
        std::string_view text(block, got);
        size_t end = text.find(kEndOfText);
        out.Write(text.substr(0, end));
        if (end != std::string_view::npos) break;
    }
}

void Interpreter::Delete(std::string_view args, OutputSink& out) {
    std::vector<std::string> parameters, switches;
    SplitSwitches(args, &parameters, &switches);
    if (!switches.empty()) return Fail("Invalid switch - /" + switches[0]);
    if (parameters.empty()) return Fail("Required parameter missing");
    if (parameters.size() > 1) return Fail("Too many parameters - " + parameters[1]);
    std::string pattern = IsDirectory(parameters[0]) ? JoinPath(parameters[0], "*.*") : parameters[0];
    if (MatchesEveryName(pattern)) {
        out.WriteLine("All files in directory will be deleted!");
        std::optional<std::string> answer = Ask("Are you sure (Y/N)?", out);
        std::string_view choice = answer ? Trim(*answer) : "";
        if (choice.empty() || (choice.front() != 'Y' && choice.front() != 'y')) return;
    }
    std::vector<std::string> paths = MatchingFiles(pattern);
    if (paths.empty()) return Fail("File not found");
    for (const std::string& path : paths) {
        dos::Error error = dos::DeleteFile(path);
        if (error == dos::kErrAccessDenied) Fail("Access denied");
        else if (error != dos::kOk && error != dos::kErrFileNotFound) Fail("File not found");
    }
}

void Interpreter::Rename(std::string_view args) {
    std::vector<std::string> words = SplitParameters(args);
    if (words.size() < 2) return Fail("Required parameter missing");
    if (words.size() > 2) return Fail("Too many parameters - " + words[2]);
    const std::string& newPattern = words[1];
    if (!SplitAtLastSeparator(newPattern).directory.empty()) return Fail("Invalid parameter - " + newPattern);
    std::vector<std::string> paths = MatchingFiles(words[0]);
    if (paths.empty()) return Fail("Duplicate file name or file not found");
    for (const std::string& path : paths) {
        SplitPath old = SplitAtLastSeparator(path);
        std::string target = JoinPath(old.directory, ApplyRenamePattern(newPattern, old.name));
        if (dos::RenameFile(path, target) != dos::kOk) Fail("Duplicate file name or file not found");
    }
}

void Interpreter::MakeDirectory(std::string_view args) {
    std::string failure;
    std::string path = OnlyParameter(args, &failure);
    if (!failure.empty()) return Fail(failure);
    if (dos::MakeDirectory(path) != dos::kOk) Fail("Unable to create directory");
}

void Interpreter::RemoveDirectory(std::string_view args) {
    std::string failure;
    std::string path = OnlyParameter(args, &failure);
    if (!failure.empty()) return Fail(failure);
    dos::Error error = dos::RemoveDirectory(path);
    if (error == dos::kErrRemoveCurrentDirectory) {
        std::string full;
        dos::FullPath(path, &full);
        Fail("Attempt to remove current directory - " + full);
    } else if (error != dos::kOk) {
        Fail("Invalid path, not directory,\r\nor directory not empty");
    }
}

}  // namespace command
