// The program information file editor.
#include "frontend/editor_dialog.h"

#include <cctype>

#include "frontend/launch_coordinator.h"
#include "frontend/resources.h"
#include "frontend/sub_dialogs.h"
#include "platform/dos/dos.h"
#include "platform/win/main_window.h"
#include "platform/win/ui.h"

namespace frontend {

namespace {

using settings::CompressionType;

// Edits the shared record frontEnd_.editor in a dialog whose controls depend on the level. SetUp
// fills the controls from the record; while the dialog is open, clicks and focus changes lead to
// DeriveNames and UpdateDependentControls, which write derived paths and corrected options
// straight into the record. Save collects the remaining control values and writes the file. Level
// tests stand ahead of the steps that touch controls of a higher level, so those tests must be
// kept when steps are moved.
const win::DialogResource& ResourceOf(EditorLevel level) {
    switch (level) {
        case EditorLevel::kBeginner: return kEditBeginner;
        case EditorLevel::kIntermediate: return kEditIntermediate;
        case EditorLevel::kAdvanced: return kEditAdvanced;
    }
    return kEditBeginner;
}

struct CompressionButton {
    int id;
    CompressionType type;
    const char* extension;
};

// SetUp, CheckedCompressionType and ArchiveExtension all walk this table, so a new compression
// type needs a row here. kIntZip and kZip share ".ZIP", so the extension alone does not tell the
// type. The "." of kEdNone turns WORD.EXE into "WORD.".
constexpr CompressionButton kCompressionButtons[] = {
    {kEdArj, CompressionType::kArj, ".ARJ"},   {kEdIntZip, CompressionType::kIntZip, ".ZIP"},
    {kEdLha, CompressionType::kLha, ".LZH"},   {kEdNone, CompressionType::kNone, "."},
    {kEdPkzip, CompressionType::kZip, ".ZIP"},
};

// The whole text must match, case included: "m1 -jm" is accepted, "M1" and "m3 -jm" are not.
// UpdateDependentControls replaces a rejected text with "m1".
bool IsArjOption(const std::string& option) {
    for (const char* arj : {"m0", "m1", "m2", "m3", "m4", "m1 -jm", "m2 -jm", "m1 -jm1", "m2 -jm1"}) {
        if (option == arj) return true;
    }
    return false;
}

// The same exact match for PKZIP; a rejected text, such as the "m1" left over from ARJ, becomes
// "en".
bool IsPkzipOption(const std::string& option) {
    for (const char* pkzip : {"e0", "es", "ef", "en", "ex"}) {
        if (option == pkzip) return true;
    }
    return false;
}

// The executable's directory without its trailing "\" ("C:\WORD.EXE" gives "C:").
std::string ExecutableDirectory(const std::string& executable) {
    std::string directory = DirectoryWithSlash(executable);
    // Without a "\" in the path the directory is empty, and pop_back on an empty string is
    // undefined.
    if (!directory.empty()) directory.pop_back();
    return directory;
}

}  // namespace

// The comparison is exact, so "Advanced" in mixed case, like an empty setting, gives the Beginner
// level.
EditorLevel EditorLevelFor(const std::string& userInterface) {
    if (userInterface == "ADVANCED") return EditorLevel::kAdvanced;
    if (userInterface == "INTERMEDIATE") return EditorLevel::kIntermediate;
    return EditorLevel::kBeginner;
}

// The base class is built before level_ is set, so the resource is chosen from the parameter and
// not from the member.
EditorDialog::EditorDialog(FrontEnd& frontEnd, EditorLevel level)
    : FrontEndDialog(ResourceOf(level), frontEnd, "Editing Files"), level_(level) {}

// Fills the controls in stages, one for each level, and returns once the dialog's own level is
// done.
void EditorDialog::SetUp() {
    EditorRecord& record = frontEnd_.editor;
    SetText(kEdFileName, frontEnd_.editedFileName);
    SetText(kEdExecutable, record.executablePath);
    SetText(kEdParameters, record.program.parameters);
    CheckRadio(record.program.applicationType == settings::ApplicationType::kDos ? kEdDosApp : kEdWindowsApp);
    // DeriveNames reads the text fields back, so they are filled before this call.
    DeriveNames();
    if (!AtLeast(EditorLevel::kIntermediate)) return;

    for (const CompressionButton& button : kCompressionButtons) SetChecked(button.id, false);
    for (int id : {kEdUpdateOption, kEdQueryOption, kEdTestIntegrity}) SetChecked(id, false);
    SetItems(kEdLaunchAs, {"Icon", "Window", "Full Screen"});
    const std::string& launch = record.program.launchProgramAs;
    // Any text other than "ICON" and "FULLSCREEN" selects "Window" at index 1. Save maps the
    // indexes back, so the order of the three items must stay the same in both places.
    SetSelection(kEdLaunchAs, launch == "ICON" ? 0 : launch == "FULLSCREEN" ? 2 : 1);
    // A compression type without a row in the table falls back to the kEdIntZip button, so one
    // button is chosen in every case.
    int checked = kEdIntZip;
    for (const CompressionButton& button : kCompressionButtons) {
        if (button.type == record.program.compressionType) checked = button.id;
    }
    CheckRadio(checked);
    SetChecked(kEdUpdateOption, record.program.updateOption);
    SetChecked(kEdQueryOption, record.program.queryOption);
    SetChecked(kEdTestIntegrity, record.program.testArchiveIntegrity);
    // This reads the radio buttons, so it has to follow CheckRadio; it may also clear the check
    // boxes set just above when the type does not support them.
    UpdateDependentControls();
    if (!AtLeast(EditorLevel::kAdvanced)) return;

    SetText(kEdCompressedFile, record.compressedFilePath);
    SetText(kEdMaximumUsers, record.program.programConcurrentAccess);
    UpdateDependentControls();
}

// The kIntZip fallback agrees with the ".ZIP" fallback of ArchiveExtension; change the two
// together.
CompressionType EditorDialog::CheckedCompressionType() const {
    for (const CompressionButton& button : kCompressionButtons) {
        if (IsChecked(button.id)) return button.type;
    }
    return CompressionType::kIntZip;
}

std::string EditorDialog::ArchiveExtension() const {
    for (const CompressionButton& button : kCompressionButtons) {
        if (IsChecked(button.id)) return button.extension;
    }
    return ".ZIP";
}

// Completes the file name and recomputes the paths that follow from the executable. It runs after
// many events, so it must bear repetition: once the name holds ":" and ".", another call leaves it
// as it is.
void EditorDialog::DeriveNames() {
    EditorRecord& record = frontEnd_.editor;
    std::string name = Text(kEdFileName);
    if (name.empty()) name = "untitled";
    if (name.find(':') == std::string::npos) name = frontEnd_.homeDirectory + name;
    if (name.find('.') == std::string::npos) name += ".VPF";
    SetText(kEdFileName, name);

    std::string executable = Text(kEdExecutable);
    bool fullPath = IsFullPath(executable);
    // The Beginner level has no compression buttons to read, so "C:\APPS\WORD.EXE" gives
    // "C:\APPS\WORD.ZIP" here; higher levels replace it below.
    if (fullPath) record.compressedFilePath = DirectoryWithSlash(executable) + BaseName(executable) + ".ZIP";
    // The parent and launch directories follow the executable until the matching alternate flag is
    // set; after that the chosen directory is left alone.
    if (!record.useAlternateParent && !executable.empty()) record.parentDirectory = ExecutableDirectory(executable);
    if (!record.program.useAlternateEXELaunchDirectory && !executable.empty())
        record.launchDirectory = ExecutableDirectory(executable);
    if (!AtLeast(EditorLevel::kIntermediate) || !fullPath) return;

    std::string extension = ArchiveExtension();
    record.compressedFilePath = DirectoryWithSlash(executable) + BaseName(executable) + extension;
    if (!AtLeast(EditorLevel::kAdvanced)) return;
    // A compressed file already entered keeps its directory and base name and changes only its
    // extension: "D:\ARC\WORD.ZIP" becomes "D:\ARC\WORD.ARJ" when ARJ is checked. An empty field
    // starts from the executable.
    std::string source = Text(kEdCompressedFile).empty() ? executable : Text(kEdCompressedFile);
    SetText(kEdCompressedFile, DirectoryWithSlash(source) + BaseName(source) + extension);
}

// Brings the controls and the record's options into line with the checked compression button. The
// record is changed at once, not at Save.
void EditorDialog::UpdateDependentControls() {
    bool none = IsChecked(kEdNone), arj = IsChecked(kEdArj), lha = IsChecked(kEdLha);
    bool pkzip = IsChecked(kEdPkzip), intZip = IsChecked(kEdIntZip);
    if (AtLeast(EditorLevel::kAdvanced)) {
        // These are the types for which OpenCompressionOptions opens no dialog.
        SetEnabled(kEdCompressionButton, !(lha || none));
        SetEnabled(kEdFloppyButton, pkzip);
    }
    // A box is unchecked before it is disabled, because Save reads its state whether it is enabled
    // or not.
    auto dependOn = [this](int id, bool disabled) {
        if (disabled) SetChecked(id, false);
        SetEnabled(id, !disabled);
    };
    // Update stays available for kEdIntZip and kEdPkzip, Query for everything but kEdNone, and the
    // integrity test for ARJ, LHA and PKZIP.
    dependOn(kEdUpdateOption, none || arj || lha);
    dependOn(kEdQueryOption, none);
    dependOn(kEdTestIntegrity, none || intZip);

    settings::ProgramSettings& program = frontEnd_.editor.program;
    // The option text is shared by the types, so a change of type can leave one that does not fit.
    // Going from ARJ to PKZIP turns "m1 -jm" into "en"; the other types leave the text untouched.
    if (arj && !IsArjOption(program.compressionOptions)) program.compressionOptions = "m1";
    else if (pkzip && !IsPkzipOption(program.compressionOptions)) program.compressionOptions = "en";
    // Each flag is cleared along with its message, so later calls stay silent unless the flag is
    // set again.
    if (!pkzip) {
        if (program.selectiveExtraction) {
            program.selectiveExtraction = false;
            ShowInformation("Selective Extraction can only be used in combination with PKUNZIP.  "
                            "Selective Extraction will now be disabled.");
        }
        if (program.selectiveExclusion) {
            program.selectiveExclusion = false;
            ShowInformation("Selective Exclusion can only be used in combination with PKUNZIP.  "
                            "Selective Exclusion will now be disabled.");
        }
    }
    // Derived last, so that the archive name takes the extension of the button now checked.
    DeriveNames();
}

// TSR commands go with DOS applications only, so choosing Windows clears both flags and tells the
// user about each one that was set.
void EditorDialog::ApplicationTypeClicked() {
    if (IsChecked(kEdDosApp)) return;
    settings::ProgramSettings& program = frontEnd_.editor.program;
    if (program.useTSRPreCommands) {
        program.useTSRPreCommands = false;
        ShowInformation("TSR Pre-Program Commands cannot be used in combination with a Windows "
                        "Application.  TSR Pre-Program Commands will now be disabled.");
    }
    if (program.useTSRPostCommands) {
        program.useTSRPostCommands = false;
        ShowInformation("TSR Post-Program Commands cannot be used in combination with a Windows "
                        "Application.  TSR Post-Program Commands will now be disabled.");
    }
}

bool EditorDialog::CheckField(int id, int) {
    if (id == kEdExecutable) {
        std::string text = Text(id);
        // An empty field passes, so the user can leave it blank. "WORD.EXE" is refused because it
        // has no ":" and no "\".
        if (!text.empty() && !IsFullPath(text)) {
            ShowError("Error!",
                      "Field text must be a full pathname such as C:\\WINWORD\\WORD.EXE or "
                      "C:\\AMIPRO\\AMIPRO.EXE",
                      win::BoxIcon::kExclamation);
            return false;
        }
    }
    // Below the Advanced level SetUp and Save leave this field alone, so there is nothing to
    // check.
    if (id == kEdMaximumUsers && AtLeast(EditorLevel::kAdvanced)) return CheckNumberRange(id, 1, 99);
    return true;
}

void EditorDialog::FocusLeft(int id) {
    if (id == kEdFileName || id == kEdExecutable || id == kEdParameters) DeriveNames();
}

void EditorDialog::Clicked(int id) {
    switch (id) {
        case kEdWindowsApp:
        case kEdDosApp: ApplicationTypeClicked(); return;
        case kEdArj:
        case kEdIntZip:
        case kEdLha:
        case kEdNone:
        case kEdPkzip: UpdateDependentControls(); return;
        case kEdBrowse: Browse(); return;
        case kEdTestRun: TestRun(); return;
        case kEdAdvancedButton:
            // The callback lets the advanced options dialog have this dialog's names derived again
            // for its level.
            RunAdvancedOptions(frontEnd_, [this] { DeriveNames(); });
            return;
        case kEdCompressionButton: OpenCompressionOptions(); return;
        case kEdFloppyButton: RunFloppyOptions(frontEnd_); return;
        case kEdSpecialButton:
            // The radio buttons otherwise reach the record only in Save, so they are copied first
            // for the special options to see the current choice.
            frontEnd_.editor.program.applicationType =
                IsChecked(kEdDosApp) ? settings::ApplicationType::kDos : settings::ApplicationType::kWindows;
            frontEnd_.editor.program.compressionType = CheckedCompressionType();
            RunSpecialOptions(frontEnd_);
            return;
        default: FrontEndDialog::Clicked(id);
    }
}

void EditorDialog::OpenCompressionOptions() {
    if (IsChecked(kEdArj)) RunArjOptions(frontEnd_);
    else if (IsChecked(kEdIntZip)) RunIntZipOptions(frontEnd_);
    else if (IsChecked(kEdPkzip)) RunPkzipOptions(frontEnd_);
}

// The base class check comes first, so Save runs only after it has passed. A false from either one
// keeps the dialog open.
bool EditorDialog::CanClose() {
    if (!FrontEndDialog::CanClose()) return false;
    return Save();
}

// Moves the controls into the record, then writes the file. The record and editedFileName are
// already updated when the overwrite question appears, and they stay so whatever the answer.
bool EditorDialog::Save() {
    EditorRecord& record = frontEnd_.editor;
    // A name typed just before closing may still be incomplete; this adds its directory and
    // extension before it is read.
    DeriveNames();
    frontEnd_.editedFileName = Text(kEdFileName);
    for (char& c : frontEnd_.editedFileName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    record.executablePath = Text(kEdExecutable);
    record.program.parameters = Text(kEdParameters);
    // Fields of a higher level are read only where they exist, so a file edited at the Beginner
    // level keeps its loaded launch mode, options and user limit.
    if (AtLeast(EditorLevel::kAdvanced)) {
        record.compressedFilePath = Text(kEdCompressedFile);
        record.program.programConcurrentAccess = Text(kEdMaximumUsers);
    }
    if (AtLeast(EditorLevel::kIntermediate)) {
        int launch = Selection(kEdLaunchAs);
        record.program.launchProgramAs = launch == 0 ? "ICON" : launch == 2 ? "FULLSCREEN" : "WINDOW";
        record.program.compressionType = CheckedCompressionType();
        record.program.updateOption = IsChecked(kEdUpdateOption);
        record.program.queryOption = IsChecked(kEdQueryOption);
        record.program.testArchiveIntegrity = IsChecked(kEdTestIntegrity);
    }
    record.program.applicationType =
        IsChecked(kEdDosApp) ? settings::ApplicationType::kDos : settings::ApplicationType::kWindows;
    const std::string& name = frontEnd_.editedFileName;
    if (name.empty()) return true;
    if (dos::Exists(name, dos::Existence::kReadableFile)) {
        int answer = win::ShowMessageBox("Overwrite File?",
                                         "The file " + name + " already exists.  Do you want to overwrite it?",
                                         win::BoxIcon::kQuestion, win::BoxButtons::kYesNoCancel);
        // No closes the editor without writing. Cancel, or any other answer but Yes, returns to
        // the editor.
        if (answer == win::kIdNo) return true;
        if (answer != win::kIdYes) return false;
    }
    if (SaveEditorRecord(name, record) != dos::kOk) {
        ShowError("Error!", "The file " + name + " could not be written.", win::BoxIcon::kExclamation);
        return false;
    }
    // The main window lists the home directory again, so a new file gets its icon.
    if (frontEnd_.mainWindow) frontEnd_.mainWindow->Events().Command(kCmdRefresh);
    return true;
}

void EditorDialog::Browse() {
    std::optional<std::string> chosen = win::ChooseFile("Browse", "*.*");
    if (!chosen) return;
    SetText(kEdExecutable, *chosen);
    // Setting the text from code is followed by an explicit derivation, so the paths match the
    // chosen file without waiting for the focus to leave the field.
    DeriveNames();
}

void EditorDialog::TestRun() {
    int answer = win::ShowMessageBox(
        "Warning!",
        "By running this program now, the current settings will be saved and this program will "
        "be executed through Varno Pro.  Do you want to continue?",
        win::BoxIcon::kQuestion, win::BoxButtons::kYesNo);
    if (answer != win::kIdYes) return;
    if (FrontEndDialog::CanClose()) Save();
    // The window is hidden for the launch and comes back here only when LaunchProgramFile returns
    // false.
    if (frontEnd_.mainWindow) frontEnd_.mainWindow->Hide();
    // The file just saved is the one launched.
    if (!LaunchProgramFile(frontEnd_, frontEnd_.editedFileName) && frontEnd_.mainWindow)
        frontEnd_.mainWindow->Show();
}

}  // namespace frontend
