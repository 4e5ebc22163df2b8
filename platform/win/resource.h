// Resource tables of the window kit: what a dialog and a menu are made of, exactly as a
// program defines them (names, captions, control numbers, kinds, texts, limits and styles).
// The kit builds its dialogs from these tables and knows no program of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace win {

// The control number of texts that are never reached by number (labels, notices).
inline constexpr int kStaticId = -1;

// The standard answers and button numbers.
enum Answer : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
};

enum class ControlKind : uint8_t {
    kStatic,         // a text
    kEdit,           // a one-line edit
    kMultiLineEdit,  // a multi-line edit (Enter makes a new line)
    kButton,         // a push button
    kCheckBox,
    kRadioButton,    // consecutive radio buttons form a group (kGroupStart begins a new one)
    kListBox,
    kComboBox,       // a drop-down list
    kPicture,        // a picture with no action
};

enum ControlStyle : uint32_t {
    kStyleNone = 0,
    kLowerCase = 1u << 0,   // an edit shows (and holds) its text in lower case
    kUpperCase = 1u << 1,   // an edit shows (and holds) its text in upper case
    kPassword = 1u << 2,    // an edit's text is masked on the screen and in the log
    kNumeric = 1u << 3,     // an edit takes only digits and the plus sign as typed
    kGroupStart = 1u << 4,  // a radio button that begins a new group
};

struct ControlResource {
    int id = kStaticId;
    ControlKind kind = ControlKind::kStatic;
    std::string_view text;  // label, button text or initial text
    int limit = 0;          // edits: the most characters the field holds (0: no limit)
    uint32_t style = kStyleNone;
};

struct DialogResource {
    std::string_view name;
    std::string_view caption;
    std::span<const ControlResource> controls;
};

struct MenuItemResource {
    int command = 0;
    std::string_view popup;  // the menu bar entry it belongs to
    std::string_view text;   // "&" marks the access key
    bool separatorBefore = false;
};

struct MenuResource {
    int id = 0;
    std::span<const MenuItemResource> items;
};

// A rectangle in screen pixels.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The word the UI log uses for a kind ("edit", "check", ...).
std::string_view ControlKindWord(ControlKind kind);

}  // namespace win
