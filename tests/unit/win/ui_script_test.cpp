// Reading the action script and quoting log texts.
#include <gtest/gtest.h>

#include "platform/win/ui.h"
#include "platform/win/ui_script.h"

namespace {

// Feeds win::UiScript one text mixing good and bad lines, then pulls actions with Next() and
// compares them in turn with a table. The second test checks how the log quotes texts and how a
// heading turns into a help anchor.
TEST(UiScriptTest, ActionsAreReadInOrderAndBadLinesSkipped) {
    win::UiScript script = win::UiScript::FromText(
        "# a comment\n\nset EDIT 1101 c:\\a b\\c.exe\ncheck * 1100 maybe\nclick * 1\nmenu x\nmenu 305\n"
        "answer yes\nicon My Program\nrightclick\nrightclick My Program\nfile\nwait\nclose\nfrobnicate\n");
    struct Expected {
        const char* verb;
        const char* dialog;
        int id;
        const char* argument;
    };
    const Expected expected[] = {
        {"set", "EDIT", 1101, "c:\\a b\\c.exe"}, {"click", "*", 1, ""}, {"menu", "", 305, ""},
        {"answer", "", 0, "yes"}, {"icon", "", 0, "My Program"}, {"rightclick", "", 0, "My Program"}, {"file", "", 0, ""},
        {"wait", "", 0, ""}, {"close", "", 0, ""},
    };
    for (const Expected& e : expected) {
        std::optional<win::ScriptAction> action = script.Next();
        ASSERT_TRUE(action) << e.verb;
        EXPECT_EQ(action->verb, e.verb);
        EXPECT_EQ(action->dialog, e.dialog);
        EXPECT_EQ(action->id, e.id);
        EXPECT_EQ(action->argument, e.argument);
    }
    // The final line, "frobnicate", is no known verb, so it is skipped and the script ends here
    // without yielding an empty action.
    EXPECT_FALSE(script.Next());
}

TEST(UiLogTest, LineBreaksAreShownAsBackslashN) {
    // "\r\n" counts as one break: four letters come out with three "\n" marks between them.
    EXPECT_EQ(win::Quoted("a\rb\r\nc\nd"), "\"a\\nb\\nc\\nd\"");
    EXPECT_EQ(win::HelpAnchor("Advanced Options (Defaults)"), "advanced-options-defaults");
    EXPECT_EQ(win::HelpAnchor(""), "index");
}

}  // namespace
