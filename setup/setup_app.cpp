// The installer's main window and its one command.
#include "setup/setup_app.h"

#include <string>

#include "platform/dos/dos.h"
#include "platform/win/dialog.h"
#include "platform/win/main_window.h"
#include "platform/win/ui.h"
#include "setup/file_copy.h"
#include "setup/install_files.h"
#include "setup/install_paths.h"
#include "setup/program_group.h"
#include "setup/resources.h"

namespace setup {

namespace {

// Takes the user from the main window's menu through the dialogs, the copying and the closing
// message. One InstallPaths object, owned by the window's handler, carries the data: the dialogs
// write into it by reference, and the copy loop and the Program Manager step read it afterwards.
// The dialogs do their checking in CanClose, where false keeps them open with the focus on the
// edit to correct. The Windows directories are asked for inside the closing of the install dialog,
// so both must be accepted before copying starts.
void ShowNotice(std::string_view caption, std::string_view text) {
    win::ShowMessageBox(caption, text, win::BoxIcon::kExclamation, win::BoxButtons::kOk);
}

// Any result other than Yes counts as a refusal.
bool AskYes(std::string_view caption, std::string_view text) {
    return win::ShowMessageBox(caption, text, win::BoxIcon::kQuestion, win::BoxButtons::kYesNo) == win::kIdYes;
}

class AboutBox : public win::Dialog {
public:
    AboutBox() : win::Dialog(kAboutBox) {}

protected:
    void SetUp() override { SetText(kFirstField, kSetupTitle); }
};

// A dialog of two path edits: each read back with a trailing "\"; a path longer than its edit
// holds is refused, never cut short.
class PathPairDialog : public win::Dialog {
public:
    // Keeps references, not copies, so both strings must outlive the dialog.
    PathPairDialog(const win::DialogResource& resource, std::string& first, std::string& second)
        : win::Dialog(resource), first_(first), second_(second) {}

protected:
    void SetUp() override {
        SetText(kFirstField, first_);
        SetText(kSecondField, second_);
    }

    // Reads both edits into the paths; false (the focus on the edit) when one is too long.
    bool ReadPaths() {
        // Both edits are checked before either path is written, so a refusal leaves both stored
        // paths as they were.
        for (int id : {kFirstField, kSecondField}) {
            if (!TextExceedsLimit(id)) continue;
            ShowNotice("Error!", "The path " + Text(id) + " is longer than the " + std::to_string(kPathLimit) +
                                     " characters this field holds.");
            MoveFocus(id);
            return false;
        }
        // "C:\APP" is stored as "C:\APP\", so a file name can be appended directly.
        first_ = WithTrailingBackslash(Text(kFirstField));
        second_ = WithTrailingBackslash(Text(kSecondField));
        return true;
    }

    // Shows the missing-directory error for `path` and puts the focus on `id`.
    bool RefuseMissing(const std::string& path, int id) {
        win::ShowMessageBox("Error!", "The directory " + WithoutTrailingBackslash(path) + " does not exist.",
                            win::BoxIcon::kStop, win::BoxButtons::kOk);
        MoveFocus(id);
        return false;
    }

    std::string& first_;
    std::string& second_;
};

// WINDIR: the Windows and Windows System directories, which must exist.
class WindowsDirectoryDialog : public PathPairDialog {
public:
    explicit WindowsDirectoryDialog(InstallPaths& paths)
        : PathPairDialog(kWindowsDialog, paths.windows, paths.system) {}

protected:
    // ReadPaths must come first, because the checks look at the stored paths and not at the edits.
    // Only the first missing directory is reported; the paths stay stored even when refused.
    bool CanClose() override {
        if (!ReadPaths()) return false;
        if (!DirectoryExists(first_)) return RefuseMissing(first_, kFirstField);
        if (!DirectoryExists(second_)) return RefuseMissing(second_, kSecondField);
        return true;
    }
};

// INSTALL: source and destination; a missing destination is created with consent, then the
// Windows directories are asked for.
class InstallDialog : public PathPairDialog {
public:
    explicit InstallDialog(InstallPaths& paths)
        : PathPairDialog(kInstallDialog, paths.source, paths.destination), paths_(paths) {}

protected:
    bool CanClose() override {
        if (!ReadPaths()) return false;
        if (!DirectoryExists(second_)) {
            std::string shown = WithoutTrailingBackslash(second_);
            if (!AskYes("Create Directory?", "The destination directory " + shown + " does not exist.  Create it?")) {
                MoveFocus(kSecondField);
                return false;
            }
            // Happens before the Windows directories are asked for, so the new directory remains
            // even if the user cancels there.
            if (!CreateDirectoryPath(second_)) {
                win::ShowMessageBox("Error!", "The directory " + shown + " could not be created.",
                                    win::BoxIcon::kStop, win::BoxButtons::kOk);
                MoveFocus(kSecondField);
                return false;
            }
        }
        // Cancelling this inner dialog returns false and leaves the install dialog open. Pressing
        // OK again then finds the destination present and comes straight back here.
        WindowsDirectoryDialog windows(paths_);
        return windows.Execute() == win::kIdOk;
    }

private:
    // The base class knows just two strings; the whole object is needed to hand the Windows paths
    // to the next dialog.
    InstallPaths& paths_;
};

// Copies the file list under the STATUS notice; true when every copy succeeded (a settings
// file left in place counts as success).
bool CopyFileList(const InstallPaths& paths) {
    win::Dialog status(kStatusDialog);
    win::ShowModelessDialog(status);
    bool failed = false;
    // A failed file does not end the loop: it gets its own message, the remaining files are still
    // tried, and the result is false.
    for (const InstallFile& file : InstallFileList()) {
        std::string source = SourceName(paths, file);
        std::string target = TargetName(paths, file);
        status.SetText(kFirstField, source);
        status.SetText(kSecondField, target);
        // The loop does not return to the window's message loop between files, so the new names
        // are brought to the screen explicitly.
        win::UpdateModelessDialog(status);
        // The tests run left to right, so the question appears only for the settings file, and
        // only when a readable one is already at the target.
        if (file.source == kSettingsFileName && dos::Exists(target, dos::Existence::kReadableFile) &&
            win::ShowMessageBox("Warning!",
                                "The file " + target + " already exists.  Overwrite it?  (We recommend no.)",
                                win::BoxIcon::kQuestion, win::BoxButtons::kYesNo) != win::kIdYes) {
            win::UpdateModelessDialog(status);
            continue;
        }
        CopyResult result = CopyInstallFile(source, target);
        if (result != CopyResult::kCopied) {
            ShowNotice("Error!", CopyErrorText(result));
            failed = true;
        }
    }
    win::CloseModelessDialog(status);
    return !failed;
}

// The order of the conditions matters, since they ask and act: the group is offered only after a
// complete copy and created only after a Yes. Declining still ends with the success message. When
// creation fails, CreateProgramGroup has shown its own message before this one.
void ReportOutcome(bool copied, const InstallPaths& paths) {
    constexpr char kDone[] = "The installation process has been completed successfully!";
    if (!copied) {
        ShowNotice("Error!", "The installation process was NOT completed successfully!");
    } else if (!AskYes("Confirm", "Create a Program Manager group and icon now?")) {
        ShowNotice("Done!", kDone);
    } else if (CreateProgramGroup(paths.destination)) {
        ShowNotice("Done!", kDone);
    } else {
        ShowNotice("Error!",
                   "The program files were installed successfully, but Setup could not create a group and/or item "
                   "within Program Manager.");
    }
}

class SetupWindow : public win::MainWindow::Handler {
public:
    // The window's constructor needs the handler, so the handler gets its window afterwards. This
    // must happen before a command arrives, as window_ is null until then.
    void Attach(win::MainWindow& window) { window_ = &window; }

    void Command(int command) override {
        if (command == kCmdStartInstall) StartInstall();
        if (command == kCmdExit) window_->RequestClose();
    }
    void IconDoubleClicked(const std::string&) override {}
    void IconRightClicked(const std::string&) override {}
    bool CanClose() override { return true; }
    void Resized() override {}
    void FirstShown() override {
        AboutBox about;
        about.Execute();
    }

private:
    void StartInstall() {
        InstallDialog install(paths_);
        // The copy runs first, as the argument, and its result selects the final message. A
        // cancelled dialog skips both, but the window closes either way.
        if (install.Execute() == win::kIdOk) ReportOutcome(CopyFileList(paths_), paths_);
        window_->Close();
    }

    win::MainWindow* window_ = nullptr;
    InstallPaths paths_ = DefaultInstallPaths();
};

}  // namespace

int RunSetup() {
    // Declared before the window that refers to it, so it is destroyed after it.
    SetupWindow app;
    win::MainWindow window(std::string(kSetupTitle), kSetupMenu, win::DefaultMainWindowRect(), app);
    app.Attach(window);
    window.Show();
    win::RunMessageLoop(window);
    // The exit code is 0 even after a failed or cancelled installation; the user learns the
    // outcome from the message boxes.
    return 0;
}

}  // namespace setup
