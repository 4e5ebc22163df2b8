// COPY: copies files, or joins several into one, through the DOS layer.
//
//   COPY source [destination] [/A] [/B] [/V] [/Y] [/-Y]
//   COPY a+b[+...] [destination]
//
// - A source may be a file, a pattern or a directory (all its files). A destination that is
//   missing (the current directory), an existing directory or ends in '\' or ':' receives each
//   file under its own name; one holding '*' or '?' renames as REN does; otherwise it is the
//   name of the one file made.
// - Several sources joined by '+', or a pattern copied onto one file, are joined into that file.
//   Joining is done as text unless /B is given: each source is read up to its first Ctrl-Z
//   (1Ah) and one Ctrl-Z ends the result. A plain copy is binary and keeps the source's date
//   and time. "COPY A+B" with no destination appends B to A.
// - When a pattern or a join is used, each source is shown as it is copied. The count follows
//   as "        1 file(s) copied".
// - Replacing an existing file asks "Overwrite NAME (Yes/No/All)?" when COPY is typed (not in
//   a batch file), unless /Y or COPYCMD=/Y says not to; /-Y asks also in a batch file. The end
//   of the input answers No.
// - Nothing is lost by copying a file onto itself: that is refused ("File cannot be copied
//   onto itself"), and a join whose destination is one of its later sources is refused
//   before anything is written ("Content of destination lost before copy"), where DOS would
//   have emptied that source first. A copy cut short by a full disk removes the partial file.
#include <cctype>
#include <vector>

#include "platform/command/command_text.h"
#include "platform/command/interpreter.h"
#include "platform/command/path_text.h"
#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

constexpr char kEndOfText = '\x1a';
constexpr uint8_t kAnyFile = dos::kAttrHidden | dos::kAttrSystem;

struct Source {
    std::string path;  // as it will be shown: the pattern's directory part + the found name
    std::string name;
    dos::FileIdentity identity;
};

// Blanks around '+' are dropped, so "A + B" is one joined source as "A+B" is.
std::string GlueJoins(std::string_view args) {
    std::string glued;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != '+') {
            glued += args[i];
            continue;
        }
        while (!glued.empty() && IsBlank(glued.back())) glued.pop_back();
        glued += '+';
        while (i + 1 < args.size() && IsBlank(args[i + 1])) ++i;
    }
    return glued;
}

bool NamesDirectory(std::string_view spec) {
    return spec.empty() || spec.back() == '\\' || spec.back() == '/' || spec.back() == ':' || IsDirectory(spec);
}

void AddMatches(std::string_view pattern, std::vector<Source>* sources) {
    std::string_view directory = SplitAtLastSeparator(pattern).directory;
    dos::Finder finder;
    dos::FindData found;
    for (dos::Error error = finder.First(pattern, 0, &found); error == dos::kOk; error = finder.Next(&found)) {
        sources->push_back({JoinPath(directory, found.name), found.name, found.identity});
    }
}

std::optional<dos::FileIdentity> IdentityOf(std::string_view path) {
    dos::Finder finder;
    dos::FindData found;
    if (finder.First(path, kAnyFile, &found) != dos::kOk) return std::nullopt;
    return found.identity;
}

// Appends one source to `target`; false (with the DOS error) when it cannot be read or written.
dos::Error AppendSource(const Source& source, bool text, dos::File* target, bool* writeFailed) {
    dos::File file;
    if (dos::Error error = dos::OpenFile(source.path, dos::Access::kRead, &file)) return error;
    char block[65536];
    size_t got = 0;
    while (file.Read(block, sizeof block, &got) == dos::kOk && got > 0) {
        std::string_view data(block, got);
        size_t end = text ? data.find(kEndOfText) : std::string_view::npos;
        data = data.substr(0, end);
        if (target->Write(data.data(), data.size()) != dos::kOk) {
            *writeFailed = true;
            return dos::kErrShortWrite;
        }
        if (end != std::string_view::npos) break;
    }
    return dos::kOk;
}

// Puts the position where appended data goes: the end, or in text mode the first Ctrl-Z, which
// is cut off so the joined text does not stop there.
void PositionForAppend(dos::File* file, bool text) {
    uint64_t position = 0;
    char block[65536];
    size_t got = 0;
    while (text && file->Read(block, sizeof block, &got) == dos::kOk && got > 0) {
        size_t end = std::string_view(block, got).find(kEndOfText);
        if (end != std::string_view::npos) {
            file->Seek(static_cast<int64_t>(position + end), dos::SeekFrom::kStart);
            file->Truncate();
            return;
        }
        position += got;
    }
    file->Seek(0, dos::SeekFrom::kEnd);
}

}  // namespace

void Interpreter::Copy(std::string_view args, BatchFrame* frame, OutputSink& out) {
    std::vector<std::string> parameters, switches;
    SplitSwitches(dos::GetEnvironment("COPYCMD"), &parameters, &switches);
    parameters.clear();
    SplitSwitches(GlueJoins(args), &parameters, &switches);
    bool binary = false, ascii = false, ask = frame == nullptr;
    for (const std::string& option : switches) {
        if (option == "B") binary = true;
        else if (option == "A") ascii = true;
        else if (option == "Y") ask = false;
        else if (option == "-Y") ask = true;
        else if (option != "V") return Fail("Invalid switch - /" + option);
    }
    if (parameters.empty()) return Fail("Required parameter missing");
    if (parameters.size() > 2) return Fail("Too many parameters - " + parameters[2]);

    std::vector<std::string> sourceSpecs;
    std::string_view joined = parameters[0];
    for (size_t start = 0; start <= joined.size();) {
        size_t plus = joined.find('+', start);
        if (plus == std::string_view::npos) plus = joined.size();
        if (plus > start) sourceSpecs.emplace_back(joined.substr(start, plus - start));
        start = plus + 1;
    }
    if (sourceSpecs.empty()) return Fail("Required parameter missing");
    std::string destination = parameters.size() == 2 ? parameters[1] : "";
    bool toDirectory = NamesDirectory(destination);
    bool join = sourceSpecs.size() > 1 || (HasWildcards(sourceSpecs[0]) && !toDirectory && !HasWildcards(destination));
    bool showNames = join || HasWildcards(sourceSpecs[0]);
    bool text = join ? !binary : ascii && !binary;

    std::vector<Source> sources;
    for (const std::string& spec : sourceSpecs) {
        AddMatches(!HasWildcards(spec) && IsDirectory(spec) ? JoinPath(spec, "*.*") : spec, &sources);
    }
    auto finish = [&](int copied) {
        std::string count = std::to_string(copied);
        out.WriteLine(std::string(count.size() < 9 ? 9 - count.size() : 0, ' ') + count + " file(s) copied");
    };
    if (sources.empty()) {
        Fail("File not found - " + sourceSpecs[0]);
        return finish(0);
    }

    bool overwriteAll = !ask;
    // Whether an existing `target` may be replaced.
    auto mayReplace = [&](const std::string& target) {
        if (overwriteAll || !dos::Exists(target, dos::Existence::kReadableFile)) return true;
        while (true) {
            std::optional<std::string> answer = Ask("Overwrite " + target + " (Yes/No/All)?", out);
            if (!answer) return false;
            std::string_view choice = Trim(*answer);
            char letter = choice.empty() ? ' ' : dos::AsciiUpper(choice[0]);
            if (letter == 'A') overwriteAll = true;
            if (letter == 'Y' || letter == 'A') return true;
            if (letter == 'N') return false;
        }
    };
    // Writes `parts` into `target` (appending when `append`); true when it was made whole.
    auto write = [&](const std::string& target, const std::vector<const Source*>& parts, bool append, bool keepStamp) {
        dos::File file;
        dos::Error error = append ? dos::OpenFile(target, dos::Access::kReadWrite, &file)
                                  : dos::CreateFile(target, dos::kAttrArchive, &file);
        if (error != dos::kOk) {
            Fail(error == dos::kErrAccessDenied ? "Access denied" : "File creation error - " + target);
            return false;
        }
        if (append) PositionForAppend(&file, text);
        bool writeFailed = false;
        for (const Source* part : parts) {
            if (showNames) out.WriteLine(part->path);
            if (AppendSource(*part, text, &file, &writeFailed) != dos::kOk && !writeFailed) {
                Fail("File not found - " + part->path);
            }
            if (writeFailed) break;
        }
        if (!writeFailed && text && file.Write(&kEndOfText, 1) != dos::kOk) writeFailed = true;
        if (!writeFailed && keepStamp) {
            dos::File original;
            dos::DosDateTime stamp;
            if (dos::OpenFile(parts[0]->path, dos::Access::kRead, &original) == dos::kOk &&
                original.GetTime(&stamp) == dos::kOk) {
                file.SetTime(stamp);
            }
        }
        file.Close();
        if (writeFailed) {
            Fail("Insufficient disk space");
            if (!append) dos::DeleteFile(target);
            return false;
        }
        return true;
    };

    if (join) {
        std::string target = destination.empty() ? sources[0].path
                             : toDirectory       ? JoinPath(destination, sources[0].name)
                                                 : destination;
        std::optional<dos::FileIdentity> existing = IdentityOf(target);
        bool append = existing && *existing == sources[0].identity;
        std::vector<const Source*> parts;
        for (size_t i = append ? 1 : 0; i < sources.size(); ++i) {
            if (existing && *existing == sources[i].identity) {
                Fail("Content of destination lost before copy");
                return finish(0);
            }
            parts.push_back(&sources[i]);
        }
        if (append) out.WriteLine(sources[0].path);
        bool made = (append || mayReplace(target)) && write(target, parts, append, false);
        return finish(made ? 1 : 0);
    }

    int copied = 0;
    for (const Source& source : sources) {
        std::string target = toDirectory ? JoinPath(destination, source.name) : destination;
        if (!toDirectory && HasWildcards(destination)) {
            SplitPath split = SplitAtLastSeparator(destination);
            target = JoinPath(split.directory, ApplyRenamePattern(split.name, source.name));
        }
        std::optional<dos::FileIdentity> existing = IdentityOf(target);
        if (existing && *existing == source.identity) {
            Fail("File cannot be copied onto itself");
            continue;
        }
        if (mayReplace(target) && write(target, {&source}, false, true)) ++copied;
    }
    finish(copied);
}

}  // namespace command
