// Menu 1000 of the main window and the about box.
#include "frontend/resource_tables.h"
#include "frontend/resources.h"

namespace frontend {

using namespace tables;

namespace {

// The main window's menu is a flat table in which each item repeats the title of the menu it
// belongs to, and the about box is an ordinary control table. Both are published through the
// constants at the end.
constexpr win::MenuItemResource kMenuItems[] = {
    {kCmdFileNew, "&File", "&New", false},
    {kCmdFileOpen, "&File", "&Open...", false},
    {kCmdFileDelete, "&File", "&Delete", true},
    {kCmdFileExit, "&File", "E&xit", true},
    {kCmdSettingsAdvanced, "&Settings", "&Advanced", false},
    {kCmdSettingsCleanupFiles, "&Settings", "&Cleanup Files", false},
    {kCmdSettingsCleanupPassword, "&Settings", "C&leanup Password", false},
    {kCmdSettingsCompressionPaths, "&Settings", "Compression &Paths", false},
    {kCmdSettingsUserInterface, "&Settings", "User &Interface", false},
    {kCmdSettingsVideo, "&Settings", "&Video", false},
    {kCmdHelpContents, "&Help", "&Contents", false},
    {kCmdHelpAbout, "&Help", "&About...", true},
};

// The second entry is written out in full to give it number 1100, by which code can address it;
// entries made by Text all share one number.
constexpr ControlResource kAboutControls[] = {
    {900, ControlKind::kPicture, "1900", 0, win::kStyleNone},
    {1100, ControlKind::kStatic, "", 0, win::kStyleNone},
    Text("Keeps installed programs compressed while nobody uses them."),
    Text("Copyright the Varno Professional developers. All rights reserved."),
    kOk,
};

}  // namespace

const win::MenuResource kMainMenu = {kMenuId, kMenuItems};
const win::DialogResource kAboutBox = {"ABOUTBOX", "About Varno Pro", kAboutControls};

}  // namespace frontend
