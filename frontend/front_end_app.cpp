// The icon window and its menu.
#include "frontend/front_end_app.h"

#include "frontend/cleanup.h"
#include "frontend/cleanup_password.h"
#include "frontend/editor_dialog.h"
#include "frontend/front_end_dialog.h"
#include "frontend/icon_layout.h"
#include "frontend/launch_coordinator.h"
#include "frontend/options_dialogs.h"
#include "frontend/resources.h"
#include "platform/dos/dos.h"
#include "platform/win/main_window.h"
#include "platform/win/ui.h"

namespace frontend {

namespace {

// Runs the main window: its handler turns menu commands and icon clicks into dialogs, launches and
// file operations. RunFrontEnd owns the FrontEnd state and lends it by reference to the handler,
// which passes it on to the dialogs. The editor works on the record held there, so a command
// prepares that record before opening the editor. Icons come from the files in the home directory
// and are read again after a save or a deletion.
class AboutBox : public win::Dialog {
public:
    AboutBox() : win::Dialog(kAboutBox) {}

    // The about box is centred on the screen.
    win::Rect Placement(const win::Rect& size, const win::Rect&, int screenWidth, int screenHeight) const override {
        return {(screenWidth - size.width) / 2, (screenHeight - size.height) / 2, size.width, size.height};
    }

protected:
    void SetUp() override { SetText(1100, kProductTitle); }
};

class IconWindowApp : public win::MainWindow::Handler {
public:
    explicit IconWindowApp(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}

    void Command(int command) override {
        switch (command) {
            case kCmdFileNew:
                // The record and the name are both reset, so nothing of the file edited before
                // carries over; the editor then proposes "untitled".
                frontEnd_.editor = NewFileRecord();
                frontEnd_.editedFileName.clear();
                OpenEditor();
                break;
            case kCmdFileOpen: OpenFile(); break;
            case kCmdFileDelete: DeleteFile(); break;
            case kCmdFileExit: frontEnd_.mainWindow->RequestClose(); break;
            case kCmdSettingsAdvanced: RunAdvancedSettings(frontEnd_); break;
            case kCmdSettingsCleanupFiles: RunCleanup(frontEnd_); break;
            case kCmdSettingsCleanupPassword: EditCleanupPassword(frontEnd_); break;
            case kCmdSettingsCompressionPaths: RunCompressionPaths(frontEnd_); break;
            case kCmdSettingsUserInterface: RunUserInterface(frontEnd_); break;
            case kCmdSettingsVideo: RunVideoOptions(frontEnd_); break;
            case kCmdHelpContents: OpenHelp(frontEnd_, ""); break;
            case kCmdHelpAbout: ShowAbout(); break;
            // EditorDialog::Save sends this command after writing a file.
            case kCmdRefresh: Refresh(); break;
            // Opens the editor on the record as it stands, without loading or resetting it.
            case kCmdOpenEditor: OpenEditor(); break;
            default: break;
        }
    }

    void IconDoubleClicked(const std::string& title) override {
        frontEnd_.mainWindow->Hide();
        Launch(frontEnd_, title + ".VPF", {});
    }

    void IconRightClicked(const std::string& title) override {
        // The title is the file name without directory and extension: "WORD" stands for
        // "C:\VARNOWIN\WORD.VPF" when that is the home directory.
        LoadForEditing(frontEnd_.homeDirectory + title + ".VPF");
        OpenEditor();
    }

    bool CanClose() override {
        return win::ShowMessageBox("Confirm", "Are you sure you want to exit\rVarno Professional For Windows?",
                                   win::BoxIcon::kQuestion, win::BoxButtons::kYesNo) == win::kIdYes;
    }

    // Arranges the titles already shown for the new height without reading the directory, unlike
    // Refresh, which lists the files again.
    void Resized() override {
        win::MainWindow& window = *frontEnd_.mainWindow;
        if (!window.Visible()) return;
        std::vector<std::string> titles;
        for (const win::IconTile& tile : window.Icons()) titles.push_back(tile.title);
        IconLayout layout = LayOutIcons(titles, window.Outer().height);
        window.SetIcons(std::move(layout.tiles));
        window.SetHorizontalScroll(layout.columns - 1, 1);
    }

    void FirstShown() override { ShowAbout(); }

    void Refresh() {
        win::MainWindow& window = *frontEnd_.mainWindow;
        IconLayout layout = LayOutIcons(ListIconTitles(frontEnd_.homeDirectory), window.Outer().height);
        window.SetIcons(std::move(layout.tiles));
        window.SetHorizontalScroll(layout.columns - 1, 1);
    }

private:
    void OpenEditor() {
        // The level is read at each opening, so a changed setting applies from the next editor on.
        EditorDialog editor(frontEnd_, EditorLevelFor(frontEnd_.settings.userInterface));
        editor.Execute();
    }

    // When loading fails the record holds the new-file defaults and the name stays set. The
    // callers open the editor all the same, and saving there creates the file under that name.
    void LoadForEditing(const std::string& path) {
        frontEnd_.editedFileName = path;
        if (!LoadEditorRecord(path, &frontEnd_.editor))
            ShowError("Error!", "The file " + path + " could not be found!");
    }

    void OpenFile() {
        frontEnd_.editor = NewFileRecord();
        std::optional<std::string> chosen = win::ChooseFile("File Open", frontEnd_.homeDirectory + "*.VPF");
        if (!chosen) return;
        LoadForEditing(*chosen);
        OpenEditor();
    }

    void DeleteFile() {
        std::optional<std::string> chosen = win::ChooseFile("File Delete", frontEnd_.homeDirectory + "*.VPF");
        if (!chosen) return;
        // The upper-case copy is only for the question; the deletion uses the path as it was
        // chosen.
        std::string upper = *chosen;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (win::ShowMessageBox("Confirm", "Are you sure you want to delete the file " + upper + "?",
                                win::BoxIcon::kQuestion, win::BoxButtons::kYesNo) != win::kIdYes)
            return;
        if (dos::DeleteFile(*chosen) != dos::kOk) {
            ShowError("Error!", "Could not erase file!", win::BoxIcon::kExclamation);
            return;
        }
        // Reached only after a successful deletion, so the icon disappears together with its file.
        Refresh();
    }

    void ShowAbout() {
        AboutBox about;
        about.Execute();
    }

    FrontEnd& frontEnd_;
};

}  // namespace

// The order of the locals matters: the window is declared last and so destroyed first, while the
// handler and the state it refers to still exist.
int RunFrontEnd(const std::vector<std::string>& parameters) {
    FrontEnd frontEnd;
    frontEnd.editor = NewFileRecord();
    // A launch from the command line comes before the window is made, so mainWindow is still null
    // during it. The icon window follows once Launch returns.
    if (!parameters.empty()) Launch(frontEnd, "", parameters);

    IconWindowApp app(frontEnd);
    win::MainWindow window(std::string(kMainCaption), kMainMenu, win::DefaultMainWindowRect(), app);
    // The handler reaches the window through this pointer, and Refresh below dereferences it
    // without a test.
    frontEnd.mainWindow = &window;
    window.SetStatusPanes({{"Double-click on icon to run.", 200}, {"Right-click on icon to edit.", 200}});
    // The settings path and the icon list both depend on the home directory, so it is determined
    // before the settings are loaded and the icons are listed.
    DetermineHomeDirectory(frontEnd);
    LoadFrontEndSettings(frontEnd);
    app.Refresh();
    window.Show();
    win::RunMessageLoop(window);
    return 0;
}

}  // namespace frontend
