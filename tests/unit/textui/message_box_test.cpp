// Message boxes: how texts wrap into lines, the box's geometry, frame and buttons read from the
// cell screen, and the answers keys and clicks give.
#include <gtest/gtest.h>

#include <string>

#include "processor/textui/message_layout.h"
#include "processor/textui/run_ended.h"
#include "processor/textui/textui.h"
#include "processor/textui/window_kit.h"
#include "tests/unit/textui/queue_backend.h"
#include "tests/unit/textui/screen_text.h"

namespace {

using textui::Key;
using textui::KeyKind;
using textui_test::ColumnOf;
using textui_test::QueueBackend;
using textui_test::TextAt;

// Checks the wrapping of texts by itself, then whole boxes drawn on the in-memory screen. A
// QueueBackend hands out prepared keys and copies the screen at each wait for a key; it registers
// itself when constructed, so it has to exist before a box is shown. Show() bundles that into one
// call and returns the first screen with the answer. Expected positions are worked out for a
// screen of 80 columns and 25 rows, both counted from 1.
std::vector<std::string> Wrap(const std::string& text, bool* tooMany = nullptr) {
    textui::MessageLines lines;
    textui::WrapMessage(text, &lines);
    if (tooMany) *tooMany = lines.tooMany;
    std::vector<std::string> out;
    // Each line becomes a string of its own, so the result does not depend on the local
    // MessageLines.
    for (int i = 0; i < lines.count; ++i) out.emplace_back(lines.Line(i));
    return out;
}

// The separator also follows the last paragraph. Paragraphs(10) therefore ends in a carriage
// return, which by itself opens no eleventh line.
std::string Paragraphs(int count, const std::string& separator = "\r") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + separator;
    return text;
}

// The limit is 63 characters a line. 50 + 1 + 13 makes 64, so the text breaks at the blank, which
// is dropped; 70 letters without a blank are cut into 63 and 7. The text with the zero character
// needs its explicit length of 12, or the string would end at the zero before the wrapping saw it.
TEST(WrapMessage, BreaksTextIntoLines) {
    const std::string a50(50, 'a');
    const std::string x63(63, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"63 characters stay one line", x63, {x63}},
        {"64 characters wrap at the last blank", a50 + " " + std::string(13, 'b'), {a50, std::string(13, 'b')}},
        {"a word longer than a line is cut at 63", std::string(70, 'w'), {std::string(63, 'w'), "wwwwwww"}},
        {"two carriage returns leave an empty line", "first\r\rsecond", {"first", "", "second"}},
        {"one trailing carriage return adds nothing", "only\r", {"only"}},
        {"an empty text is one empty line", "", {""}},
        {"line feeds are ignored", "ab\ncd\r\nef", {"abcd", "ef"}},
        {"blanks and control codes are trimmed", "  \tpadded \x01 ", {"padded"}},
        {"a zero character ends the text", std::string("seen\0\rhidden", 12), {"seen"}},
        {"blank at column 63 ends the line", std::string(62, 'c') + " next", {std::string(62, 'c'), "next"}},
    };
    for (const Case& c : cases) {
        // Starts as true so that the check below fails if the flag is not written.
        bool tooMany = true;
        EXPECT_EQ(Wrap(c.text, &tooMany), c.lines) << c.name;
        EXPECT_FALSE(tooMany) << c.name;
    }
}

TEST(WrapMessage, TenLinesAtMost) {
    bool tooMany = false;
    EXPECT_EQ(Wrap(Paragraphs(10, "\r"), &tooMany).size(), 10u);
    EXPECT_FALSE(tooMany) << "ten lines ending in a carriage return";

    // One more carriage return after the closing one makes an empty eleventh paragraph, and that
    // already counts as too many.
    Wrap(Paragraphs(10, "\r") + "\r", &tooMany);
    EXPECT_TRUE(tooMany) << "an eleventh, empty paragraph";
    Wrap(Paragraphs(10, "\r") + "eleven", &tooMany);
    EXPECT_TRUE(tooMany) << "an eleventh paragraph";

    // Nine paragraphs leave a single line free, while 300 letters would need five. Only the first
    // 63 are kept and the flag stays false: it reports surplus paragraphs, not a cut one.
    std::string longLast = Paragraphs(9) + std::string(300, 'z');
    std::vector<std::string> lines = Wrap(longLast, &tooMany);
    EXPECT_FALSE(tooMany) << "a long last paragraph is cut without a message";
    // Must stop the test if it fails, because lines[9] is read next.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[9], std::string(63, 'z'));
}

TEST(WrapMessage, ReadsAtMost1536Characters) {
    // The carriage returns after the limit would make extra paragraphs if they were read.
    bool tooMany = true;
    // 1536 letters would fill 25 lines, so the single paragraph is cut at ten.
    std::vector<std::string> lines = Wrap(std::string(1536, 'q') + "\r\r\r\r\r\r\r\r\r\r\r", &tooMany);
    EXPECT_FALSE(tooMany);
    EXPECT_EQ(lines.size(), 10u);
}

// ---- The box on the screen ----------------------------------------------------------------

struct Shown {
    textui::ScreenModel screen;  // while the box waited for its first key
    // 1, 2 and 3 are the buttons from left to right. Esc and the close box give 3 as well, even in
    // a box with fewer buttons.
    int result;
};

// Shows one box and feeds it the given keys. If they run out, the backend answers Esc, so a box
// cannot wait forever. The default Enter presses the first button.
Shown Show(const std::string& title, const std::string& text, textui::Alignment alignment,
           textui::ButtonSet buttons, std::vector<Key> keys = {Key{KeyKind::kEnter}}) {
    QueueBackend backend;
    for (const Key& key : keys) backend.Add(key);
    int result = textui::ShowMessageBox(title, text, alignment, buttons);
    // at(0) throws if the box never waited for a key. The screen is copied out because the backend
    // ends with this function.
    return Shown{backend.seen.at(0), result};
}

// The frame's corners: where a box of this size must stand.
struct Frame {
    int left, top, right, bottom;  // frame columns and rows
};

// Scans row by row for the first top left corner, then walks right and down from it to the
// neighbouring corners. The walks end only at those glyphs, so a corner that is found must belong
// to a complete frame. Without a corner the result is all zeros.
Frame FindFrame(const textui::ScreenModel& screen) {
    for (int row = 1; row <= textui::kScreenRows; ++row) {
        for (int column = 1; column <= textui::kScreenColumns; ++column) {
            if (screen.At(column, row).character != textui::kGlyphTopLeft) continue;
            Frame frame{column, row, column, row};
            while (screen.At(frame.right, row).character != textui::kGlyphTopRight) ++frame.right;
            while (screen.At(column, frame.bottom).character != textui::kGlyphBottomLeft) ++frame.bottom;
            return frame;
        }
    }
    return Frame{0, 0, 0, 0};
}

// The formulas below give the inner box, and the frame lies one cell outside it. For "Hi" the
// width is 38, so the inner box starts at column (80-38)/2+1 = 22 and row (25-1)/2+2 = 14 and is 5
// rows high. That puts the frame at columns 21 to 60 and rows 13 to 19.
TEST(MessageBox, GeometryFollowsTextAndTitle) {
    struct Case {
        const char* name;
        std::string title;
        std::string text;
        Frame frame;  // inner width w, n lines: left (80-w)/2+1, top (25-n)/2+2, n+4 rows high
    } cases[] = {
        {"never narrower than 38", " Error! ", "Hi", {21, 13, 60, 19}},
        {"at least the title + 8", std::string(40, 'T'), "Hi", {16, 13, 65, 19}},
        {"the longest line + 4", " T ", std::string(50, 'L'), {13, 13, 68, 19}},
        {"three lines", " T ", "a\rb\rc", {21, 12, 60, 20}},
        {"ten lines", " T ", Paragraphs(10), {21, 8, 60, 23}},
    };
    for (const Case& c : cases) {
        Shown shown = Show(c.title, c.text, textui::Alignment::kLeft, textui::kButtonsOk);
        Frame frame = FindFrame(shown.screen);
        EXPECT_EQ(frame.left, c.frame.left) << c.name;
        EXPECT_EQ(frame.top, c.frame.top) << c.name;
        EXPECT_EQ(frame.right, c.frame.right) << c.name;
        EXPECT_EQ(frame.bottom, c.frame.bottom) << c.name;
        int titleColumn = ColumnOf(shown.screen, frame.top, c.title);
        int inner = frame.right - frame.left - 1;
        // The title is centred between the corners: " Error! " has 8 characters, so it starts at
        // 21 + 1 + (38-8)/2 = 37.
        EXPECT_EQ(titleColumn, frame.left + 1 + (inner - static_cast<int>(c.title.size())) / 2) << c.name;
    }
}

TEST(MessageBox, FrameLooksRaisedWithCloseBoxAndShadow) {
    Shown shown = Show(" Error! ", "Hello", textui::Alignment::kLeft, textui::kButtonsOk);
    const textui::ScreenModel& s = shown.screen;
    // Frame 21..60 x 13..19: top and left edges light, bottom and right edges dark.
    struct CellCase {
        int column, row;
        uint8_t character, attribute;
    } cells[] = {
        {21, 13, 218, 0x7F}, {30, 13, 196, 0x7F}, {60, 13, 191, 0x70}, {21, 15, 179, 0x7F},
        {60, 15, 179, 0x70}, {21, 19, 192, 0x7F}, {30, 19, 196, 0x70}, {60, 19, 217, 0x70},
        {23, 13, '[', 0x7F}, {24, 13, 254, 0x7C}, {25, 13, ']', 0x7F},
    };
    // Two corners show which edge wins where light meets dark: the top right one is dark like the
    // right edge, the bottom left one light like the left edge.
    for (const CellCase& c : cells) {
        EXPECT_EQ(s.At(c.column, c.row).character, c.character) << c.column << "," << c.row;
        EXPECT_EQ(s.At(c.column, c.row).attribute, c.attribute) << c.column << "," << c.row;
    }
    // The shadow darkens, two columns right and one row below, and keeps the characters.
    for (auto [column, row] : {std::pair{61, 14}, std::pair{62, 20}, std::pair{23, 20}}) {
        // These cells are one to the right of the frame, the outer corner of the shadow, and its
        // first cell in the row below.
        EXPECT_EQ(s.At(column, row).attribute, 0x08) << column << "," << row;
        EXPECT_EQ(s.At(column, row).character, ' ');
    }
    EXPECT_EQ(s.At(22, 20).attribute, 0x07) << "the shadow starts two columns in";
}

TEST(MessageBox, LinesAndButtonsStandInTheirRowsAndColumns) {
    // Inner box: columns 22..59 (width 38); one line is centred even with alignment L.
    Shown one = Show(" T ", "Hello", textui::Alignment::kLeft, textui::kButtonsOk);
    // (38-5)/2 rounds down to 16, so the text starts at column 38.
    EXPECT_EQ(ColumnOf(one.screen, 15, "Hello"), 22 + (38 - 5) / 2);
    // The single button starts at 22 + 14 = 36. Row 17 is the fourth inner row of a one-line box,
    // whose inner box begins at row 14.
    EXPECT_EQ(TextAt(one.screen, 22 + (38 - 9) / 2, 17, 8), "   Ok   ");

    // With two lines the inner box begins one row higher, at 13. The text moves up to row 14, but
    // the buttons, now on the fifth inner row, are still on row 17.
    Shown left = Show(" T ", "one\rtwo", textui::Alignment::kLeft, textui::kButtonsYesNo);
    EXPECT_EQ(ColumnOf(left.screen, 14, "one"), 24) << "line 1 on inner row 2, column 3";
    EXPECT_EQ(ColumnOf(left.screen, 15, "two"), 24);
    // Two buttons take 8 + 4 + 8 = 20 columns and start at column 31; three take 32 and start at
    // 25.
    int x = 22 + (38 - 20) / 2;
    EXPECT_EQ(TextAt(left.screen, x, 17, 20), "  Yes   " "    " "   No   ") << "buttons on inner row n + 3, 8 wide, 12 apart";

    Shown centred = Show(" T ", "one\rthree", textui::Alignment::kCentre, textui::kButtonsYesNoCancel);
    // Each line is centred by its own length, not as a block: "one" starts at column 39 and
    // "three" at 38.
    EXPECT_EQ(ColumnOf(centred.screen, 14, "one"), 22 + (38 - 3) / 2);
    EXPECT_EQ(ColumnOf(centred.screen, 15, "three"), 22 + (38 - 5) / 2);
    x = 22 + (38 - 32) / 2;
    EXPECT_EQ(TextAt(centred.screen, x, 17, 32), "  Yes   " "    " "   No   " "    " " Cancel ");
    // The default button has the focus colours, its hot key highlighted.
    EXPECT_EQ(centred.screen.At(x + 2, 17).attribute, 0x1E);
    EXPECT_EQ(centred.screen.At(x + 3, 17).attribute, 0x1F);
    // The second button begins 12 columns after the first and its N follows three blanks, hence
    // 15.
    EXPECT_EQ(centred.screen.At(x + 15, 17).attribute, 0x34) << "N of No";
}

// For the click on No, the pair of buttons starts at 22 + 9 = 31, No starts 12 further at 43, and
// 3 more reach its N at 46. Where an ignored key or click comes first, the Enter after it must
// give 1; had the box closed or run out of keys, the result would differ. The hot key of Ok is its
// k.
TEST(MessageBox, KeysAndClicksGiveResults) {
    // One-line box of width 38: close box at column 24 of row 13; buttons on row 17 from 22 + x - 1.
    const Key enter{KeyKind::kEnter};
    struct Case {
        const char* name;
        textui::ButtonSet buttons;
        std::vector<Key> keys;
        int result;
    } cases[] = {
        {"Enter takes the default Yes", textui::kButtonsYesNo, {enter}, 1},
        {"Enter takes Ok", textui::kButtonsOk, {enter}, 1},
        {"Esc", textui::kButtonsYesNo, {Key{KeyKind::kEsc}}, 3},
        {"close box", textui::kButtonsYesNo, {Key{KeyKind::kClick, 0, 24, 13}}, 3},
        {"close box of an Ok box", textui::kButtonsOk, {Key{KeyKind::kClick, 0, 24, 13}}, 3},
        {"hot key n", textui::kButtonsYesNo, {Key{KeyKind::kCharacter, 'n'}}, 2},
        {"hot key N", textui::kButtonsYesNo, {Key{KeyKind::kCharacter, 'N'}}, 2},
        {"hot key y", textui::kButtonsYesNoCancel, {Key{KeyKind::kCharacter, 'y'}}, 1},
        {"hot key k", textui::kButtonsOk, {Key{KeyKind::kCharacter, 'k'}}, 1},
        {"Alt+C", textui::kButtonsYesNoCancel, {Key{KeyKind::kAlt, 'C'}}, 3},
        {"Tab then Enter", textui::kButtonsYesNo, {Key{KeyKind::kTab}, enter}, 2},
        {"Tab wraps around", textui::kButtonsYesNo, {Key{KeyKind::kTab}, Key{KeyKind::kTab}, enter}, 1},
        {"Left from Yes goes to Cancel", textui::kButtonsYesNoCancel, {Key{KeyKind::kLeft}, enter}, 3},
        {"Space presses the focused button", textui::kButtonsYesNo, {Key{KeyKind::kCharacter, ' '}}, 1},
        {"other keys are ignored", textui::kButtonsYesNo, {Key{KeyKind::kCharacter, 'x'}, Key{KeyKind::kAlt, 'q'}, enter}, 1},
        {"click on No", textui::kButtonsYesNo, {Key{KeyKind::kClick, 0, 22 + 9 + 12 + 3, 17}}, 2},
        {"click beside the buttons is ignored", textui::kButtonsYesNo, {Key{KeyKind::kClick, 0, 5, 5}, enter}, 1},
        {"no keys left: Esc", textui::kButtonsYesNo, {}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(" T ", "Hello", textui::Alignment::kLeft, c.buttons, c.keys).result, c.result) << c.name;
    }
}

TEST(MessageBox, DiscardsOneWaitingKeystroke) {
    QueueBackend backend;
    // This key counts as already waiting when the box opens. If it were not discarded it would
    // answer No, with result 2. Keys queued with Add() do not count as waiting, which is why the
    // discard leaves the Enter in place.
    backend.TypeAhead(Key{KeyKind::kCharacter, 'n'});
    backend.Add(Key{KeyKind::kEnter});
    EXPECT_EQ(textui::ShowMessageBox(" T ", "Sure?", textui::Alignment::kLeft, textui::kButtonsYesNo), 1);
}

TEST(MessageBox, PutsTheScreenBack) {
    QueueBackend backend;
    textui::ShowTitleScreen();
    // A copy by value, since the box draws on the same screen afterwards.
    textui::ScreenModel before = textui::Screen();
    backend.Add(Key{KeyKind::kEsc});
    textui::ShowMessageBox(" T ", "Gone soon", textui::Alignment::kLeft, textui::kButtonsYesNo);
    for (int row = 1; row <= textui::kScreenRows; ++row) {
        EXPECT_EQ(textui_test::RowText(textui::Screen(), row), textui_test::RowText(before, row)) << row;
        for (int column = 1; column <= textui::kScreenColumns; ++column) {
            // The shadow changes attributes but keeps characters, so comparing the text alone
            // would miss a leftover. The assertion ends the test at the first wrong cell instead
            // of reporting up to 2000.
            ASSERT_EQ(textui::Screen().At(column, row).attribute, before.At(column, row).attribute);
        }
    }
}

TEST(ErrorBox, ClosesOnOkEscOrCloseBox) {
    for (Key key : {Key{KeyKind::kEnter}, Key{KeyKind::kEsc}, Key{KeyKind::kCharacter, 'k'},
                    Key{KeyKind::kClick, 0, 24, 13}}) {
        // A new backend for each key, so that neither the unread x nor the recorded screens carry
        // over.
        QueueBackend backend;
        backend.Add(key);
        backend.Add(Key{KeyKind::kCharacter, 'x'});  // must stay unread
        textui::ShowErrorBox(" Error! ", "Broken.");
        // One recorded screen means one key read, so the x was left in the queue.
        ASSERT_EQ(backend.seen.size(), 1u);
        EXPECT_EQ(ColumnOf(backend.seen[0], 15, "Broken."), 22 + (38 - 7) / 2);
    }
}

TEST(MessageBox, ElevenLinesEndTheRunWithCodeOne) {
    QueueBackend backend;
    // The failure arrives as an exception rather than as an answer, so the code can be checked
    // without ending the test process.
    try {
        textui::ShowMessageBox(" T ", Paragraphs(11), textui::Alignment::kLeft, textui::kButtonsOk);
        ADD_FAILURE() << "the run went on";
    } catch (const textui::RunEnded& ended) {
        EXPECT_EQ(ended.ExitCode(), 1);
    }
    // No key was queued, so the error box is closed by the backend's Esc. The single wait belongs
    // to that box: the one with eleven lines never asked for a key.
    ASSERT_EQ(backend.seen.size(), 1u);
    // Row 15 is the text row of a one-line box, and column 0 means the text was not found.
    EXPECT_NE(ColumnOf(backend.seen[0], 15, "Attempted to display too many lines."), 0);
}

}  // namespace
