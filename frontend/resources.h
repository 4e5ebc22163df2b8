// The front end's resources: the main window's menu and every dialog, each defined by one
// table (name, caption, controls with their numbers, kinds and texts) in the resources_*.cpp
// files, the single place to look for what a dialog holds. The numbers used in code are named
// here.
#pragma once

#include "platform/win/resource.h"

namespace frontend {

// ---- Menu 1000 and the main window's own commands ----
inline constexpr int kMenuId = 1000;
enum Command : int {
    kCmdFileNew = 24329,
    kCmdFileOpen = 24330,
    kCmdFileDelete = 201,
    kCmdFileExit = 24340,
    kCmdSettingsAdvanced = 305,
    kCmdSettingsCleanupFiles = 308,
    kCmdSettingsCleanupPassword = 306,
    kCmdSettingsCompressionPaths = 304,
    kCmdSettingsUserInterface = 303,
    kCmdSettingsVideo = 307,
    kCmdHelpContents = 901,
    kCmdHelpAbout = 999,
    kCmdRefresh = 400,
    kCmdOpenEditor = 401,
    kCmdDeriveNames = 402,
};

// The help button of every dialog that has one.
inline constexpr int kIdHelp = 998;

// ---- Program information file editor ----
enum EditorControl : int {
    kEdFileName = 1100,
    kEdExecutable = 1101,
    kEdParameters = 1102,
    kEdCompressedFile = 1103,
    kEdMaximumUsers = 1104,
    kEdLaunchAs = 1105,
    kEdArj = 1106,
    kEdIntZip = 1107,
    kEdLha = 1108,
    kEdNone = 1109,
    kEdPkzip = 1110,
    kEdUpdateOption = 1111,
    kEdQueryOption = 1112,
    kEdTestIntegrity = 1113,
    kEdWindowsApp = 1114,
    kEdDosApp = 1115,
    kEdFloppyButton = 201,
    kEdBrowse = 202,
    kEdAdvancedButton = 203,
    kEdSpecialButton = 204,
    kEdCompressionButton = 205,
    kEdTestRun = 207,
};

// The longest path a path field holds: a DOS path of this host reaches 255 characters.
inline constexpr int kPathFieldLimit = 255;
// The longest command or file list text.
inline constexpr int kListTextLimit = 2048;

extern const win::MenuResource kMainMenu;
extern const win::DialogResource kAboutBox;

extern const win::DialogResource kEditBeginner;
extern const win::DialogResource kEditIntermediate;
extern const win::DialogResource kEditAdvanced;

extern const win::DialogResource kAdvIni;
extern const win::DialogResource kCompressionPaths;
extern const win::DialogResource kInterface;
extern const win::DialogResource kVideo;
extern const win::DialogResource kEditPassword;

extern const win::DialogResource kPasswordProtected;
extern const win::DialogResource kCleanup;
extern const win::DialogResource kStatus;
extern const win::DialogResource kCleanupResults;

extern const win::DialogResource kAdvancedVif;
extern const win::DialogResource kSwappingVif;
extern const win::DialogResource kCompArj;
extern const win::DialogResource kCompIntZip;
extern const win::DialogResource kCompPkzip;
extern const win::DialogResource kFloppy;
extern const win::DialogResource kSpecial2;
extern const win::DialogResource kSelective;
extern const win::DialogResource kInOut;
extern const win::DialogResource kTsr;

}  // namespace frontend
