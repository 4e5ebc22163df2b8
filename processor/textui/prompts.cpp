// The three questions of the compress and decompress sequences, each shown over the title
// screen; they only ask; the caller acts on the answer.
#include <string>

#include "processor/textui/textui.h"

namespace textui {
namespace {

// Each question sets the program's path and an archive name or drive into fixed wording and passes
// it to AskYes, which turns the box's result into a bool. Carriage returns divide the paragraphs,
// and two in a row leave an empty line. A box holds ten lines, and a paragraph starting after them
// makes ShowMessageBox end the run, so longer wording must leave room for long paths.
constexpr char kFloppyTitle[] = " Insert Floppy Diskette ";

// The backslash before the name is always added, but nothing goes between drive and directory:
// "C:", "\APPS" and "RUN.EXE" give "C:\APPS\RUN.EXE".
std::string ProgramPath(const PromptFacts& facts) {
    return facts.programDrive + facts.programDirectory + "\\" + facts.programName;
}

const char* ArchiveExtension(ArchiveKind kind) {
    switch (kind) {
        case ArchiveKind::kArj: return ".ARJ ";
        case ArchiveKind::kIntZip:
        case ArchiveKind::kZip: return ".ZIP ";
        case ArchiveKind::kLha: return ".LZH ";
        case ArchiveKind::kNone: break;
    }
    return "";
}

// Asks the Yes/No question over the title screen and restores the screen; true for Yes.
bool AskYes(const char* title, const std::string& text) {
    // Must come before the box, which saves the screen it covers and puts it back when it closes.
    ShowTitleScreen();
    // Only Yes gives true; closing the box counts as a refusal, just like No, which matters where
    // the question warns that a diskette will be erased.
    bool yes = ShowMessageBox(title, text, Alignment::kLeft, kButtonsYesNo) == kResultYes;
    RestoreScreen();
    return yes;
}

}  // namespace

bool QueryForCompression(const PromptFacts& facts) {
    std::string text = "All files for the program " + ProgramPath(facts) + " will be compressed to the file " +
                       facts.archivePath;
    // The extension brings the blank that separates it from the next words: "D:\PK\RUN" with kLha
    // reads "D:\PK\RUN.LZH if you answer".
    text += ArchiveExtension(facts.compressionType);
    text += "if you answer Y (Yes) to the question below.  If you answer N (No), Varno Professional will not "
            "compress this program.\r\rDo you wish to continue?";
    return AskYes(" Query For Compression ", text);
}

bool AskFirstDiskette(const PromptFacts& facts) {
    std::string text = "Insert the first diskette in the archive set that will be used to store the program " +
                       ProgramPath(facts) + ".\r\rPlace this diskette in drive " + facts.compressedFileDrive +
                       ".  The inserted diskette will be erased, and all existing data on the floppy disk will "
                       "be lost.\r\rDo you wish to continue?";
    return AskYes(kFloppyTitle, text);
}

bool AskLastDiskette(const PromptFacts& facts) {
    std::string text = "Insert the last diskette in the archive set for the program " + ProgramPath(facts) +
                       " in drive " + facts.compressedFileDrive +
                       ".\r\rIf this is the first time you are executing this program using floppy compression, "
                       "or if the program was left uncompressed the last time it was used, insert a BLANK, "
                       "FORMATTED floppy diskette in the drive.\r\rDo you wish to continue?";
    return AskYes(kFloppyTitle, text);
}

}  // namespace textui
