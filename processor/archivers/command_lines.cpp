// The archivers' command lines, piece by piece.
#include "processor/archivers/command_lines.h"

namespace archivers {
namespace {

// Builds the command lines for compressing, testing, extracting, listing and deleting with four
// archivers. Each builder starts an ArchiverCommand from a directory and a tool name, then adds
// switch text through Switches and paths through Whole, in the order they are to read. Neither
// call adds a blank of its own, so the blanks at the edges of the switch texts are what separate
// the pieces in the shown line. The first piece begins with a blank because Line joins it straight
// to the program name.
constexpr std::string_view kArj = "ARJ.EXE";
constexpr std::string_view kLha = "LHA.EXE";
constexpr std::string_view kPkzip = "PKZIP.EXE";
constexpr std::string_view kPkunzip = "PKUNZIP.EXE";

std::string Named(std::string_view archive, std::string_view extension) {
    return std::string(archive) + std::string(extension);
}

void AddSelection(ArchiverCommand& command, const Selection& selection) {
    // The lone blank only spaces the shown line and adds no argument. The "@" is joined to the
    // path before Whole, so the two stay one argument even when the path holds blanks. An empty
    // list name adds nothing at all.
    if (!selection.extractionList.empty()) command.Switches(" ").Whole("@" + selection.extractionList);
    if (!selection.exclusionList.empty()) command.Switches(" ").Whole("-x@" + selection.exclusionList);
}

std::string_view SpanningSwitch(settings::FloppyFormat format) {
    switch (format) {
        case settings::FloppyFormat::kErase: return "-&w ";
        case settings::FloppyFormat::kQuick: return "-&f ";
        case settings::FloppyFormat::kFull: return "-&u ";
        case settings::FloppyFormat::kLdQuick: return "-&fl ";
        case settings::FloppyFormat::kLdFull: return "-&ul ";
    }
    // Reached only for a value outside the listed formats, which is treated like kErase.
    return "-&w ";
}

std::string TrimBlanks(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string OptionSwitch(std::string_view value, std::string_view prefix) {
    // An empty value drops the prefix too, so no bare switch is left behind. Value "x" with prefix
    // "-e" gives "-ex ".
    if (value.empty()) return "";
    return std::string(prefix) + std::string(value) + " ";
}

std::string PkzipCompressOptions(const PkzipOptionFacts& facts) {
    std::string options = facts.zipOptions;
    if (facts.update && !facts.floppy) options += "-u ";
    if (facts.floppy) {
        options += SpanningSwitch(facts.floppyFormat);
        // The trailing blank has to go so that the "v" joins the spanning switch: "-ex -&f "
        // becomes "-ex -&fv ". Untrimmed, the "v" would be a word of its own.
        if (facts.floppyDosVerify) options = TrimBlanks(options) + "v ";
    }
    return options;
}

ArchiverCommand ArjCompress(std::string_view directory, bool testTemporary, std::string_view options,
                            std::string_view archive) {
    ArchiverCommand command(directory, kArj);
    command.Switches(" m -r -jf -js ");
    if (testTemporary) command.Switches("-jt ");
    // The options must be empty or end in a blank, or the last one runs into the archive path in
    // the shown line. With "-m1 ", archive "C:\A" and the temporary test on, the parameters read "
    // m -r -jf -js -jt -m1 C:\A.ARJ *.*". The "*.*" names no directory, so it applies to the one
    // the archiver is started in.
    return command.Switches(options).Whole(Named(archive, ".ARJ")).Switches(" *.*");
}

ArchiverCommand LhaCompress(std::string_view directory, std::string_view options, std::string_view archive) {
    ArchiverCommand command(directory, kLha);
    return command.Switches(" m /r2x1z2 ").Switches(options).Whole(Named(archive, ".LZH")).Switches(" *.*");
}

ArchiverCommand PkzipCompress(std::string_view directory, bool subdirectoryDeletion,
                              std::string_view options, std::string_view archive) {
    ArchiverCommand command(directory, kPkzip);
    command.Switches(subdirectoryDeletion ? " -m -rp " : " -m- -rp ");
    return command.Switches(options).Whole(Named(archive, ".ZIP")).Switches(" *.*");
}

ArchiverCommand ArjTest(std::string_view directory, std::string_view archive) {
    // Switches and Whole return a reference to the temporary, which is copied into the result
    // before the temporary is destroyed.
    return ArchiverCommand(directory, kArj).Switches(" t ").Whole(Named(archive, ".ARJ"));
}

ArchiverCommand LhaTest(std::string_view directory, std::string_view archive) {
    return ArchiverCommand(directory, kLha).Switches(" t ").Whole(Named(archive, ".LZH"));
}

ArchiverCommand PkunzipTest(std::string_view directory, std::string_view archive) {
    return ArchiverCommand(directory, kPkunzip).Switches(" -t ").Whole(Named(archive, ".ZIP"));
}

ArchiverCommand ArjExtract(std::string_view directory, std::string_view archive) {
    return ArchiverCommand(directory, kArj).Switches(" x -r -jf -jyC ").Whole(Named(archive, ".ARJ"));
}

ArchiverCommand LhaExtract(std::string_view directory, std::string_view archive) {
    return ArchiverCommand(directory, kLha).Switches(" x ").Whole(Named(archive, ".LZH"));
}

ArchiverCommand PkunzipExtract(std::string_view directory, bool sorted, std::string_view archive,
                               const Selection& selection) {
    ArchiverCommand command(directory, kPkunzip);
    command.Switches(" -d ");
    if (sorted) command.Switches("-en ");
    command.Whole(Named(archive, ".ZIP"));
    // The selection follows the archive name. Sorted, with archive "C:\A" and extraction list
    // "C:\E", the parameters read " -d -en C:\A.ZIP @C:\E".
    AddSelection(command, selection);
    return command;
}

ArchiverCommand ArjListing(std::string_view directory, std::string_view archive) {
    return ArchiverCommand(directory, kArj).Switches(" l ").Whole(Named(archive, ".ARJ"));
}

ArchiverCommand LhaListing(std::string_view directory, std::string_view archive) {
    return ArchiverCommand(directory, kLha).Switches(" l ").Whole(Named(archive, ".LZH"));
}

ArchiverCommand PkunzipListing(std::string_view directory, std::string_view archive,
                               const Selection& selection) {
    ArchiverCommand command(directory, kPkunzip);
    command.Switches(" -vb ").Whole(Named(archive, ".ZIP"));
    // Added as in PkunzipExtract, so the same Selection makes the listing cover the files that
    // extraction would take.
    AddSelection(command, selection);
    return command;
}

ArchiverCommand PkunzipNameList(std::string_view directory, std::string_view archive,
                                std::string_view listFile, const Selection& selection) {
    ArchiverCommand command(directory, kPkunzip);
    // With "-@" the tool writes the names to the list file, unlike the plain "@" of AddSelection,
    // which makes it read one.
    command.Switches(" ").Whole(Named(archive, ".ZIP")).Switches(" ").Whole("-@" + std::string(listFile));
    AddSelection(command, selection);
    return command;
}

ArchiverCommand PkzipNameList(std::string_view directory, std::string_view archive, std::string_view listFile) {
    ArchiverCommand command(directory, kPkzip);
    command.Switches(" ").Whole(Named(archive, ".ZIP")).Switches(" ").Whole("-@" + std::string(listFile));
    return command.Switches(" -rp *.*");
}

ArchiverCommand PkzipDelete(std::string_view directory, std::string_view archive, std::string_view listFile) {
    ArchiverCommand command(directory, kPkzip);
    // Here "-d" deletes the entries named in the list file, whereas the "-d" given to PKUNZIP in
    // PkunzipExtract restores directories. The two must not be confused when switches are moved
    // between builders.
    return command.Switches(" ").Whole(Named(archive, ".ZIP")).Switches(" -d ").Whole("@" + std::string(listFile));
}

}  // namespace archivers
