// The option sub-dialogs of the Advanced editor: advanced options, swapping, the three
// compression option dialogs and the floppy options.
#include "frontend/sub_dialogs.h"

#include <string>

#include "frontend/front_end_dialog.h"
#include "frontend/radio_choice.h"
#include "frontend/resources.h"

namespace frontend {

namespace {

using settings::FloppyFormat;
using settings::IntZipCompressionMode;
using settings::SwapMode;

// A sub-dialog: set up from the record, stored into it on OK.
class SubDialog : public FrontEndDialog {
public:
    // Hands the resource, the front end and the help keyword straight to FrontEndDialog; the
    // derived classes differ only in these values and in their overrides.
    SubDialog(const win::DialogResource& resource, FrontEnd& frontEnd, std::string_view helpKeyword)
        : FrontEndDialog(resource, frontEnd, helpKeyword) {}

protected:
    // Returns a reference into the editor's record, not a copy, so whatever Store() assigns
    // through it changes the record at once.
    settings::ProgramSettings& Program() { return frontEnd_.editor.program; }
    // Clears every radio button and check box before the set-up puts the record in.
    void ClearChoices() {
        // Walks every control of the dialog but touches only radio buttons and check boxes; edit
        // fields and lists keep their contents and must be set by SetUp() itself.
        for (const win::ControlState& control : Controls()) {
            win::ControlKind kind = control.resource->kind;
            if (kind == win::ControlKind::kRadioButton || kind == win::ControlKind::kCheckBox)
                SetChecked(control.resource->id, false);
        }
    }
};

// Two check boxes each govern one edit field: 1101 enables 1102 and 1103 enables 1104. The
// swapping settings are not edited here but in a second dialog opened by button 206.
class AdvancedOptionsDialog : public SubDialog {
public:
    explicit AdvancedOptionsDialog(FrontEnd& frontEnd) : SubDialog(kAdvancedVif, frontEnd, "Advanced Options") {}

protected:
    void SetUp() override {
        ClearChoices();
        // The values come from two levels: the directory texts and useAlternateParent sit in the
        // editor record itself, the other flags in its program settings.
        EditorRecord& record = frontEnd_.editor;
        SetChecked(1100, record.program.compressDecompressOnly);
        SetChecked(1101, record.useAlternateParent);
        SetText(1102, record.parentDirectory);
        SetChecked(1103, record.program.useAlternateEXELaunchDirectory);
        SetText(1104, record.launchDirectory);
        // Must come after the SetChecked() calls, because it reads the boxes and not the record.
        UpdateEnabled();
    }
    void Clicked(int id) override {
        if (id == 1101 || id == 1103) UpdateEnabled();
        // The nested dialog runs to its end inside this click and stores into the same record on
        // its own OK. Cancelling this dialog afterwards therefore does not take the swapping
        // values back.
        if (id == 206) RunSwapping();
        SubDialog::Clicked(id);
    }
    bool Store() override {
        EditorRecord& record = frontEnd_.editor;
        record.program.compressDecompressOnly = IsChecked(1100);
        record.useAlternateParent = IsChecked(1101);
        // The directory text is stored whether or not its box is checked, so a directory entered
        // earlier survives switching the option off and on again.
        record.parentDirectory = Text(1102);
        record.program.useAlternateEXELaunchDirectory = IsChecked(1103);
        record.launchDirectory = Text(1104);
        return true;
    }

private:
    // Derives both enabled states from the boxes as they are now, so it can be called at any time
    // and in any order after set-up.
    void UpdateEnabled() {
        SetEnabled(1102, IsChecked(1101));
        SetEnabled(1104, IsChecked(1103));
    }
    // Defined below SwappingDialog, since the body needs that class to be complete.
    void RunSwapping();
};

// Edits three pairs of swap mode and trip point. All overrides loop over Rows(), so a further pair
// needs only a new row there.
class SwappingDialog : public SubDialog {
public:
    explicit SwappingDialog(FrontEnd& frontEnd) : SubDialog(kSwappingVif, frontEnd, "Swapping") {}

protected:
    void SetUp() override {
        for (const Row& row : Rows()) {
            SetItems(row.list, {"Default Swap", "Auto Swap", "Always Swap", "Never Swap"});
            // The enum value serves directly as the list index, so the order of the four items
            // must match the numbering of SwapMode; Store() casts the index back the same way.
            SetSelection(row.list, static_cast<int>(*row.swap));
            SetText(row.tripPoint, std::to_string(*row.trip));
        }
    }
    bool CheckField(int id, int) override {
        for (const Row& row : Rows()) {
            // Only the trip point fields have a range, 0 to 655360 inclusive; other ids, the lists
            // among them, fall through and are accepted.
            if (id == row.tripPoint) return CheckNumberRange(id, 0, 655360);
        }
        return true;
    }
    bool Store() override {
        for (const Row& row : Rows()) {
            // Index 1, 2 or 3 is cast to the mode of that number, so 2 stores the mode shown as
            // "Always Swap". Index 0 and anything out of range, such as a negative index, become
            // kDefault.
            int index = Selection(row.list);
            *row.swap = index >= 1 && index <= 3 ? static_cast<SwapMode>(index) : SwapMode::kDefault;
            // When the field yields no number, the trip point already in the record stays.
            if (std::optional<long> trip = NumberIn(row.tripPoint)) *row.trip = static_cast<int32_t>(*trip);
        }
        return true;
    }

private:
    // Ties two control ids to the two settings they edit. The pointers own nothing and point into
    // the editor's record.
    struct Row {
        int list;
        int tripPoint;
        SwapMode* swap;
        int32_t* trip;
    };
    // Built afresh on each call, so the pointers are taken from the current record and need not be
    // kept between calls.
    std::vector<Row> Rows() {
        settings::ProgramSettings& p = Program();
        return {{1100, 1101, &p.programSwap, &p.programTripPoint},
                {1102, 1103, &p.inFileSwap, &p.inFileTripPoint},
                {1104, 1105, &p.outFileSwap, &p.outFileTripPoint}};
    }
};

// The result of Execute() is not needed: on OK the values are already in the record, and on Cancel
// nothing has to be done.
void AdvancedOptionsDialog::RunSwapping() {
    SwappingDialog swapping(frontEnd_);
    swapping.Execute();
}

// Maps each radio button to the exact text kept in compressionOptions; button 1106, for example,
// stands for "m2 -jm".
constexpr RadioOption<std::string_view> kArjOptions[] = {
    {1100, "m0"},     {1101, "m1"},     {1102, "m2"},      {1103, "m3"},      {1104, "m4"},
    {1105, "m1 -jm"}, {1106, "m2 -jm"}, {1107, "m1 -jm1"}, {1108, "m2 -jm1"},
};

class ArjOptionsDialog : public SubDialog {
public:
    explicit ArjOptionsDialog(FrontEnd& frontEnd) : SubDialog(kCompArj, frontEnd, "ARJ Compression Options") {}

protected:
    void SetUp() override {
        ClearChoices();
        // compressionOptions is also written by the PKZIP dialog, so it may hold a text such as
        // "ex" that appears in none of these rows. SetUp() and Store() both pass "m1" last and
        // should be changed together.
        CheckRadioFor<std::string_view>(*this, kArjOptions, Program().compressionOptions, "m1");
        SetChecked(1109, Program().testTemporaryArchive);
    }
    bool Store() override {
        Program().compressionOptions = std::string(CheckedRadioValue<std::string_view>(*this, kArjOptions, "m1"));
        Program().testTemporaryArchive = IsChecked(1109);
        return true;
    }
};

// The pairs are spelled out, so the order of the buttons does not depend on the numbering of the
// enum.
constexpr RadioOption<IntZipCompressionMode> kIntZipModes[] = {
    {1100, IntZipCompressionMode::kBestMethod}, {1101, IntZipCompressionMode::kDeflate},
    {1102, IntZipCompressionMode::kImplode},    {1103, IntZipCompressionMode::kShrink},
    {1104, IntZipCompressionMode::kStore},
};

class IntZipOptionsDialog : public SubDialog {
public:
    explicit IntZipOptionsDialog(FrontEnd& frontEnd)
        : SubDialog(kCompIntZip, frontEnd, "Internal ZIP Compression Options") {}

protected:
    void SetUp() override {
        ClearChoices();
        CheckRadioFor<IntZipCompressionMode>(*this, kIntZipModes, Program().intZipCompressionMode,
                                             IntZipCompressionMode::kBestMethod);
        SetText(1105, std::to_string(Program().intZipDeflateLevel));
        SetText(1106, std::to_string(Program().intZipMatchLength));
        SetText(1107, std::to_string(Program().intZipRepetitions));
    }
    // The upper limits fit the types Store() casts to: 9 fits uint8_t, while 288 and 960 need
    // uint16_t. Widening a range means checking the cast as well.
    bool CheckField(int id, int) override {
        if (id == 1105) return CheckNumberRange(id, 1, 9);
        if (id == 1106) return CheckNumberRange(id, 4, 288);
        if (id == 1107) return CheckNumberRange(id, 4, 960);
        return true;
    }
    bool Store() override {
        settings::ProgramSettings& p = Program();
        p.intZipCompressionMode =
            CheckedRadioValue<IntZipCompressionMode>(*this, kIntZipModes, IntZipCompressionMode::kBestMethod);
        // Each number is stored on its own; a field that yields none leaves its old setting in
        // place without holding up the other two.
        if (std::optional<long> level = NumberIn(1105)) p.intZipDeflateLevel = static_cast<uint8_t>(*level);
        if (std::optional<long> length = NumberIn(1106)) p.intZipMatchLength = static_cast<uint16_t>(*length);
        if (std::optional<long> repetitions = NumberIn(1107)) p.intZipRepetitions = static_cast<uint16_t>(*repetitions);
        return true;
    }
};

// These texts go into the same compressionOptions field as the ARJ ones, so storing either dialog
// replaces the choice made in the other.
constexpr RadioOption<std::string_view> kPkzipOptions[] = {
    {1100, "e0"}, {1101, "es"}, {1102, "ef"}, {1103, "en"}, {1104, "ex"},
};

// The switches of ZIPCompressionOptions, in the order their letters are written.
struct PkzipSwitch {
    int id;
    char letter;
};
// The ids are deliberately not ascending: 1107 comes before 1106 so that '(' is written before
// ')'.
constexpr PkzipSwitch kPkzipSwitches[] = {
    {1105, '3'}, {1107, '('}, {1106, ')'}, {1108, '+'}, {1109, '-'}, {1110, '~'},
};

class PkzipOptionsDialog : public SubDialog {
public:
    explicit PkzipOptionsDialog(FrontEnd& frontEnd)
        : SubDialog(kCompPkzip, frontEnd, "PKZIP Compression Options") {}

protected:
    void SetUp() override {
        ClearChoices();
        CheckRadioFor<std::string_view>(*this, kPkzipOptions, Program().compressionOptions, "en");
        // A box is checked when its letter occurs anywhere in the string, so the order and
        // repetition of letters in the record do not matter here.
        for (const PkzipSwitch& option : kPkzipSwitches)
            SetChecked(option.id, Program().zipCompressionOptions.find(option.letter) != std::string::npos);
    }
    bool Store() override {
        Program().compressionOptions = std::string(CheckedRadioValue<std::string_view>(*this, kPkzipOptions, "en"));
        // The string is rebuilt from nothing in table order. With 1105, 1106 and 1107 checked it
        // becomes "3()"; with no box checked it is empty, and letters outside the table are not
        // carried over.
        std::string letters;
        for (const PkzipSwitch& option : kPkzipSwitches) {
            if (IsChecked(option.id)) letters.push_back(option.letter);
        }
        Program().zipCompressionOptions = letters;
        return true;
    }
};

constexpr RadioOption<FloppyFormat> kFloppyFormats[] = {
    {1100, FloppyFormat::kErase},   {1101, FloppyFormat::kQuick},  {1102, FloppyFormat::kFull},
    {1103, FloppyFormat::kLdQuick}, {1104, FloppyFormat::kLdFull},
};

// The simplest of the dialogs: one radio group and one check box, with no fields to range-check
// and therefore no CheckField().
class FloppyOptionsDialog : public SubDialog {
public:
    explicit FloppyOptionsDialog(FrontEnd& frontEnd) : SubDialog(kFloppy, frontEnd, "Floppy Options") {}

protected:
    void SetUp() override {
        ClearChoices();
        CheckRadioFor<FloppyFormat>(*this, kFloppyFormats, Program().floppyFormat, FloppyFormat::kErase);
        SetChecked(1105, Program().floppyDosVerify);
    }
    bool Store() override {
        Program().floppyFormat = CheckedRadioValue<FloppyFormat>(*this, kFloppyFormats, FloppyFormat::kErase);
        Program().floppyDosVerify = IsChecked(1105);
        return true;
    }
};

// Runs one dialog for callers that need no follow-up; the result is dropped because the dialog
// stores its own values on OK.
template <typename DialogType>
void RunModal(FrontEnd& frontEnd) {
    DialogType dialog(frontEnd);
    dialog.Execute();
}

}  // namespace

void RunAdvancedOptions(FrontEnd& frontEnd, const std::function<void()>& deriveNames) {
    AdvancedOptionsDialog dialog(frontEnd);
    // The callback runs only after the new values are in the record, so it can work from them. It
    // must hold a callable, since invoking an empty std::function throws.
    if (dialog.Execute() == win::kIdOk) deriveNames();
}

void RunArjOptions(FrontEnd& frontEnd) { RunModal<ArjOptionsDialog>(frontEnd); }
void RunIntZipOptions(FrontEnd& frontEnd) { RunModal<IntZipOptionsDialog>(frontEnd); }
void RunPkzipOptions(FrontEnd& frontEnd) { RunModal<PkzipOptionsDialog>(frontEnd); }
void RunFloppyOptions(FrontEnd& frontEnd) { RunModal<FloppyOptionsDialog>(frontEnd); }

}  // namespace frontend
