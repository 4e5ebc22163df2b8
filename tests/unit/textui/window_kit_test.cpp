// The window kit as other parts of the processor use it directly: a dialog with its own texts
// and buttons (the duplicate-file question), its error handling, raw windows, and the
// monochrome mapping of colour sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "processor/textui/console.h"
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

// These tests drive the window kit through a queue of prepared keys and compare the screens that
// were up while it waited for them. A shared helper builds the duplicate-file dialog, Process()
// turns keys into commands, and the backend's seen list holds one screen for each key read. Once
// the queue is empty the kit reads Esc, so a box can close even where a test queues nothing. The
// backend must exist before a window is drawn, because it is never passed to the kit by hand.
constexpr textui::Rect kDuplicateDialog{7, 7, 72, 18};

// Positions are given as row, then column, counted from 1 inside the interior. With the interior
// starting at column 7 and row 7, both gain 6 on the screen: the text at row 8, column 2 appears
// at screen column 8 of row 14, and "&Yes" at row 11, column 24 covers screen columns 30 to 37 of
// row 17.
textui::DialogWindow DuplicateDialog() {
    textui::DialogWindow dialog =
        textui::CreateDialogWindow(kDuplicateDialog, textui::kBoxColours, " Duplicate File Detected ", true);
    dialog.Draw();
    dialog.AddText(8, 2, "File exists on disk.  Extract anyway?");
    dialog.AddButton("&Yes", textui::kCmdYes, 11, 24);
    dialog.AddButton("&No", textui::kCmdNo, 11, 35);
    return dialog;
}

// Process() returns one command per call and leaves the dialog usable, so the Esc case can report
// kCmdQuit and then still take a click on the same window. That click at column 43 falls inside
// "&No", which covers columns 41 to 48.
TEST(DialogWindow, TextsButtonsAndCommands) {
    // The frame is one cell outside the interior: the close box at columns 8 to 10 of row 6;
    // "&No" at interior column 35 of row 11 is screen column 41 of row 17.
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::vector<int> commands;  // what Process() reports, call after call
    } cases[] = {
        {"Enter on the default button", {Key{KeyKind::kEnter}}, {textui::kCmdYes}},
        {"hot key", {Key{KeyKind::kCharacter, 'n'}}, {textui::kCmdNo}},
        {"Esc, then a click on No", {Key{KeyKind::kEsc}, Key{KeyKind::kClick, 0, 43, 17}},
         {textui::kCmdQuit, textui::kCmdNo}},
        {"the close box", {Key{KeyKind::kClick, 0, 9, 6}}, {textui::kCmdCloseBox}},
    };
    for (const Case& c : cases) {
        // Declared before the dialog, so it is in place when the dialog first draws and is
        // destroyed after it.
        QueueBackend backend;
        for (const Key& key : c.keys) backend.Add(key);
        textui::DialogWindow dialog = DuplicateDialog();
        for (int expected : c.commands) EXPECT_EQ(dialog.Process(), expected) << c.name;
        EXPECT_EQ(dialog.LastCommand(), c.commands.back());
        // The first screen seen is the one shown before any key took effect, so the same layout
        // checks hold for all the cases, whichever button ends them.
        const textui::ScreenModel& seen = backend.seen.at(0);
        EXPECT_EQ(ColumnOf(seen, 14, "File exists on disk.  Extract anyway?"), 8);
        EXPECT_EQ(TextAt(seen, 30, 17, 8), "  Yes   ");
        EXPECT_EQ(TextAt(seen, 41, 17, 8), "   No   ");
        EXPECT_EQ(TextAt(seen, 8, 6, 3), "[\xFE]");
        // ColumnOf counts columns from 1 and gives 0 for text that is not in the row, so this
        // checks for presence without fixing where the title is centred.
        EXPECT_NE(ColumnOf(seen, 6, " Duplicate File Detected "), 0);
        dialog.Erase();
        // Column 6, row 6 is the frame's top left corner, one cell outside the interior, so the
        // check covers the frame as well as the contents.
        EXPECT_EQ(textui::Screen().At(6, 6).character, ' ') << "erased";
    }
}

// The error box opens inside AddButton and waits there for its own key. The queue order therefore
// matters: Enter must come first for the box, and 'n' is left for Process().
TEST(DialogWindow, ControlErrorsAreShownAndTheDialogGoesOn) {
    QueueBackend backend;
    backend.Add(Key{KeyKind::kEnter});  // closes the error box
    backend.Add(Key{KeyKind::kCharacter, 'n'});
    textui::DialogWindow dialog = DuplicateDialog();
    // The button would cover interior columns 62 to 69. The interior runs from screen column 7 to
    // 72, which is 66 columns.
    dialog.AddButton("&Later", 204, 11, 62);  // 8 columns from 62 pass the interior's 66
    // One screen so far, the error box's own. An ASSERT is used because the next line indexes the
    // list.
    ASSERT_EQ(backend.seen.size(), 1u);
    EXPECT_NE(ColumnOf(backend.seen[0], 15, "A button does not fit the dialog."), 0);
    EXPECT_EQ(dialog.Process(), textui::kCmdNo);
    ASSERT_EQ(backend.seen.size(), 2u);
    EXPECT_EQ(TextAt(backend.seen[1], 41, 17, 8), "   No   ") << "the dialog is back after the error box";
}

// KeysExhausted() turns true once the last queued key has been taken. The second Process() call
// then has to return by itself instead of waiting for input that cannot come.
TEST(DialogWindow, KeysRunOut) {
    QueueBackend backend;
    backend.Add(Key{KeyKind::kEsc});
    textui::DialogWindow dialog = DuplicateDialog();
    EXPECT_FALSE(textui::KeysExhausted());
    EXPECT_EQ(dialog.Process(), textui::kCmdQuit);
    EXPECT_TRUE(textui::KeysExhausted());
    EXPECT_EQ(dialog.Process(), textui::kCmdQuit) << "every further key is Esc";
}

// The interior is columns 10 to 20 and rows 10 to 12, so the frame lies on columns 9 and 21 and
// rows 9 and 13. Dark edges keep the window's background and change the foreground to black: 0x1F
// becomes 0x10. The shadow starts one column right of the frame, at 22.
TEST(RawWindow, RaisedEdgesInItsOwnColours) {
    QueueBackend backend;
    textui::Window window = textui::CreateRawWindow(textui::Rect{10, 10, 20, 12}, 0x1F, true, textui::kBoxColours);
    window.Draw();
    EXPECT_EQ(textui::Screen().At(9, 9).attribute, 0x1F);
    EXPECT_EQ(textui::Screen().At(9, 13).attribute, 0x1F) << "bottom-left corner light";
    EXPECT_EQ(textui::Screen().At(15, 13).attribute, 0x10) << "bottom edge dark";
    EXPECT_EQ(textui::Screen().At(21, 11).attribute, 0x10) << "right edge dark";
    EXPECT_EQ(textui::Screen().At(15, 11).attribute, 0x1F);
    EXPECT_EQ(textui::Screen().At(22, 11).attribute, 0x08) << "shadow";
}

TEST(WindowKit, WindowsThatCannotBeCreatedEndTheRunWithCodeOne) {
    // A frame must stay within columns 1 to 80 and rows 2 to 24.
    struct Case {
        // Kept as a function so that the window is created inside the try block, after the case's
        // backend is in place.
        std::function<void()> create;
        const char* shown;
    } cases[] = {
        {[] { textui::CreateRawWindow(textui::Rect{1, 5, 10, 6}, 0x70, false, textui::kBoxColours); },
         "Failed to initialize Raw Window."},
        {[] { textui::CreateDialogWindow(textui::Rect{5, 2, 20, 6}, textui::kBoxColours, " T ", true); },
         "Init error: 1"},
    };
    // The first rectangle starts at column 1, which puts its frame on column 0; the second starts
    // at row 2, which puts its frame on row 1. Both are one cell outside the allowed area.
    for (const Case& c : cases) {
        // No key is queued: the message box is closed by the Esc that an empty queue gives.
        QueueBackend backend;
        try {
            c.create();
            ADD_FAILURE() << "the run went on";
        } catch (const textui::RunEnded& ended) {
            EXPECT_EQ(ended.ExitCode(), 1);
        }
        // The message must have been on the screen before the exception left the kit, not merely
        // carried by it.
        ASSERT_EQ(backend.seen.size(), 1u) << c.shown;
        EXPECT_NE(ColumnOf(backend.seen[0], 15, c.shown), 0) << c.shown;
    }
}

TEST(WindowKitDeathTest, MonochromeDisplayMapsTheColourSets) {
    // A fresh process, so the display is judged with NO_COLOR set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, whose result reaches the parent as an exit code, so
    // the checks are gathered into one bool and end as 0 or 2. The focused button reverses the two
    // text attributes: the hot letter "Y" at column 33 is 0x07 and the "e" after it 0x0F, while in
    // the unfocused "No" the "N" at 46 is 0x0F and the "o" at 47 is 0x07.
    EXPECT_EXIT(
        {
            setenv("NO_COLOR", "1", 1);
            QueueBackend backend;
            backend.Add(Key{KeyKind::kEnter});
            textui::ShowMessageBox(" T ", "Mono", textui::Alignment::kLeft, textui::kButtonsYesNo);
            const textui::ScreenModel& seen = backend.seen.at(0);
            // "Yes" (focused) at 31..38 and "No" at 43..50 of row 17.
            bool mapped = textui::MonochromeDisplay() && seen.At(33, 17).attribute == 0x07 &&
                          seen.At(34, 17).attribute == 0x0F && seen.At(46, 17).attribute == 0x0F &&
                          seen.At(47, 17).attribute == 0x07 && seen.At(21, 13).attribute == 0x7F;
            std::exit(mapped ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
