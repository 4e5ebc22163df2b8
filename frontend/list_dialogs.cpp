// "SPECIAL2" and its three list dialogs: selective extraction and exclusion files, IN and OUT
// commands, resident-program commands before and after the program. A list is shown one entry
// a line and stored one entry per line; a list longer than its field is refused, never cut.
#include <string>
#include <vector>

#include "frontend/front_end_dialog.h"
#include "frontend/resources.h"
#include "frontend/sub_dialogs.h"

namespace frontend {

namespace {

// The kit's multi-line text of a list (entries one a line) and back.
std::string KitText(const std::vector<std::string>& entries) {
    std::string text;
    // Line feeds go between entries, not after the last one: "A" and "B" become "A\nB".
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text.push_back('\n');
        text += entries[i];
    }
    return text;
}

// Every line feed becomes "\r\n" and carriage returns already present are dropped, so "A\r\nB" and
// "A\nB" reach ListEntries as the same text.
std::vector<std::string> EntriesOf(const std::string& kitText) {
    std::string crlf;
    for (char c : kitText) {
        if (c == '\n') crlf += "\r\n";
        else if (c != '\r') crlf.push_back(c);
    }
    return ListEntries(crlf);
}

// Pointers to two switches and their lists, owned elsewhere; they must stay valid while the dialog
// runs, because Store writes through them.
struct ListPair {
    bool* first;
    std::vector<std::string>* firstList;
    bool* second;
    std::vector<std::string>* secondList;
};

// One class serves three dialog resources, which share the control ids 1100 to 1103: a switch and
// its list, twice. The ListPair decides which part of the record is edited.
class ListDialog : public FrontEndDialog {
public:
    ListDialog(const win::DialogResource& resource, FrontEnd& frontEnd, ListPair lists, bool switchesEnabled)
        : FrontEndDialog(resource, frontEnd, "Special Options"), lists_(lists), switchesEnabled_(switchesEnabled) {}

protected:
    void SetUp() override {
        SetChecked(1100, *lists_.first);
        SetText(1101, KitText(*lists_.firstList));
        SetChecked(1102, *lists_.second);
        SetText(1103, KitText(*lists_.secondList));
        // Disabled switches still show their stored state.
        SetEnabled(1100, switchesEnabled_);
        SetEnabled(1102, switchesEnabled_);
    }
    // Works in two stages: both lists are converted and measured before the first write, so a
    // refusal leaves the record as it was, even if only the second list is too long. A disabled
    // switch writes back the state SetUp gave it.
    bool Store() override {
        std::vector<std::string> first = EntriesOf(Text(1101));
        std::vector<std::string> second = EntriesOf(Text(1103));
        for (const std::vector<std::string>* list : {&first, &second}) {
            // Measures the list as ListText writes it, which is a separate check from the
            // control's own text limit in CanClose.
            if (ListText(*list).size() > static_cast<size_t>(kListTextLimit)) {
                ShowError("Error!",
                          "This list is longer than " + std::to_string(kListTextLimit) +
                              " characters. Please shorten it; nothing has been stored.",
                          win::BoxIcon::kExclamation);
                return false;
            }
        }
        *lists_.first = IsChecked(1100);
        *lists_.firstList = std::move(first);
        *lists_.second = IsChecked(1102);
        *lists_.secondList = std::move(second);
        return true;
    }

private:
    ListPair lists_;
    bool switchesEnabled_;
};

// Opens a ListDialog for each of its three buttons and keeps no copy of the lists, so what a
// ListDialog stores is in the editor's record at once, before this dialog closes.
class SpecialOptionsDialog : public FrontEndDialog {
public:
    explicit SpecialOptionsDialog(FrontEnd& frontEnd) : FrontEndDialog(kSpecial2, frontEnd, "Special Options") {}

protected:
    void Clicked(int id) override {
        settings::ProgramSettings& p = frontEnd_.editor.program;
        if (id == 1200) {
            // The selective switches can be changed only with ZIP compression; the lists
            // themselves stay editable.
            Run(kSelective, {&p.selectiveExtraction, &p.extractFiles, &p.selectiveExclusion, &p.excludeFiles},
                p.compressionType == settings::CompressionType::kZip);
        } else if (id == 1201) {
            Run(kInOut, {&p.useINCommands, &p.inCommands, &p.useOUTCommands, &p.outCommands}, true);
        } else if (id == 1202) {
            // The resident-program switches can be changed only for a DOS program.
            Run(kTsr,
                {&p.useTSRPreCommands, &p.tsrPreProgramCommands, &p.useTSRPostCommands, &p.tsrPostProgramCommands},
                p.applicationType == settings::ApplicationType::kDos);
        } else {
            // Other ids, the help button among them, go to the base class.
            FrontEndDialog::Clicked(id);
        }
    }

private:
    void Run(const win::DialogResource& resource, ListPair lists, bool switchesEnabled) {
        ListDialog dialog(resource, frontEnd_, lists, switchesEnabled);
        dialog.Execute();
    }
};

}  // namespace

void RunSpecialOptions(FrontEnd& frontEnd) {
    SpecialOptionsDialog dialog(frontEnd);
    dialog.Execute();
}

}  // namespace frontend
