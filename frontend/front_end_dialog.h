// What every dialog of the front end has in common: its help button, the refusal of a text
// that does not fit its field (never cut short), and the field checks (full path, number
// range) with their messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/front_end.h"
#include "platform/win/dialog.h"
#include "platform/win/ui.h"

namespace frontend {

class FrontEndDialog : public win::Dialog {
public:
    // `helpKeyword`: the keyword its help button asks for; nothing for the help index.
    FrontEndDialog(const win::DialogResource& resource, FrontEnd& frontEnd,
                   std::optional<std::string_view> helpKeyword);

protected:
    void Clicked(int id) override;
    // Refuses texts longer than their fields, then Store().
    bool CanClose() override;
    // Stores the controls into the record; false keeps the dialog open.
    virtual bool Store() { return true; }

    // The range check of a number field: shows the range message and fails outside lo ... hi.
    bool CheckNumberRange(int id, long lo, long hi);
    // The number a numeric field holds (digits and "+"), or nothing.
    std::optional<long> NumberIn(int id) const;

    FrontEnd& frontEnd_;

private:
    std::optional<std::string_view> helpKeyword_;
};

// The message boxes of the front end.
void ShowError(std::string_view caption, std::string_view text, win::BoxIcon icon = win::BoxIcon::kNone);
void ShowInformation(std::string_view text);  // "Information", exclamation icon

}  // namespace frontend
