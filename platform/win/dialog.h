// A modal dialog of the window kit: built from its resource table, its controls reached by
// number, its events (set-up, clicks, focus leaving a field, OK) handed to the program through
// virtual functions. The back end shows it and feeds it what the user does; the dialog keeps
// the controls' state, so every back end behaves the same.
//
// Host decisions: an edit never cuts a text to its limit (the program decides what a text
// that does not fit means, see TextExceedsLimit); a multi-line edit holds its lines separated
// by "\n", the kit's line end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/resource.h"

namespace win {

struct ControlState {
    const ControlResource* resource = nullptr;
    std::string text;
    bool checked = false;
    bool enabled = true;
    std::vector<std::string> items;  // list and combo entries
    int selection = -1;              // list and combo selection, -1 for none
};

class Dialog {
public:
    explicit Dialog(const DialogResource& resource);
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Shows the dialog modally and returns the number it was closed with.
    int Execute();

    const DialogResource& Resource() const { return resource_; }
    std::string_view Name() const { return resource_.name; }

    // ---- Controls by number (a number the dialog lacks is ignored / reads empty) ----
    void SetText(int id, std::string_view text);
    std::string Text(int id) const;
    void SetChecked(int id, bool checked);
    bool IsChecked(int id) const;
    void SetEnabled(int id, bool enabled);
    bool IsEnabled(int id) const;
    void SetItems(int id, std::vector<std::string> items);
    void SetSelection(int id, int index);
    int Selection(int id) const;
    bool HasControl(int id) const { return Find(id) != nullptr; }
    // Whether the text of an edit is longer than its field's limit.
    bool TextExceedsLimit(int id) const;
    // Checks one radio button of a group and clears the others of its group.
    void CheckRadio(int id);

    // Closes the dialog with `result` once the current event is handled.
    void EndDialog(int result);
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

    // ---- What the user does (called by the back ends) ----
    void Start();  // set-up: SetUp(), focus on the first enabled edit
    // Moves the focus to control `id`; runs the leave events of the control that had it.
    // False when a field check kept the focus where it was.
    bool MoveFocus(int id);
    // Types `text` into an edit (the field's case style applied, digits and "+" only in a
    // numeric field). False when the control is not an enabled edit or the focus did not move.
    bool UserSetText(int id, std::string_view text);
    // Clicks a button, check box or radio button. False when it is not an enabled one.
    bool UserClick(int id);
    // Sets a check box or radio button to `on` as a click would (nothing when it already is).
    bool UserCheck(int id, bool on);
    // Selects the entry `item` of a list. False when there is no such entry.
    bool UserSelect(int id, std::string_view item);
    int FocusedControl() const { return focus_; }

    const std::vector<ControlState>& Controls() const { return controls_; }
    // The text a screen or log shows for a control (a password's text masked).
    std::string ShownText(const ControlState& control) const;

    // Where a back end that draws puts the dialog (`size` holds its width and height) over
    // `parent` on a screen of `screenWidth` x `screenHeight`: the top-left corner. The default
    // centres it over the parent and keeps it on the screen (PlaceOnAxis).
    virtual Rect Placement(const Rect& size, const Rect& parent, int screenWidth, int screenHeight) const;

protected:
    // Puts the record into the controls.
    virtual void SetUp() {}
    // A click on a button, check box or radio button (its new state already set). The default
    // closes with OK when CanClose() agrees, and with Cancel.
    virtual void Clicked(int id);
    // Whether OK may close the dialog (store the controls here).
    virtual bool CanClose() { return true; }
    // The focus leaves field `id` for control `next`: a field check, false keeps the focus.
    virtual bool CheckField(int id, int next);
    // The focus has left control `id` (after the check passed).
    virtual void FocusLeft(int /*id*/) {}

    ControlState* Find(int id);
    const ControlState* Find(int id) const;

private:
    std::string ApplyStyle(const ControlState& control, std::string_view text) const;

    const DialogResource& resource_;
    std::vector<ControlState> controls_;
    int focus_ = 0;
    bool ended_ = false;
    int result_ = kIdCancel;
};

// One axis of a dialog's place: the dialog's size, the parent's start and size, the screen's
// size. Centred over the parent, moved back onto the screen when it would leave it; a dialog
// larger than the screen goes to 0.
int PlaceOnAxis(int dialogSize, int parentStart, int parentSize, int screenSize);

}  // namespace win
