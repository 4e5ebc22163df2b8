// A group of radio buttons that stands for one value: which button a value checks (a fallback
// for values the group does not know) and which value the checked button gives.
#pragma once

#include <span>

#include "platform/win/dialog.h"

namespace frontend {

template <typename Value>
struct RadioOption {
    int id;
    Value value;
};

// Clears the group and checks the button of `value`, or the one of `fallback`.
template <typename Value>
void CheckRadioFor(win::Dialog& dialog, std::span<const RadioOption<Value>> options, const Value& value,
                   const Value& fallback) {
    for (const RadioOption<Value>& option : options) dialog.SetChecked(option.id, false);
    for (const RadioOption<Value>& option : options) {
        if (option.value == value) return dialog.CheckRadio(option.id);
    }
    for (const RadioOption<Value>& option : options) {
        if (option.value == fallback) return dialog.CheckRadio(option.id);
    }
}

// The value of the checked button, or `fallback` when none is checked.
template <typename Value>
Value CheckedRadioValue(const win::Dialog& dialog, std::span<const RadioOption<Value>> options,
                        const Value& fallback) {
    for (const RadioOption<Value>& option : options) {
        if (dialog.IsChecked(option.id)) return option.value;
    }
    return fallback;
}

}  // namespace frontend
