// Host names (UTF-8) on the code page 437 screen: each character one cell, shown as itself
// when the code page holds it and as one "?" when it does not, in dialogs and message boxes.
#include "processor/textui/host_text.h"

#include <gtest/gtest.h>

#include <string>

#include "processor/textui/textui.h"
#include "processor/textui/window_kit.h"
#include "tests/unit/textui/queue_backend.h"
#include "tests/unit/textui/screen_text.h"

namespace {

using textui_test::ColumnOf;
using textui_test::QueueBackend;
using textui_test::RowText;
using textui_test::TextAt;

// "café 日本😀.txt": an accent the code page holds, two ideographs and an emoji it does not.
const std::string kName = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80.txt";
const std::string kShown = "caf\x82 ???.txt";

std::string Converted(const std::string& text, size_t capacity = 100) {
    char out[100];
    return std::string(out, textui::ToScreenText(text, out, capacity));
}

TEST(HostText, EachCharacterTakesOneCell) {
    struct Case {
        const char* name;
        std::string text;
        std::string screen;
    } cases[] = {
        {"ASCII and control codes as they are", "Go\r\nOn", "Go\r\nOn"},
        {"a name beyond ASCII", kName, kShown},
        {"characters of the code page's upper half", "\xC3\x9C\xC3\x9F\xE2\x95\x94\xCE\xA3", "\x9A\xE1\xC9\xE4"},
        {"a byte that begins no character: code page 437 as it is", "a\x82z\xE6", "a\x82z\xE6"},
        {"a sequence cut short", "x\xE6\x97", "x\xE6\x97"},
        {"an overlong form", "\xC0\xAF\xE0\x80\xAF", "\xC0\xAF\xE0\x80\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Converted(c.text), c.screen) << c.name;
        EXPECT_EQ(textui::ScreenWidth(c.text), c.screen.size()) << c.name;
    }
    EXPECT_EQ(Converted(kName, 6), "caf\x82 ?") << "at most the room given";
    EXPECT_EQ(textui::LastCharacters(kName, 6), "\xE6\x9C\xAC\xF0\x9F\x98\x80.txt");
    EXPECT_EQ(textui::LastCharacters(kName, 40), kName);
}

TEST(HostText, DialogTextsAndTitlesShowNames) {
    QueueBackend backend;
    textui::DialogWindow dialog = textui::CreateDialogWindow(textui::Rect{7, 7, 72, 18}, textui::kBoxColours,
                                                             " " + kName + " ", true);
    dialog.Draw();
    dialog.AddText(4, 2, kName + " | next");
    dialog.AddButton("&Yes", textui::kCmdYes, 11, 24);
    dialog.Process();
    const textui::ScreenModel& seen = backend.seen.at(0);
    EXPECT_EQ(TextAt(seen, 8, 10, 19), kShown + " | next");
    EXPECT_NE(ColumnOf(seen, 6, " " + kShown + " "), 0) << RowText(seen, 6);
}

// The row and column where `text` stands on the screen; {0, 0} when it is nowhere.
std::pair<int, int> Find(const textui::ScreenModel& screen, const std::string& text) {
    for (int row = 1; row <= textui::kScreenRows; ++row) {
        if (int column = ColumnOf(screen, row, text)) return {row, column};
    }
    return {0, 0};
}

textui::ScreenModel BoxShowing(const std::string& text) {
    QueueBackend backend;
    backend.Add(textui::Key{textui::KeyKind::kEnter});
    textui::ShowMessageBox(" Error! ", text, textui::Alignment::kLeft, textui::kButtonsOk);
    return backend.seen.at(0);
}

TEST(HostText, MessageBoxesWrapAndMeasureNamesInCharacters) {
    // 40 ideographs and the name are 136 bytes but 53 cells: one line, in a box as wide as
    // for 53 letters.
    std::string ideographs;
    for (int i = 0; i < 40; ++i) ideographs += "\xE6\x97\xA5";
    const textui::ScreenModel named = BoxShowing(ideographs + " " + kName);
    const textui::ScreenModel letters = BoxShowing(std::string(40, 'x') + " cafe xxx.txt");
    const auto shown = Find(named, std::string(40, '?') + " " + kShown);
    EXPECT_NE(shown.first, 0) << RowText(named, 15);
    EXPECT_EQ(shown, Find(letters, std::string(40, 'x') + " cafe xxx.txt"));
}

}  // namespace
