// The questions of the compress and decompress sequences: their texts and their answers.
#include <gtest/gtest.h>

#include <string>

#include "processor/textui/textui.h"
#include "tests/unit/textui/queue_backend.h"
#include "tests/unit/textui/screen_text.h"

namespace {

using textui::Key;
using textui::KeyKind;
using textui_test::QueueBackend;

// Puts each question to a queued key and checks both the answer and the wording on the screen.
// Ask() runs one prompt with its own backend and, on request, hands the first screen to
// SeenText(), which flattens it into running text. The expected sentences can therefore be written
// whole, without regard to where the box wraps them. Facts() supplies the same program and archive
// each time, and a test changes only the field it is about.
textui::PromptFacts Facts() {
    textui::PromptFacts facts;
    // The prompts join drive, directory and name with a backslash before the name, giving
    // C:\WP\WP.EXE.
    facts.programDrive = "C:";
    facts.programDirectory = "\\WP";
    facts.programName = "WP.EXE";
    facts.compressedFileDrive = "C:";
    // Has no extension: the prompt adds the one that belongs to the archive kind, so kZip shows
    // C:\ARC\WP.ZIP.
    facts.archivePath = "C:\\ARC\\WP";
    facts.compressionType = textui::ArchiveKind::kZip;
    return facts;
}

// The text of the first box a key was awaited on: its rows trimmed and joined by one blank,
// runs of blanks made one (so a sentence reads whole wherever it was wrapped).
std::string SeenText(const QueueBackend& backend) {
    std::string text;
    // front() needs at least one element, and a prompt that never waited for a key leaves none.
    if (backend.seen.empty()) return text;
    const textui::ScreenModel& screen = backend.seen.front();
    for (int row = 1; row <= textui::kScreenRows; ++row) {
        std::string line = textui_test::RowText(screen, row);
        size_t left = line.find('\xB3');  // the frame's vertical edges
        size_t right = line.rfind('\xB3');
        // Keeps what lies between the two frame edges. In a row without an edge both searches
        // return npos, so the row stays whole; that is how the box title and the title screen
        // remain searchable.
        if (left != right) line = line.substr(left + 1, right - left - 1);
        text += line + " ";
    }
    std::string collapsed;
    for (char c : text) {
        // Skips a blank that follows a blank, including across the joint of two rows, so padding
        // at the end of one row and the start of the next shrinks to one.
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed += c;
    }
    return collapsed;
}

// Runs a prompt answering with `key`; its answer.
bool Ask(bool (*prompt)(const textui::PromptFacts&), const textui::PromptFacts& facts, Key key,
         std::string* seen = nullptr) {
    QueueBackend backend;
    // Only one key is queued; if the prompt asked for another, it would get Esc.
    backend.Add(key);
    bool yes = prompt(facts);
    if (seen) *seen = SeenText(backend);
    EXPECT_EQ(textui::Crt().window, textui::kFullScreen) << "the screen is restored";
    return yes;
}

TEST(Prompts, OnlyYesAnswersYes) {
    // The three prompts share one signature, so the same four keys can be tried on each. Enter
    // means yes because Yes is the default button.
    for (auto prompt : {textui::QueryForCompression, textui::AskFirstDiskette, textui::AskLastDiskette}) {
        EXPECT_TRUE(Ask(prompt, Facts(), Key{KeyKind::kCharacter, 'y'}));
        EXPECT_TRUE(Ask(prompt, Facts(), Key{KeyKind::kEnter}));
        EXPECT_FALSE(Ask(prompt, Facts(), Key{KeyKind::kCharacter, 'n'}));
        EXPECT_FALSE(Ask(prompt, Facts(), Key{KeyKind::kEsc})) << "Esc counts as No";
    }
}

TEST(Prompts, Texts) {
    std::string seen;
    textui::PromptFacts facts = Facts();
    struct Case {
        textui::ArchiveKind kind;
        // The words after the extension are part of the search, so a longer or doubled extension
        // would not match.
        const char* piece;
    } kinds[] = {
        {textui::ArchiveKind::kArj, "C:\\ARC\\WP.ARJ if you"},
        {textui::ArchiveKind::kIntZip, "C:\\ARC\\WP.ZIP if you"},
        {textui::ArchiveKind::kZip, "C:\\ARC\\WP.ZIP if you"},
        {textui::ArchiveKind::kLha, "C:\\ARC\\WP.LZH if you"},
    };
    for (const Case& c : kinds) {
        // The two zip kinds must show the same extension. The last kind stays set for the diskette
        // questions below, whose expected texts name no archive.
        facts.compressionType = c.kind;
        Ask(textui::QueryForCompression, facts, Key{KeyKind::kEnter}, &seen);
        EXPECT_NE(seen.find(" Query For Compression "), std::string::npos);
        EXPECT_NE(seen.find(std::string("All files for the program C:\\WP\\WP.EXE will be compressed to the file ") +
                            c.piece + " answer Y (Yes) to the question below. If you answer N (No), Varno "
                            "Professional will not compress this program. Do you wish to continue?"),
                  std::string::npos)
            << seen;
        EXPECT_NE(seen.find("Varno Professional For Windows v2.02"), std::string::npos) << "over the title screen";
    }
    // Only the archive's drive changes. The expected texts name A: for the diskette and still C:
    // for the program, so mixing up the two drives would be noticed.
    facts.compressedFileDrive = "A:";
    Ask(textui::AskFirstDiskette, facts, Key{KeyKind::kEnter}, &seen);
    EXPECT_NE(seen.find(" Insert Floppy Diskette "), std::string::npos);
    EXPECT_NE(seen.find("Insert the first diskette in the archive set that will be used to store the program "
                        "C:\\WP\\WP.EXE. Place this diskette in drive A:. The inserted diskette will be erased, "
                        "and all existing data on the floppy disk will be lost. Do you wish to continue?"),
              std::string::npos)
        << seen;
    Ask(textui::AskLastDiskette, facts, Key{KeyKind::kEnter}, &seen);
    EXPECT_NE(seen.find("Insert the last diskette in the archive set for the program C:\\WP\\WP.EXE in drive "
                        "A:. If this is the first time you are executing this program using floppy compression, or "
                        "if the program was left uncompressed the last time it was used, insert a BLANK, FORMATTED "
                        "floppy diskette in the drive. Do you wish to continue?"),
              std::string::npos)
        << seen;
}

}  // namespace
