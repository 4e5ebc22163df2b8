// The teletype that writes a child's output into the screen: control codes, wrapping,
// scrolling inside the text window, cursor sequences and UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "processor/textui/console.h"
#include "processor/textui/textui.h"
#include "tests/unit/textui/queue_backend.h"
#include "tests/unit/textui/screen_text.h"

namespace {

using textui::Screen;
using textui_test::QueueBackend;
using textui_test::TextAt;

// The windowed child screen: the text window is columns 3 to 76, rows 8 to 22.
std::string WindowRow(int row) { return TextAt(Screen(), 3, row, 74); }

// `text` must be no longer than 74 characters: a longer one would make the unsigned subtraction
// wrap to a huge count.
std::string Padded(const std::string& text) { return text + std::string(74 - text.size(), ' '); }

// Columns count from the window's left edge, not the screen's: a tab after "a" goes to offset 8,
// and ESC[2;5H puts the Z at screen column 7, row 9. Bytes that do not form UTF-8 are kept one by
// one, so 0xC3 before "x" neither disappears nor swallows the "x".
TEST(Teletype, WritesIntoTheWindow) {
    struct Case {
        const char* name;
        // Each element is one WriteText call, so a sequence or character cut between two elements
        // needs the teletype to remember the first part.
        std::vector<std::string> writes;
        std::vector<std::string> rows;  // rows 8, 9, ... of the window
    } cases[] = {
        {"CR LF", {"abc\r\nde"}, {"abc", "de"}},
        {"LF alone starts a new line", {"abc\nde"}, {"abc", "de"}},
        {"CR returns to the first column", {"abcdef\rXY"}, {"XYcdef"}},
        {"BS moves left", {"ab\bX"}, {"aX"}},
        {"BS stops at the left edge", {"\b\bQ"}, {"Q"}},
        {"TAB to the next multiple of 8", {"a\tb\tc"}, {"a       b       c"}},
        {"other control codes are ignored", {"a\x07\x01\x0c" "b"}, {"ab"}},
        {"wraps at the right edge", {std::string(74, 'w') + "x"}, {std::string(74, 'w'), "x"}},
        {"cursor position, relative to the window", {"\x1b[2;5HZ"}, {"", "    Z"}},
        {"cursor moves", {"abc\x1b[2D" "X\x1b[B" "Y"}, {"aXc", "  Y"}},
        {"erase to the end of the line", {"abcdef\r\x1b[2C\x1b[K"}, {"ab"}},
        {"clear the window and home", {"abc\r\ndef\x1b[2JZ"}, {"Z", ""}},
        {"colours and private modes are ignored", {"\x1b[1;31ma\x1b[?25lb\x1b[0m"}, {"ab"}},
        {"string sequences are skipped whole", {"a\x1b]0;title\x07" "b\x1bP1$r\x1b\\c"}, {"abc"}},
        {"character set choices are skipped", {"a\x1b(Bb\x1b)0c\x1b=d"}, {"abcd"}},
        {"save and restore the cursor", {"ab\x1b[s\r\ncd\x1b[u" "E"}, {"abE", "cd"}},
        {"a sequence split between writes", {"a\x1b[", "3", "Cb"}, {"a   b"}},
        {"UTF-8 as code page 437", {"caf\xC3\xA9 \xE2\x94\x80"}, {"caf\x82 \xC4"}},
        {"UTF-8 split between writes", {"\xC3", "\xA9"}, {"\x82"}},
        {"bytes that are not UTF-8 stay code page 437", {"\x82\xC3x"}, {"\x82\xC3x"}},
        {"a character outside code page 437", {"\xE2\x82\xAC"}, {"?"}},
    };
    for (const Case& c : cases) {
        QueueBackend backend;
        textui::PrepareWindowedChildScreen("Busy.");
        for (const std::string& write : c.writes) textui::WriteText(write);
        // Rows that are not listed are not compared; an empty string in the list demands a blank
        // row.
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(WindowRow(8 + static_cast<int>(i)), Padded(c.rows[i])) << c.name << ", row " << 8 + i;
        }
        // Colour sequences in the text must leave the window's own attribute in place.
        EXPECT_EQ(Screen().At(3, 8).attribute, 0x70) << c.name;
    }
}

TEST(Teletype, ScrollsInsideTheWindowOnly) {
    QueueBackend backend;
    textui::PrepareWindowedChildScreen("Busy.");
    auto sink = textui::ChildOutputSink();
    for (int line = 1; line <= 16; ++line) {
        std::string text = "line " + std::to_string(line) + "\r\n";
        sink(text.data(), text.size());
    }
    EXPECT_EQ(WindowRow(8), Padded("line 3"));
    EXPECT_EQ(WindowRow(21), Padded("line 16"));
    EXPECT_EQ(WindowRow(22), Padded(""));
    EXPECT_EQ(Screen().At(2, 8).character, 179) << "the frame stays";
    EXPECT_EQ(Screen().At(1, 8).character, 176) << "the background stays";
    EXPECT_EQ(Screen().At(3, 22).attribute, 0x70) << "the new row in the window's attribute";
}

TEST(Teletype, WholeScreenFromRow7) {
    QueueBackend backend;
    textui::PrepareChildScreen("Listing.");
    textui::WriteText("first\r\n");
    EXPECT_EQ(TextAt(Screen(), 1, 7, 6), "first ");
    EXPECT_EQ(Screen().At(1, 7).attribute, 0x07);
    // "first" is on row 7 and these 18 lines fill rows 8 to 25. The last line feed scrolls once,
    // which moves "first" up to row 6 and leaves the cursor on row 25.
    for (int line = 0; line < 18; ++line) textui::WriteText("more\r\n");
    EXPECT_EQ(TextAt(Screen(), 1, 6, 6), "first ") << "the whole screen scrolls";
    EXPECT_EQ(textui::Crt().cursorRow, 25);
    EXPECT_EQ(textui::ReadScreenRow(6), "first" + std::string(75, ' '));
    EXPECT_EQ(textui::ReadScreenRow(24), "more" + std::string(76, ' '));
    // Rows run from 1 to 25; a row outside them gives an empty string, not 80 blanks.
    EXPECT_EQ(textui::ReadScreenRow(0), "");
    EXPECT_EQ(textui::ReadScreenRow(26), "");
}

}  // namespace
