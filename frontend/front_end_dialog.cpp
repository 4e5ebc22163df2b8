// The common behaviour of the front end's dialogs.
#include "frontend/front_end_dialog.h"

#include <cstdio>

#include "frontend/resources.h"
#include "platform/win/ui.h"

namespace frontend {

// Gives the front end's dialogs one way to answer the help button, refuse over-long text and check
// numbers. Clicked handles help itself and passes other ids to win::Dialog; CanClose checks the
// field lengths before Store may write the record. The help keyword is kept as a view, so its
// characters must outlive the dialog.
FrontEndDialog::FrontEndDialog(const win::DialogResource& resource, FrontEnd& frontEnd,
                               std::optional<std::string_view> helpKeyword)
    : win::Dialog(resource), frontEnd_(frontEnd), helpKeyword_(helpKeyword) {}

void FrontEndDialog::Clicked(int id) {
    if (id == kIdHelp) {
        OpenHelp(frontEnd_, helpKeyword_.value_or(""));
        return;
    }
    win::Dialog::Clicked(id);
}

bool FrontEndDialog::CanClose() {
    // The first over-long field stops the closing: it gets the focus and Store is not called.
    for (const win::ControlState& control : Controls()) {
        int id = control.resource->id;
        if (!TextExceedsLimit(id)) continue;
        ShowError("Error!",
                  "The text \"" + control.text + "\" is longer than the " +
                      std::to_string(control.resource->limit) +
                      " characters this field holds. Please shorten it.",
                  win::BoxIcon::kExclamation);
        MoveFocus(id);
        return false;
    }
    return Store();
}

std::optional<long> FrontEndDialog::NumberIn(int id) const {
    std::string text = Text(id);
    long value = 0;
    bool digits = false;
    for (char c : text) {
        // Plus signs are skipped wherever they stand: "+12" gives 12, while "+" alone has no digit
        // and gives nothing.
        if (c == '+') continue;
        if (c < '0' || c > '9') return std::nullopt;
        // Stopping here keeps value at or below 1000000009, which still fits a 32-bit long.
        if (value > 100000000) return value;  // far beyond every range
        value = value * 10 + (c - '0');
        digits = true;
    }
    if (!digits) return std::nullopt;
    return value;
}

bool FrontEndDialog::CheckNumberRange(int id, long lo, long hi) {
    std::optional<long> value = NumberIn(id);
    // An empty or non-numeric field fails just like a number outside the range.
    if (value && *value >= lo && *value <= hi) return true;
    char text[80];
    std::snprintf(text, sizeof text, "Value is not in the range %ld to %ld.", lo, hi);
    ShowError("Validator", text);
    return false;
}

void ShowError(std::string_view caption, std::string_view text, win::BoxIcon icon) {
    win::ShowMessageBox(caption, text, icon, win::BoxButtons::kOk);
}

void ShowInformation(std::string_view text) {
    win::ShowMessageBox("Information", text, win::BoxIcon::kExclamation, win::BoxButtons::kOk);
}

}  // namespace frontend
