// Helpers for writing the resource tables: short names for the control kinds, and joining
// tables so that a dialog built on another lists the same controls first.
#pragma once

#include <algorithm>
#include <array>

#include "platform/win/resource.h"

namespace frontend::tables {

using win::ControlKind;
using win::ControlResource;
using win::kStaticId;

// These constexpr builders fill in the fields a control kind does not use, so that a dialog table
// states only numbers, texts, limits and styles. The tables combine them with the shared OK,
// Cancel and Help entries, and Join puts two finished tables into one at compile time. Labels made
// by Text share kStaticId and so cannot be told apart by number.
constexpr ControlResource Text(std::string_view text) { return {kStaticId, ControlKind::kStatic, text, 0, win::kStyleNone}; }
constexpr ControlResource Button(int id, std::string_view text) { return {id, ControlKind::kButton, text, 0, win::kStyleNone}; }
constexpr ControlResource Check(int id, std::string_view text) { return {id, ControlKind::kCheckBox, text, 0, win::kStyleNone}; }
constexpr ControlResource Radio(int id, std::string_view text, uint32_t style = win::kStyleNone) {
    return {id, ControlKind::kRadioButton, text, 0, style};
}
// Marks where a radio group begins; the Radio entries listed after it belong to the same group. It
// does not check the button.
constexpr ControlResource FirstRadio(int id, std::string_view text) { return Radio(id, text, win::kGroupStart); }
constexpr ControlResource Edit(int id, int limit, uint32_t style = win::kStyleNone) {
    return {id, ControlKind::kEdit, {}, limit, style};
}
constexpr ControlResource MultiLineEdit(int id, int limit) { return {id, ControlKind::kMultiLineEdit, {}, limit, win::kStyleNone}; }
constexpr ControlResource Combo(int id) { return {id, ControlKind::kComboBox, {}, 0, win::kStyleNone}; }
constexpr ControlResource List(int id) { return {id, ControlKind::kListBox, {}, 0, win::kStyleNone}; }

constexpr ControlResource kOk = Button(win::kIdOk, "OK");
constexpr ControlResource kCancel = Button(win::kIdCancel, "Cancel");
// The number must stay equal to kIdHelp in resources.h.
constexpr ControlResource kHelp = Button(998, "Help");

// Keeps the order: all of `a`, then `b` from index A on. Tables of 14 and 12 controls give 26,
// with `b` starting at index 14. Numbers are not compared, so a control present in both tables
// would be listed twice.
template <size_t A, size_t B>
constexpr std::array<ControlResource, A + B> Join(const std::array<ControlResource, A>& a,
                                                  const std::array<ControlResource, B>& b) {
    std::array<ControlResource, A + B> joined{};
    std::copy(a.begin(), a.end(), joined.begin());
    std::copy(b.begin(), b.end(), joined.begin() + A);
    return joined;
}

}  // namespace frontend::tables
