// The state the parts of the front end share for the life of its process: the fixed texts,
// the home directory and its file paths, the front-end settings record (what the options
// dialogs edit), the editor's program record with the name of the file being edited, and the
// main window.
//
// Host decisions: the home directory is a DOS path of the drive map (VARNOWIN, else
// C:\VARNOWIN\, else the current directory).
#pragma once

#include <string>
#include <string_view>

#include "common/settings/global_settings.h"
#include "frontend/editor_record.h"

namespace win {
class MainWindow;
}

namespace frontend {

inline constexpr std::string_view kMainCaption = "Varno Pro For Windows";
inline constexpr std::string_view kProductTitle = "Varno Professional For Windows v2.02";
inline constexpr std::string_view kVersionText = "2.02";
inline constexpr int kMaxEditedNameLength = 128;

struct FrontEnd {
    std::string homeDirectory;   // ends in "\" (or ":" / empty for odd values)
    std::string settingsPath;    // home + "VARNOWIN.INI"
    std::string helpPath;        // home + "VARNOWIN.HLP"
    std::string processorPath;   // home + "VARNOPRC.EXE"
    std::string startupDrive;    // "C:"

    settings::GlobalSettings settings;  // the front-end settings record
    EditorRecord editor;                // the editor's program record
    std::string editedFileName;         // the file being edited

    win::MainWindow* mainWindow = nullptr;
};

// Steps 6 and 7 of start-up: the home directory (VARNOWIN, else C:\VARNOWIN\; the current
// directory when that one does not exist) and the paths built on it.
void DetermineHomeDirectory(FrontEnd& frontEnd);

// The help keyword buttons: opens the help file at `keyword` (empty: its index).
void OpenHelp(const FrontEnd& frontEnd, std::string_view keyword);

}  // namespace frontend
