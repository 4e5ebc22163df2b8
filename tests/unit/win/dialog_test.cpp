// The kit's dialog rules: radio groups, case and number styles, masked text, field checks on
// focus moves (never for OK and Cancel), and what a disabled control refuses.
#include <gtest/gtest.h>

#include "platform/win/dialog.h"

namespace {

using win::ControlKind;
using win::ControlResource;

// A dialog is built from a constant table of controls and driven through the User calls, which
// stand for what a person does and return false when the dialog refuses. A recording subclass
// notes the field checks, focus losses and clicks in the order they happen, so a test can compare
// the whole sequence. Start() has to come first, since it gives the first edit the focus. The
// order of the table matters too: a group start flag opens a radio group, so 200 and 201 form one
// group and 202 and 203 another.
constexpr ControlResource kControls[] = {
    {100, ControlKind::kEdit, "", 8, win::kLowerCase},
    {101, ControlKind::kEdit, "", 3, win::kNumeric},
    {102, ControlKind::kEdit, "", 16, win::kUpperCase | win::kPassword},
    {200, ControlKind::kRadioButton, "A", 0, win::kGroupStart},
    {201, ControlKind::kRadioButton, "B", 0, win::kStyleNone},
    {202, ControlKind::kRadioButton, "C", 0, win::kGroupStart},
    {203, ControlKind::kRadioButton, "D", 0, win::kStyleNone},
    {300, ControlKind::kCheckBox, "E", 0, win::kStyleNone},
    {400, ControlKind::kComboBox, "", 0, win::kStyleNone},
    {win::kIdOk, ControlKind::kButton, "OK", 0, win::kStyleNone},
    {win::kIdCancel, ControlKind::kButton, "Cancel", 0, win::kStyleNone},
};
constexpr win::DialogResource kResource = {"TEST", "Test", kControls};

// Field 101 must not be "0"; every event is recorded.
class RecordingDialog : public win::Dialog {
public:
    RecordingDialog() : win::Dialog(kResource) {}
    std::vector<std::string> events;

protected:
    // Called with the field being left and the one about to get the focus; returning false keeps
    // the focus where it is. The event is recorded before the verdict, so a refused move still
    // leaves a "check" entry.
    bool CheckField(int id, int next) override {
        events.push_back("check " + std::to_string(id) + ">" + std::to_string(next));
        return !(id == 101 && Text(101) == "0");
    }
    void FocusLeft(int id) override { events.push_back("left " + std::to_string(id)); }
    // Passes the click on after recording it, so the base class's own handling still takes place.
    void Clicked(int id) override {
        events.push_back("click " + std::to_string(id));
        win::Dialog::Clicked(id);
    }
};

// Clicking 200 clears 201, its partner, but leaves 202 alone because 202 opens the next group.
TEST(DialogTest, RadioButtonsCheckOneOfTheirOwnGroup) {
    RecordingDialog dialog;
    dialog.Start();
    dialog.UserClick(201);
    dialog.UserClick(202);
    EXPECT_TRUE(dialog.IsChecked(201));
    EXPECT_TRUE(dialog.IsChecked(202));
    dialog.UserClick(200);
    EXPECT_FALSE(dialog.IsChecked(201));
    EXPECT_TRUE(dialog.IsChecked(202));
    EXPECT_FALSE(dialog.UserCheck(200, false)) << "a radio button is cleared only by another";
    // UserCheck sets a state and does not toggle it, unlike what a second click on a check box
    // would suggest.
    dialog.UserCheck(300, true);
    dialog.UserCheck(300, true);
    EXPECT_TRUE(dialog.IsChecked(300)) << "checking a checked box leaves it checked";
}

TEST(DialogTest, EditStylesAndLimits) {
    RecordingDialog dialog;
    dialog.Start();
    // The text has 12 characters against a limit of 8. It is lowered in case but kept whole, and
    // the excess is reported separately.
    dialog.UserSetText(100, "C:\\Long\\Path");
    EXPECT_EQ(dialog.Text(100), "c:\\long\\path") << "never cut to the limit";
    EXPECT_TRUE(dialog.TextExceedsLimit(100));
    // The numeric style drops the letter and keeps the sign and the digits, which leaves three
    // characters, exactly the limit.
    dialog.UserSetText(101, "+1a2");
    EXPECT_EQ(dialog.Text(101), "+12");
    dialog.UserSetText(102, "secret");
    EXPECT_EQ(dialog.Text(102), "SECRET");
    // Masking affects only what is shown: Text() still returns the real value, already in upper
    // case, and ShownText() gives one star for each of its six characters. Index 2 is control 102,
    // by table order.
    EXPECT_EQ(dialog.ShownText(dialog.Controls()[2]), "******");
}

TEST(DialogTest, FieldChecksRunWhenTheFocusMovesButNotForOkOrCancel) {
    RecordingDialog dialog;
    dialog.Start();
    EXPECT_EQ(dialog.FocusedControl(), 100) << "the first edit has the focus";
    // Typing into 101 first moves the focus there from 100, which is where the first two expected
    // events come from.
    dialog.UserSetText(101, "0");
    EXPECT_FALSE(dialog.UserClick(300)) << "the check keeps the focus in 101";
    EXPECT_FALSE(dialog.IsChecked(300));
    EXPECT_EQ(dialog.FocusedControl(), 101);
    // OK gets through although 101 still holds the refused "0".
    EXPECT_TRUE(dialog.UserClick(win::kIdOk));
    EXPECT_TRUE(dialog.Ended());
    EXPECT_EQ(dialog.Result(), win::kIdOk);
    // "check 101>300" has no "left 101" directly caused by it, because that move was refused. The
    // later "left 101" belongs to the OK click, which skips the check but still takes the focus
    // away before the click itself is reported.
    const std::vector<std::string> expected = {"check 100>101", "left 100", "check 101>300", "left 101", "click 1"};
    EXPECT_EQ(dialog.events, expected);
}

// The User calls report refusal through their return value, whether the control is disabled,
// unknown (999), or lacks the item asked for. SetSelection is the program's own call and has no
// such answer: index 7 in a list of two items leaves nothing selected, read back as -1.
TEST(DialogTest, DisabledAndMissingControlsRefuseTheUser) {
    RecordingDialog dialog;
    dialog.Start();
    dialog.SetEnabled(300, false);
    dialog.SetItems(400, {"One", "Two"});
    EXPECT_FALSE(dialog.UserClick(300));
    EXPECT_FALSE(dialog.UserClick(999));
    EXPECT_FALSE(dialog.UserSetText(300, "x"));
    EXPECT_FALSE(dialog.UserSelect(400, "Three"));
    EXPECT_TRUE(dialog.UserSelect(400, "Two"));
    EXPECT_EQ(dialog.Selection(400), 1);
    dialog.SetSelection(400, 7);
    EXPECT_EQ(dialog.Selection(400), -1);
}

}  // namespace
