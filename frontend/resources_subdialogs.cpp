// The sub-dialogs of the Advanced editor.
#include "frontend/resource_tables.h"
#include "frontend/resources.h"

namespace frontend {

using namespace tables;

namespace {

// One control table for each sub-dialog of the editor, joined to its name and caption at the end.
// Numbering starts again at 1100 in nearly every table, so a number has a meaning only together
// with its dialog. The tables fix text lengths and radio groups but set no initial state;
// "(default)" in a label is only text.
constexpr ControlResource kAdvancedVifControls[] = {
    Check(1100, "Compress / Decompress Program Only  (Do Not Execute)"),
    Check(1101, "Use Alternate Directory As Program Parent Directory"),
    Edit(1102, kPathFieldLimit, win::kLowerCase),
    Check(1103, "Use Alternate Directory To Launch Executable Program"),
    Edit(1104, kPathFieldLimit, win::kLowerCase),
    Button(206, "Swapping"),
    kOk,
    kCancel,
    kHelp,
};

// Three pairs of a list and its trip point: even numbers are the lists, and the next odd number is
// the field that goes with it. Six digits allow trip points up to 999999.
constexpr ControlResource kSwappingVifControls[] = {
    Text("Program Swapping"),      Combo(1100), Text("Trip Point"), Edit(1101, 6, win::kNumeric),
    Text("IN Commands Swapping"),  Combo(1102), Text("Trip Point"), Edit(1103, 6, win::kNumeric),
    Text("OUT Commands Swapping"), Combo(1104), Text("Trip Point"), Edit(1105, 6, win::kNumeric),
    kOk,                           kCancel,     kHelp,
};

// The nine switch choices, 1100 to 1108, form one group, so the -jm variants exclude the plain -m
// ones. Check box 1109 is independent of them.
constexpr ControlResource kCompArjControls[] = {
    FirstRadio(1100, "-m0 switch"),
    Radio(1101, "-m1 switch"),
    Radio(1102, "-m2 switch"),
    Radio(1103, "-m3 switch"),
    Radio(1104, "-m4 switch"),
    Radio(1105, "-m1 -jm switch"),
    Radio(1106, "-m2 -jm switch"),
    Radio(1107, "-m1 -jm1 switch"),
    Radio(1108, "-m2 -jm1 switch"),
    Check(1109, "Test Temporary ARJ Archive"),
    kOk,
    kCancel,
    kHelp,
};

// The limits bound the number of digits, not the value: the level can be 0 to 9, and the two
// Implode fields accept anything up to 999. A narrower range has to be enforced by the code that
// reads them.
constexpr ControlResource kCompIntZipControls[] = {
    FirstRadio(1100, "Use Best Method (default)"),
    Radio(1101, "Deflate"),
    Radio(1102, "Implode"),
    Radio(1103, "Shrink"),
    Radio(1104, "Store"),
    Text("Deflate Level"),
    Edit(1105, 1, win::kNumeric),
    Text("Implode Match Length"),
    Edit(1106, 3, win::kNumeric),
    Text("Implode Repetitions"),
    Edit(1107, 3, win::kNumeric),
    kOk,
    kCancel,
    kHelp,
};

// The group starts at e0, but the choice labelled as default is en, 1103. The start of a group
// therefore says nothing about which button is to be checked.
constexpr ControlResource kCompPkzipControls[] = {
    FirstRadio(1100, "e0  (No Compression / Store)"),
    Radio(1101, "es  (Super-Fast Compression)"),
    Radio(1102, "ef  (Fast Compression)"),
    Radio(1103, "en  (Normal Compression) (default)"),
    Radio(1104, "ex  (Maximum Compression)"),
    Check(1105, "Disable 32-Bit Instruction Usage"),
    Check(1106, "Disable DPMI Support"),
    Check(1107, "Use Slow MemCopy"),
    Check(1108, "Disable EMS Usage"),
    Check(1109, "Disable XMS/UMB Usage"),
    Check(1110, "Disable Network Detection"),
    kOk,
    kCancel,
    kHelp,
};

// Erasing and the four ways of formatting exclude one another, while DOS Verify can be combined
// with any of them.
constexpr ControlResource kFloppyControls[] = {
    FirstRadio(1100, "Erase All Files and Sub-directories"),
    Radio(1101, "Format Destination Diskette  (Quick Format)"),
    Radio(1102, "Format Destination Diskette  (Full Format)"),
    Radio(1103, "Format Low-Density Disk In High-Density Drive  (Quick Format)"),
    Radio(1104, "Format Low-Density Disk In High-Density Drive  (Full Format)"),
    Check(1105, "Use DOS Verify"),
    kOk,
    kCancel,
    kHelp,
};

// The buttons are numbered from 1200, clear of the 1100 range used for the fields and choices of
// the other tables.
constexpr ControlResource kSpecial2Controls[] = {
    Button(1200, "Selective Extraction / Selective Exclusion"),
    Button(1201, "Program IN / OUT Commands"),
    Button(1202, "TSR Pre/Post Program Commands"),
    kOk,
    kCancel,
    kHelp,
};

// Each check box is followed by its list, 1100 with 1101 and 1102 with 1103. The next two tables
// keep these numbers and limits, so a change of layout here should be weighed for all three.
constexpr ControlResource kSelectiveControls[] = {
    Check(1100, "Use Selective Extraction"), MultiLineEdit(1101, kListTextLimit),
    Check(1102, "Use Selective Exclusion"),  MultiLineEdit(1103, kListTextLimit),
    kOk,                                     kCancel,
    kHelp,
};

constexpr ControlResource kInOutControls[] = {
    Check(1100, "Use IN Commands"),  MultiLineEdit(1101, kListTextLimit),
    Check(1102, "Use OUT Commands"), MultiLineEdit(1103, kListTextLimit),
    kOk,                             kCancel,
    kHelp,
};

constexpr ControlResource kTsrControls[] = {
    Check(1100, "Use TSR Pre-Program Commands"),  MultiLineEdit(1101, kListTextLimit),
    Check(1102, "Use TSR Post-Program Commands"), MultiLineEdit(1103, kListTextLimit),
    kOk,                                          kCancel,
    kHelp,
};

}  // namespace

// Shares its caption with the global dialog kAdvIni; only the resource name tells the two apart.
const win::DialogResource kAdvancedVif = {"ADVANCEDVIF", "Advanced Options", kAdvancedVifControls};
const win::DialogResource kSwappingVif = {"SWAPPINGVIF", "Swapping", kSwappingVifControls};
const win::DialogResource kCompArj = {"COMP_ARJ", "ARJ Compression Options", kCompArjControls};
const win::DialogResource kCompIntZip = {"COMP_INTZIP", "Internal ZIP Compression Options", kCompIntZipControls};
const win::DialogResource kCompPkzip = {"COMP_PKZIP", "PKZIP Compression Options", kCompPkzipControls};
const win::DialogResource kFloppy = {"FLOPPY", "Floppy Options", kFloppyControls};
const win::DialogResource kSpecial2 = {"SPECIAL2", "Special Options", kSpecial2Controls};
const win::DialogResource kSelective = {"SELECTIVE", "Selective Extraction / Exclusion Files", kSelectiveControls};
const win::DialogResource kInOut = {"IN_OUT", "IN / OUT Commands", kInOutControls};
const win::DialogResource kTsr = {"TSR", "TSR Pre / Post Program Commands", kTsrControls};

}  // namespace frontend
