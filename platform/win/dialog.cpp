// The control state and event rules of a modal dialog, shared by every back end.
#include "platform/win/dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/win/ui.h"

namespace win {

namespace {

bool IsEdit(const ControlState& control) {
    return control.resource->kind == ControlKind::kEdit ||
           control.resource->kind == ControlKind::kMultiLineEdit;
}

bool IsClickable(const ControlState& control) {
    ControlKind kind = control.resource->kind;
    return kind == ControlKind::kButton || kind == ControlKind::kCheckBox ||
           kind == ControlKind::kRadioButton;
}

}  // namespace

std::string_view ControlKindWord(ControlKind kind) {
    switch (kind) {
        case ControlKind::kStatic: return "static";
        case ControlKind::kEdit: return "edit";
        case ControlKind::kMultiLineEdit: return "multiedit";
        case ControlKind::kButton: return "button";
        case ControlKind::kCheckBox: return "check";
        case ControlKind::kRadioButton: return "radio";
        case ControlKind::kListBox: return "list";
        case ControlKind::kComboBox: return "combo";
        case ControlKind::kPicture: return "picture";
    }
    // The switch has no default, so a compiler with switch warnings on can point out a new kind
    // that lacks a word. A value outside the cases reads as "static".
    return "static";
}

// The dialog keeps a reference to the resource, and each state points at its entry in the
// resource's controls, so the resource must outlive the dialog.
Dialog::Dialog(const DialogResource& resource) : resource_(resource) {
    for (const ControlResource& control : resource.controls) {
        ControlState state;
        state.resource = &control;
        // The resource text becomes the caption of these kinds. Edits, lists and combos start with
        // empty text, whatever their resource holds.
        if (control.kind == ControlKind::kStatic || control.kind == ControlKind::kButton ||
            control.kind == ControlKind::kCheckBox || control.kind == ControlKind::kRadioButton ||
            control.kind == ControlKind::kPicture) {
            state.text = std::string(control.text);
        }
        controls_.push_back(std::move(state));
    }
}

int Dialog::Execute() { return RunModalDialog(*this); }

ControlState* Dialog::Find(int id) {
    // A control that carries kStaticId can't be reached by number, so setters given that number do
    // nothing and getters give their empty value.
    if (id == kStaticId) return nullptr;
    for (ControlState& control : controls_) {
        if (control.resource->id == id) return &control;
    }
    return nullptr;
}

const ControlState* Dialog::Find(int id) const {
    // Casting const away is sound here because the other overload only searches, and the result is
    // const again for the caller.
    return const_cast<Dialog*>(this)->Find(id);
}

std::string Dialog::ApplyStyle(const ControlState& control, std::string_view text) const {
    std::string result(text);
    uint32_t style = control.resource->style;
    // Lower case wins when a style has both bits. The casts to unsigned char matter because
    // tolower and toupper are undefined for negative char values.
    if (style & kLowerCase) {
        for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (style & kUpperCase) {
        for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

void Dialog::SetText(int id, std::string_view text) {
    if (ControlState* control = Find(id)) control->text = ApplyStyle(*control, text);
}

std::string Dialog::Text(int id) const {
    const ControlState* control = Find(id);
    return control ? control->text : std::string();
}

void Dialog::SetChecked(int id, bool checked) {
    if (ControlState* control = Find(id)) control->checked = checked;
}

bool Dialog::IsChecked(int id) const {
    const ControlState* control = Find(id);
    return control && control->checked;
}

void Dialog::SetEnabled(int id, bool enabled) {
    if (ControlState* control = Find(id)) control->enabled = enabled;
}

bool Dialog::IsEnabled(int id) const {
    const ControlState* control = Find(id);
    return control && control->enabled;
}

void Dialog::SetItems(int id, std::vector<std::string> items) {
    if (ControlState* control = Find(id)) {
        control->items = std::move(items);
        // An old index could point at a different entry or past the end of the new list, so the
        // selection is dropped. A combo's text stays as it was.
        control->selection = -1;
    }
}

void Dialog::SetSelection(int id, int index) {
    if (ControlState* control = Find(id)) {
        bool inRange = index >= 0 && index < static_cast<int>(control->items.size());
        // With three items, index 2 is kept, while 3 or -5 becomes -1. A combo's text follows the
        // selection and is emptied when there is none.
        control->selection = inRange ? index : -1;
        if (control->resource->kind == ControlKind::kComboBox)
            control->text = inRange ? control->items[static_cast<size_t>(index)] : std::string();
    }
}

int Dialog::Selection(int id) const {
    const ControlState* control = Find(id);
    return control ? control->selection : -1;
}

bool Dialog::TextExceedsLimit(int id) const {
    const ControlState* control = Find(id);
    // A limit of 0 or less means no limit. With a limit of 5, five chars fit and six exceed it;
    // size() counts bytes, not displayed characters.
    return control && control->resource->limit > 0 &&
           control->text.size() > static_cast<size_t>(control->resource->limit);
}

void Dialog::CheckRadio(int id) {
    auto it = std::find_if(controls_.begin(), controls_.end(),
                           [id](const ControlState& c) { return c.resource->id == id; });
    if (it == controls_.end() || it->resource->kind != ControlKind::kRadioButton) return;
    // The group: the run of radio buttons around `it`, split where kGroupStart begins one.
    auto first = it;
    // Takes the order of controls_ as the group order. For radios A (group start), B, C (group
    // start), D, checking B steps back to A, while checking D steps back to C and stops there.
    while (first != controls_.begin() && !(first->resource->style & kGroupStart) &&
           std::prev(first)->resource->kind == ControlKind::kRadioButton) {
        --first;
    }
    for (auto member = first; member != controls_.end() &&
                              member->resource->kind == ControlKind::kRadioButton;
         ++member) {
        // The first member may carry kGroupStart itself, so only a later one ends the group. In
        // the example above, checking B leaves C and D untouched.
        if (member != first && (member->resource->style & kGroupStart)) break;
        member->checked = member == it;
    }
}

// Only records the outcome, so the rest of the running handler still executes. A second call
// replaces the result.
void Dialog::EndDialog(int result) {
    ended_ = true;
    result_ = result;
}

void Dialog::Start() {
    // SetUp comes first so that an edit it disables is passed over below. The focus is then set
    // directly, without CheckField or FocusLeft.
    SetUp();
    for (const ControlState& control : controls_) {
        if (IsEdit(control) && control.enabled) {
            focus_ = control.resource->id;
            break;
        }
    }
}

bool Dialog::MoveFocus(int id) {
    if (focus_ == id) return true;
    int leaving = focus_;
    // A focus of 0 means no control has it, so there is nothing to check. Moving to OK or Cancel
    // skips the field check, but FocusLeft still runs for the field left.
    if (leaving != 0 && id != kIdOk && id != kIdCancel && !CheckField(leaving, id)) return false;
    // Set before FocusLeft, so a handler that asks for FocusedControl() there gets the new
    // control.
    focus_ = id;
    if (leaving != 0) FocusLeft(leaving);
    return true;
}

bool Dialog::CheckField(int, int) { return true; }

bool Dialog::UserSetText(int id, std::string_view text) {
    ControlState* control = Find(id);
    if (!control || !IsEdit(*control) || !control->enabled) return false;
    // The focus moves before the text changes, so a refusal by the previous field's check leaves
    // this edit as it was.
    if (!MoveFocus(id)) return false;
    std::string typed;
    for (char c : text) {
        // Unwanted characters are dropped rather than failing the call: "12a+3" in a numeric field
        // becomes "12+3". The result replaces the whole text.
        if ((control->resource->style & kNumeric) && !std::isdigit(static_cast<unsigned char>(c)) && c != '+')
            continue;
        typed.push_back(c);
    }
    control->text = ApplyStyle(*control, typed);
    return true;
}

bool Dialog::UserClick(int id) {
    ControlState* control = Find(id);
    if (!control || !IsClickable(*control) || !control->enabled) return false;
    if (!MoveFocus(id)) return false;
    // The new state is in place before Clicked runs, so an override can read it with IsChecked.
    if (control->resource->kind == ControlKind::kCheckBox) control->checked = !control->checked;
    if (control->resource->kind == ControlKind::kRadioButton) CheckRadio(id);
    Clicked(id);
    return true;
}

bool Dialog::UserCheck(int id, bool on) {
    ControlState* control = Find(id);
    if (!control || !control->enabled) return false;
    ControlKind kind = control->resource->kind;
    if (kind != ControlKind::kCheckBox && kind != ControlKind::kRadioButton) return false;
    // No state change means no Clicked call; only the focus moves, and the result tells whether it
    // could.
    if (control->checked == on) return MoveFocus(id);
    if (kind == ControlKind::kRadioButton && !on) {
        // A radio button is cleared only by checking another one of its group.
        return false;
    }
    return UserClick(id);
}

bool Dialog::UserSelect(int id, std::string_view item) {
    ControlState* control = Find(id);
    if (!control || !control->enabled) return false;
    // Needs an exact match and takes the first of equal entries. A control without items fails
    // here, so the kind needs no check of its own.
    auto it = std::find(control->items.begin(), control->items.end(), item);
    if (it == control->items.end()) return false;
    if (!MoveFocus(id)) return false;
    SetSelection(id, static_cast<int>(it - control->items.begin()));
    return true;
}

void Dialog::Clicked(int id) {
    // CanClose is asked only for OK, and a false answer keeps the dialog open. Cancel ends it
    // without asking; other numbers do nothing here.
    if (id == kIdOk && CanClose()) EndDialog(kIdOk);
    if (id == kIdCancel) EndDialog(kIdCancel);
}

Rect Dialog::Placement(const Rect& size, const Rect& parent, int screenWidth, int screenHeight) const {
    return {PlaceOnAxis(size.width, parent.x, parent.width, screenWidth),
            PlaceOnAxis(size.height, parent.y, parent.height, screenHeight), size.width, size.height};
}

int PlaceOnAxis(int dialogSize, int parentStart, int parentSize, int screenSize) {
    if (screenSize < dialogSize) return 0;
    // A dialog of 200 over a parent starting at 100 with size 400 goes to 100 + 200 / 2 = 200.
    // Over a parent at 150 with size 100 it goes to 150 - 100 / 2 = 100.
    int position = parentSize >= dialogSize ? parentStart + (parentSize - dialogSize) / 2
                                            : parentStart - (dialogSize - parentSize) / 2;
    if (position < 0) position = 0;
    // Can't give a negative position, since a dialog larger than the screen has already returned.
    // On a screen of 800, a dialog of 200 at 700 moves back to 600.
    if (position + dialogSize > screenSize) position = screenSize - dialogSize;
    return position;
}

std::string Dialog::ShownText(const ControlState& control) const {
    // One star per stored char, so the length still shows. The stored text is unchanged, and
    // Text() returns it unmasked.
    if (control.resource->style & kPassword) return std::string(control.text.size(), '*');
    return control.text;
}

}  // namespace win
