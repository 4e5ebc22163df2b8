// DIR: lists the files of a directory in the columns DOS 6.22 uses, so a batch file or a program
// that reads the listing finds what it expects:
//
//    Volume in drive C has no label
//    Volume Serial Number is 1A2B-3C4D
//    Directory of C:\DOS
//
//   .            <DIR>         12-16-26   1:37p
//   COMMAND  COM        54,645 05-31-94   6:22a
//           2 file(s)         54,645 bytes
//                        123,456,789 bytes free
//
// The listing starts with an empty line; the name is padded to 8 and the extension to 3
// characters (longer host names are shown whole); sizes carry thousands separators; the count
// takes in the directories shown, the bytes only the files. "." and ".." are shown in every
// directory but the root. A name without an extension lists every extension ("DIR README" is
// "DIR README.*"), and a directory's name lists its contents. Entries come in the order of
// their host names (a host directory keeps no order of creation to show).
//
// Switches: /W (five names to a line, directories in brackets), /B (names only, no header and
// no totals), /A (hidden and system entries too; /A:HSDRA and '-' choose by attribute), /P
// (taken, with no pause: the listing goes on without waiting). Any other switch is refused.
#include <cstdio>
#include <vector>

#include "platform/command/command_text.h"
#include "platform/command/display_text.h"
#include "platform/command/interpreter.h"
#include "platform/command/path_text.h"

namespace command {
namespace {

constexpr uint8_t kAnyEntry = dos::kAttrHidden | dos::kAttrSystem | dos::kAttrDirectory;

struct AttributeChoice {
    uint8_t search = dos::kAttrDirectory;  // what the directory search returns
    uint8_t required = 0;                  // bits an entry must have
    uint8_t excluded = 0;                  // bits it must not have
    bool Accepts(uint8_t attributes) const {
        return (attributes & required) == required && (attributes & excluded) == 0;
    }
};

bool ParseAttributeSwitch(std::string_view option, AttributeChoice* choice) {
    choice->search = kAnyEntry;
    option.remove_prefix(1);
    if (!option.empty() && option.front() == ':') option.remove_prefix(1);
    bool negate = false;
    for (char letter : option) {
        if (letter == '-') {
            negate = true;
            continue;
        }
        uint8_t bit = 0;
        switch (letter) {
            case 'D': bit = dos::kAttrDirectory; break;
            case 'H': bit = dos::kAttrHidden; break;
            case 'S': bit = dos::kAttrSystem; break;
            case 'R': bit = dos::kAttrReadOnly; break;
            case 'A': bit = dos::kAttrArchive; break;
            default: return false;
        }
        (negate ? choice->excluded : choice->required) |= bit;
        negate = false;
    }
    return true;
}

std::string PadRight(std::string_view text, size_t width) {
    std::string padded(text);
    if (padded.size() < width) padded.append(width - padded.size(), ' ');
    return padded;
}

std::string PadLeft(std::string_view text, size_t width) {
    std::string padded;
    if (text.size() < width) padded.assign(width - text.size(), ' ');
    return padded.append(text);
}

bool IsDots(std::string_view name) { return name == "." || name == ".."; }

std::string ListingLine(const dos::FindData& entry) {
    NameParts parts = IsDots(entry.name) ? NameParts{entry.name, ""} : SplitNameAndExtension(entry.name);
    std::string line = PadRight(parts.name, 8) + " " + PadRight(parts.extension, 3);
    line += (entry.attributes & dos::kAttrDirectory) ? " <DIR>        " : PadLeft(WithThousands(entry.size), 14);
    return line + " " + DirectoryDate(entry.stamp) + "  " + DirectoryTime(entry.stamp);
}

std::string WideItem(const dos::FindData& entry) {
    return (entry.attributes & dos::kAttrDirectory) ? "[" + entry.name + "]" : entry.name;
}

// The directory to list and the name pattern, from DIR's parameter.
void ResolveTarget(std::string_view spec, std::string* directory, std::string* pattern) {
    if (spec.empty() || IsDirectory(spec)) {
        *directory = spec.empty() ? "." : std::string(spec);
        *pattern = "*.*";
        return;
    }
    SplitPath split = SplitAtLastSeparator(spec);
    *directory = split.directory.empty() ? "." : std::string(split.directory);
    if (directory->size() == 2 && (*directory)[1] == ':') *directory += '.';
    std::string name(split.name);
    if (name.empty()) name = "*.*";
    else if (name.front() == '.') name = "*" + name;
    else if (name.find('.') == std::string::npos) name += ".*";
    *pattern = name;
}

}  // namespace

void Interpreter::Dir(std::string_view args, OutputSink& out) {
    std::vector<std::string> parameters, switches;
    SplitSwitches(args, &parameters, &switches);
    bool wide = false, bare = false;
    AttributeChoice choice;
    for (const std::string& option : switches) {
        if (option == "W") wide = true;
        else if (option == "B") bare = true;
        else if (option == "P") continue;
        else if (option.front() == 'A' && ParseAttributeSwitch(option, &choice)) continue;
        else return Fail("Invalid switch - /" + option);
    }
    if (parameters.size() > 1) return Fail("Too many parameters - " + parameters[1]);

    std::string directory, pattern, full;
    ResolveTarget(parameters.empty() ? "" : parameters[0], &directory, &pattern);
    if (dos::Error error = dos::FullPath(directory, &full)) {
        return Fail(error == dos::kErrInvalidDrive ? "Invalid drive" : "Invalid directory");
    }

    std::vector<dos::FindData> entries;
    bool root = full.size() == 3;
    if (!root && (choice.search & dos::kAttrDirectory) && dos::MatchesWildcard(pattern, ".")) {
        dos::Finder self;
        dos::FindData own;
        if (self.First(full, kAnyEntry, &own) == dos::kOk && choice.Accepts(own.attributes)) {
            for (const char* dots : {".", ".."}) {
                own.name = dots;
                entries.push_back(own);
            }
        }
    }
    dos::Finder finder;
    dos::FindData found;
    for (dos::Error error = finder.First(JoinPath(full, pattern), choice.search, &found); error == dos::kOk;
         error = finder.Next(&found)) {
        if (choice.Accepts(found.attributes)) entries.push_back(found);
    }

    if (bare) {
        for (const dos::FindData& entry : entries) {
            if (!IsDots(entry.name)) out.WriteLine(entry.name);
        }
        if (entries.empty()) Fail("File not found");
        return;
    }
    out.WriteLine("");
    out.Write(VolumeLines(full[0]));
    out.WriteLine(" Directory of " + full);
    out.WriteLine("");
    if (entries.empty()) return Fail("File not found");

    uint64_t bytes = 0;
    std::string row;
    size_t inRow = 0;
    for (const dos::FindData& entry : entries) {
        if (!(entry.attributes & dos::kAttrDirectory)) bytes += entry.size;
        if (!wide) {
            out.WriteLine(ListingLine(entry));
            continue;
        }
        std::string item = WideItem(entry);
        row += ++inRow == 5 ? item : PadRight(item, 15) + " ";
        if (inRow == 5) {
            out.WriteLine(row);
            row.clear();
            inRow = 0;
        }
    }
    if (inRow != 0) out.WriteLine(row);
    uint64_t freeBytes = 0;
    dos::DiskFree(full[0], &freeBytes);
    out.WriteLine(PadLeft(std::to_string(entries.size()), 9) + " file(s)" + PadLeft(WithThousands(bytes), 15) +
                  " bytes");
    out.WriteLine(PadLeft(WithThousands(freeBytes), 32) + " bytes free");
}

}  // namespace command
