// The title screen, the title bar, the child and progress screens, the percentage bar and the
// scan indicator, read from the cell screen.
#include <gtest/gtest.h>

#include <string>

#include "processor/textui/console.h"
#include "processor/textui/textui.h"
#include "tests/unit/textui/queue_backend.h"
#include "tests/unit/textui/screen_text.h"

namespace {

using textui::Screen;
using textui_test::ColumnOf;
using textui_test::QueueBackend;
using textui_test::RowText;
using textui_test::TextAt;

uint8_t AttributeAt(int column, int row) { return Screen().At(column, row).attribute; }
uint8_t CharacterAt(int column, int row) { return Screen().At(column, row).character; }

TEST(TitleScreen, ShadedBackgroundAndTitleWindow) {
    QueueBackend backend;
    textui::ShowTitleScreen();
    EXPECT_EQ(CharacterAt(1, 1), 176);
    EXPECT_EQ(AttributeAt(1, 1), 0x07);
    EXPECT_EQ(CharacterAt(80, 25), 176);
    // Window 3..76 x 3..4 inside its frame; title and notice centred.
    EXPECT_EQ(CharacterAt(2, 2), 218);
    EXPECT_EQ(CharacterAt(77, 5), 217);
    const std::string title = "Varno Professional For Windows v2.02";
    // The window is 74 columns wide and the title 36 characters long, so (74 - 36) / 2 = 19
    // columns stay free on the left and the title starts at column 22.
    EXPECT_EQ(ColumnOf(Screen(), 3, title), 3 + (74 - static_cast<int>(title.size())) / 2);
    EXPECT_EQ(AttributeAt(ColumnOf(Screen(), 3, title), 3), 0x1E);
    EXPECT_EQ(AttributeAt(3, 3), 0x1F);
    EXPECT_EQ(AttributeAt(40, 4), 0x1B) << "the notice line";
    // Column 78 is just right of the frame. The shadow changes only the attribute there, so the
    // background's 176 shows through.
    EXPECT_EQ(CharacterAt(78, 3), 176) << "the shadow keeps the characters";
    EXPECT_EQ(AttributeAt(78, 3), 0x08);
    EXPECT_FALSE(textui::Crt().cursorVisible);
}

// The text field is columns 3 to 76. The 12 characters of the first case start at 3 + 31 = 34, a
// text of 74 fills the field exactly, and the 79 of the last case lose their final five, so "bcde"
// ends at column 76.
TEST(StatusBar, CentredAndCutAt74) {
    struct Case {
        std::string status;
        int column;
        std::string shown;
    } cases[] = {
        {"Compressing.", 3 + (74 - 12) / 2, "Compressing."},
        {std::string(74, 's'), 3, std::string(74, 's')},
        {std::string(70, 'a') + "bcdefghij", 3, std::string(70, 'a') + "bcde"},
    };
    for (const Case& c : cases) {
        QueueBackend backend;
        textui::ShowStatusBar(c.status);
        EXPECT_EQ(TextAt(Screen(), c.column, 3, c.shown.size()), c.shown);
        EXPECT_EQ(AttributeAt(c.column, 3), 0x1E);
        EXPECT_EQ(CharacterAt(77, 3), 179) << "the frame is not overwritten";
        EXPECT_EQ(CharacterAt(2, 2), 218);
        EXPECT_EQ(AttributeAt(78, 3), 0x08) << "shadow";
    }
}

// The title screen goes first so that old content can be told from new: the top rows are painted
// over in 0x70, while row 10 must still hold the title screen's 176.
TEST(ChildScreens, WholeScreenFromRow7) {
    QueueBackend backend;
    textui::ShowTitleScreen();
    textui::PrepareChildScreen("Decompressing.");
    EXPECT_EQ(CharacterAt(1, 1), ' ');
    EXPECT_EQ(AttributeAt(1, 1), 0x70);
    EXPECT_EQ(AttributeAt(80, 5), 0x70);
    EXPECT_EQ(AttributeAt(1, 5), 0x70);
    EXPECT_EQ(AttributeAt(78, 5), 0x08) << "the title bar's shadow";
    EXPECT_NE(ColumnOf(Screen(), 3, "Decompressing."), 0);
    const textui::CrtState& crt = textui::Crt();
    // The window is the whole screen although the output starts at row 7, so a long output scrolls
    // the title bar as well.
    EXPECT_EQ(crt.window, textui::kFullScreen);
    EXPECT_EQ(crt.attribute, 0x07);
    EXPECT_EQ(crt.cursorColumn, 1);
    EXPECT_EQ(crt.cursorRow, 7);
    EXPECT_EQ(CharacterAt(1, 10), 176) << "the rest of the screen stays";
}

// The output window of 74 x 15 cells sits inside a frame from (2, 7) to (77, 23). The cell (79,
// 24) is in the shadow, two columns right of the frame and one row below it.
TEST(ChildScreens, WindowedOutputRectangle) {
    QueueBackend backend;
    textui::PrepareWindowedChildScreen("Compressing.");
    EXPECT_EQ(CharacterAt(1, 1), 176);
    EXPECT_EQ(CharacterAt(2, 7), 218);
    EXPECT_EQ(CharacterAt(77, 23), 217);
    EXPECT_EQ(AttributeAt(3, 8), 0x70);
    EXPECT_EQ(AttributeAt(76, 22), 0x70);
    EXPECT_EQ(AttributeAt(79, 24), 0x08);
    const textui::CrtState& crt = textui::Crt();
    EXPECT_EQ(crt.window, (textui::Rect{3, 8, 76, 22}));
    EXPECT_EQ(crt.attribute, 0x70);
    EXPECT_EQ(crt.cursorColumn, 3);
    EXPECT_EQ(crt.cursorRow, 8);
    EXPECT_FALSE(crt.cursorVisible);
}

TEST(ProgressScreen, WithAndWithoutBar) {
    {
        QueueBackend backend;
        textui::PrepareProgressScreen("Compressing program using Internal ZIP.  Please wait!", true);
        // Percentage window 8..71 x 8..9: the bar from its column 7, labels at 4 and 58.
        EXPECT_EQ(AttributeAt(8, 8), 0x40);
        EXPECT_EQ(CharacterAt(7, 7), 218);
        // The bar starts at 8 + 7 - 1 = 14 and has 50 cells, one for every two percent, so it ends
        // at column 63 and column 64 stays blank before the "100%" label. ASSERT stops at the
        // first wrong cell instead of reporting up to fifty.
        for (int column = 14; column < 64; ++column) {
            ASSERT_EQ(CharacterAt(column, 9), 176) << column;
            ASSERT_EQ(AttributeAt(column, 9), 0x08) << column;
        }
        EXPECT_EQ(CharacterAt(64, 9), ' ');
        EXPECT_EQ(TextAt(Screen(), 11, 9, 2), "0%");
        EXPECT_EQ(TextAt(Screen(), 65, 9, 4), "100%");
        EXPECT_EQ(AttributeAt(65, 9), 0x4F);
        // Output area framed at 3..76 x 14..22, the text window inside it 5..74 x 15..21.
        EXPECT_EQ(CharacterAt(2, 13), 218);
        EXPECT_EQ(CharacterAt(77, 23), 217);
        EXPECT_EQ(textui::Crt().window, (textui::Rect{5, 15, 74, 21}));
        EXPECT_EQ(textui::Crt().attribute, 0x70);
    }
    {
        QueueBackend backend;
        textui::PrepareProgressScreen("Updating archive using Internal ZIP.  Please wait!", false);
        EXPECT_EQ(CharacterAt(2, 7), 218);
        EXPECT_EQ(textui::Crt().window, (textui::Rect{5, 9, 74, 21}));
        // With a bar this cell belongs to the red percentage window; without one it is part of the
        // output area, above the text window that now begins at row 9.
        EXPECT_EQ(AttributeAt(20, 8), 0x70);
    }
}

// Kinds 1 and 2 divide the first counter by the second, kind 3 by the third: 1 of 4 gives 25% and
// 12 of the 50 cells, as fractions are dropped. A zero divisor shows 0%. At 150% the text gives
// the real value while the bar stays at 50 cells. 100000000 times 100 no longer fits 32 bits, and
// the result must still be 100%.
TEST(ProgressScreen, PercentCompleteBar) {
    struct Case {
        int kind;
        textui::ProgressCounters counters;
        std::string line;
        int filled;
    } cases[] = {
        {1, {0, 10, 0}, "Percent Complete =   0%", 0},
        {1, {1, 3, 0}, "Percent Complete =  33%", 16},
        {2, {10, 10, 0}, "Percent Complete = 100%", 50},
        {3, {1, 100, 4}, "Percent Complete =  25%", 12},
        {3, {5, 5, 0}, "Percent Complete =   0%", 0},
        {2, {15, 10, 0}, "Percent Complete = 150%", 50},
        {1, {100000000, 100000000, 0}, "Percent Complete = 100%", 50},
    };
    for (const Case& c : cases) {
        QueueBackend backend;
        textui::PrepareProgressScreen("Moving files.  Please wait.", true);
        textui::ShowPercentComplete(c.kind, c.counters);
        EXPECT_EQ(TextAt(Screen(), 8 + 22, 8, c.line.size()), c.line) << c.line;
        EXPECT_EQ(AttributeAt(30, 8), 0x4F);
        int filled = 0;
        for (int column = 14; column < 64; ++column) {
            bool isFilled = CharacterAt(column, 9) == 254;
            EXPECT_EQ(AttributeAt(column, 9), isFilled ? 0x0E : 0x08);
            filled += isFilled;
            // Each filled cell needs a filled one on its left, so together with the count the
            // exact cells are fixed. Column 14 is left out because no bar cell comes before it.
            if (column > 14 && isFilled) {
                EXPECT_EQ(CharacterAt(column - 1, 9), 254) << "filled from the left";
            }
        }
        EXPECT_EQ(filled, c.filled) << c.line;
        EXPECT_EQ(CharacterAt(64, 9), ' ') << "never past the bar";
        EXPECT_EQ(textui::Crt().window, (textui::Rect{5, 15, 74, 21}));
    }
}

// Starting draws empty boxes, the first step shows 0 and each further step adds one, so 1 + 11
// steps show 11. The boxes lie in the title bar's row, on either side of the centred status.
TEST(ScanIndicator, FileCountInTwoBoxes) {
    QueueBackend backend;
    textui::ShowStatusBar("Scanning.");
    textui::ScanIndicatorStart(textui::ScanMode::kFileCount);
    EXPECT_EQ(TextAt(Screen(), 6, 3, 9), "[       ]");
    EXPECT_EQ(TextAt(Screen(), 67, 3, 9), "[       ]");
    EXPECT_EQ(AttributeAt(6, 3), 0x1F);
    textui::ScanIndicatorStep();
    EXPECT_EQ(TextAt(Screen(), 6, 3, 9), "[      0]");
    for (int i = 0; i < 11; ++i) textui::ScanIndicatorStep();
    EXPECT_EQ(TextAt(Screen(), 6, 3, 9), "[     11]");
    EXPECT_EQ(TextAt(Screen(), 67, 3, 9), "[     11]");
    EXPECT_EQ(textui::Crt().attribute, 0x07);
    textui::ScanIndicatorStart(textui::ScanMode::kFileCount);
    textui::ScanIndicatorStep();
    EXPECT_EQ(TextAt(Screen(), 67, 3, 9), "[      0]") << "a new scan counts from 0";
}

TEST(ScanIndicator, TwirlingBarsCycle) {
    QueueBackend backend;
    textui::ShowStatusBar("Scanning.");
    textui::ScanIndicatorStart(textui::ScanMode::kTwirlingBars);
    // There are four phases; the last two entries repeat the first two to show the wrap. 196 is
    // the horizontal line of code page 437.
    const uint8_t phases[] = {'|', '/', 196, '\\', '|', '/'};
    for (uint8_t expected : phases) {
        textui::ScanIndicatorStep();
        EXPECT_EQ(CharacterAt(9, 3), expected);
        EXPECT_EQ(CharacterAt(71, 3), expected);
        EXPECT_EQ(AttributeAt(71, 3), 0x1F);
    }
    // After six steps the next phase would be 196, so seeing the upright bar proves that starting
    // resets the phase.
    textui::ScanIndicatorStart(textui::ScanMode::kTwirlingBars);
    textui::ScanIndicatorStep();
    EXPECT_EQ(CharacterAt(9, 3), '|') << "a new scan starts at the first phase";
}

TEST(ScanIndicator, NoneDrawsNothing) {
    QueueBackend backend;
    textui::ShowStatusBar("Scanning.");
    std::string before = RowText(Screen(), 3);
    textui::ScanIndicatorStart(textui::ScanMode::kNone);
    for (int i = 0; i < 5; ++i) textui::ScanIndicatorStep();
    EXPECT_EQ(RowText(Screen(), 3), before);
}

TEST(RestoreScreen, KeepsTheContent) {
    QueueBackend backend;
    // This call narrows the window, sets attribute 0x70 and hides the cursor, which gives
    // RestoreScreen three states to undo.
    textui::PrepareWindowedChildScreen("Busy.");
    std::string before = RowText(Screen(), 8);
    textui::RestoreScreen();
    EXPECT_EQ(RowText(Screen(), 8), before);
    EXPECT_EQ(textui::Crt().window, textui::kFullScreen);
    EXPECT_EQ(textui::Crt().attribute, 0x07);
    EXPECT_TRUE(textui::Crt().cursorVisible);
}

}  // namespace
