// The global options dialogs of the Settings menu.
#include "frontend/resource_tables.h"
#include "frontend/resources.h"

namespace frontend {

using namespace tables;

namespace {

// Control tables for the four settings dialogs and the entry of the cleanup password. The dialog
// classes in options_dialogs.cpp address these controls by bare number, so renumbering one here
// means changing SetUp and Store there too. Combo entries hold no rows; SetUp supplies them.
constexpr ControlResource kAdvIniControls[] = {
    Text("Cluster Size Calculation"),
    FirstRadio(1100, "Auto Detect"),
    Radio(1101, "Manual"),
    Text("Cluster Size"),
    Combo(1102),
    Text("AFSC Level"),
    Combo(1103),
    Check(1104, "Manual Sub-Directory Creation Under OS/2"),
    Check(1105, "Sorted Extraction (PKZIP Only)"),
    Check(1106, "Sub-Directory Deletion"),
    Check(1107, "Use Atomic Lock Files"),
    Check(1108, "Windowed Compression"),
    Check(1109, "Windowed Decompression"),
    kOk,
    kCancel,
    kHelp,
};

// The fields show lower case while typing, but Store saves the paths in upper case.
constexpr ControlResource kCompressionPathsControls[] = {
    Text("ARJ Path"),   Edit(1100, kPathFieldLimit, win::kLowerCase),
    Text("LHA Path"),   Edit(1101, kPathFieldLimit, win::kLowerCase),
    Text("PKZIP Path"), Edit(1102, kPathFieldLimit, win::kLowerCase),
    kOk,                kCancel,
    kHelp,
};

// The numbers must match kInterfaces, which maps 1100 to BEGINNER, 1101 to INTERMEDIATE and 1102
// to ADVANCED.
constexpr ControlResource kInterfaceControls[] = {
    FirstRadio(1100, "Beginner"), Radio(1101, "Intermediate"), Radio(1102, "Advanced"),
    kOk,                          kCancel,                     kHelp,
};

// Holds two radio groups, 1102 to 1104 and 1105 to 1107. The second FirstRadio keeps them apart,
// so that a choice of screen writes and a choice of indicator can stand side by side.
constexpr ControlResource kVideoControls[] = {
    Text("Launch Compress As"),
    Combo(1100),
    Text("Launch Decompress As"),
    Combo(1101),
    Text("Screen Writes"),
    FirstRadio(1102, "&Auto Detect"),
    Radio(1103, "Use &BIOS"),
    Radio(1104, "Use &Direct"),
    Text("Scan Activity Indicator"),
    FirstRadio(1105, "File Count"),
    Radio(1106, "Twirling Bars"),
    Radio(1107, "&None"),
    kOk,
    kCancel,
    kHelp,
};

// Uses the same limit and styles as the password question of the cleanup dialogs. The two must
// agree, or a password entered here might not be typeable there.
constexpr ControlResource kEditPasswordControls[] = {
    Text("Password"),
    Edit(1100, 16, win::kUpperCase | win::kPassword),
    kOk,
    kCancel,
};

}  // namespace

const win::DialogResource kAdvIni = {"ADVINI", "Advanced Options", kAdvIniControls};
const win::DialogResource kCompressionPaths = {"COMPRESSIONPATHS", "Compression Paths", kCompressionPathsControls};
const win::DialogResource kInterface = {"INTERFACE", "User Interface", kInterfaceControls};
const win::DialogResource kVideo = {"VIDEO", "Video Options", kVideoControls};
const win::DialogResource kEditPassword = {"EDITPASSWORD", "Enter Password", kEditPasswordControls};

}  // namespace frontend
