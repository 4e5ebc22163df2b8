// The program information file editor at its three levels of detail (Beginner, Intermediate,
// Advanced): setting up from the editor's record, deriving the names, the controls that depend
// on the compression type, the field checks, saving with the overwrite question, Browse and
// Test Run.
#pragma once

#include <string>

#include "frontend/front_end_dialog.h"

namespace frontend {

enum class EditorLevel { kBeginner, kIntermediate, kAdvanced };

// The level the UserInterface setting chooses ("ADVANCED", "INTERMEDIATE", else Beginner).
EditorLevel EditorLevelFor(const std::string& userInterface);

class EditorDialog : public FrontEndDialog {
public:
    EditorDialog(FrontEnd& frontEnd, EditorLevel level);

    // Command 402: the name derivation of this dialog's level.
    void DeriveNames();

protected:
    void SetUp() override;
    void Clicked(int id) override;
    bool CheckField(int id, int next) override;
    void FocusLeft(int id) override;
    bool CanClose() override;

private:
    bool AtLeast(EditorLevel level) const { return level_ >= level; }
    // The extension of the checked compression type (".ZIP" when none is checked).
    std::string ArchiveExtension() const;
    settings::CompressionType CheckedCompressionType() const;
    void UpdateDependentControls();
    void ApplicationTypeClicked();
    // The saving steps; true when the editor closes.
    bool Save();
    void Browse();
    void TestRun();
    void OpenCompressionOptions();

    EditorLevel level_;
};

}  // namespace frontend
