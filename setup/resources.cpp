// The installer's menu and dialogs.
#include "setup/resources.h"

namespace setup {

namespace {

using win::ControlKind;
using win::ControlResource;
using win::kStaticId;

// Describes the installer's menu and dialogs as constant tables. Small helpers build the control
// records, each dialog lines them up in an array, and the resources at the end join an array to a
// name and a caption. Code reaches a control through its number, so fixed texts share kStaticId
// while texts that change or are typed in carry kFirstField or kSecondField.
constexpr ControlResource Text(std::string_view text) { return {kStaticId, ControlKind::kStatic, text, 0, win::kStyleNone}; }
constexpr ControlResource Field(int id) { return {id, ControlKind::kStatic, "", 0, win::kStyleNone}; }
constexpr ControlResource PathEdit(int id) { return {id, ControlKind::kEdit, "", kPathLimit, win::kStyleNone}; }
constexpr ControlResource kOk = {win::kIdOk, ControlKind::kButton, "OK", 0, win::kStyleNone};
constexpr ControlResource kCancel = {win::kIdCancel, ControlKind::kButton, "Cancel", 0, win::kStyleNone};

constexpr win::MenuItemResource kMenuItems[] = {
    {kCmdStartInstall, "&File", "Start Install", false},
    {kCmdExit, "&File", "E&xit", true},
};

constexpr ControlResource kAboutControls[] = {
    Field(kFirstField),
    Text("Installs Varno Professional For Windows."),
    Text("Copyright the Varno Professional developers. All rights reserved."),
    kOk,
};

constexpr ControlResource kInstallControls[] = {
    Text("Source Path"), PathEdit(kFirstField), Text("Destination Path"), PathEdit(kSecondField), kOk, kCancel,
};

constexpr ControlResource kWindowsControls[] = {
    Text("Enter the path to your Windows directory."), PathEdit(kFirstField),
    Text("Enter the path to your Windows System directory."), PathEdit(kSecondField), kOk, kCancel,
};

// Has no button: the notice is shown modeless during the copy, and the copying code closes it
// itself.
constexpr ControlResource kStatusControls[] = {
    Text("Installing files to the drive and directory you specified..."),
    Text("Copying the file"), Field(kFirstField),
    Text("To the file"), Field(kSecondField),
};

}  // namespace

// A const at namespace scope is private to its file unless declared extern first, so including
// resources.h is what lets other files link to these.
const win::MenuResource kSetupMenu = {kMenuId, kMenuItems};
const win::DialogResource kAboutBox = {"ABOUTBOX", "About", kAboutControls};
const win::DialogResource kInstallDialog = {"INSTALL", "Install", kInstallControls};
const win::DialogResource kWindowsDialog = {"WINDIR", "Windows Directory", kWindowsControls};
const win::DialogResource kStatusDialog = {"STATUS", "Please Wait!", kStatusControls};

}  // namespace setup
