// The three levels of the program information file editor: each level lists the controls of
// the one before it first, then its own.
#include "frontend/resource_tables.h"
#include "frontend/resources.h"

namespace frontend {

using namespace tables;

namespace {

// The three editor layouts are put together at compile time from one common table and the
// additions of each level. Intermediate adds to the common controls, and Advanced adds to the
// finished Intermediate table, so a change to the common table reaches all three. The array sizes
// are written by hand: an entry too many does not compile, but one too few leaves an empty control
// at the end.
constexpr std::array<ControlResource, 14> kCommon = {{
    Text("VPF Filename"),
    Edit(kEdFileName, kPathFieldLimit, win::kLowerCase),
    Text("Executable File"),
    Edit(kEdExecutable, kPathFieldLimit, win::kLowerCase),
    Text("Parameters"),
    Edit(kEdParameters, 128),
    Text("Application Type"),
    FirstRadio(kEdWindowsApp, "Windows App"),
    Radio(kEdDosApp, "DOS App"),
    kOk,
    kCancel,
    kHelp,
    Button(kEdBrowse, "Browse"),
    Button(kEdTestRun, "Test Run"),
}};

// Kept apart from the common table because it tells beginners how to get more options and would be
// wrong on the other two levels.
constexpr std::array<ControlResource, 1> kBeginnerNote = {{
    Text("Varno Pro will use internal compression to compress the program you specify.  For "
         "more advanced options, select Interface from the Settings menu, choose Intermediate "
         "or Advanced and more options will display on this screen."),
}};

// Starts a second radio group at ARJ, separate from the application type group in the common
// table.
constexpr std::array<ControlResource, 12> kIntermediateAdds = {{
    Text("Launch Program As"),
    Combo(kEdLaunchAs),
    Text("Compression Type"),
    FirstRadio(kEdArj, "ARJ"),
    Radio(kEdIntZip, "Internal ZIP"),
    Radio(kEdLha, "LHA"),
    Radio(kEdNone, "None"),
    Radio(kEdPkzip, "PKZIP"),
    Text("Compression Options"),
    Check(kEdUpdateOption, "Update Option"),
    Check(kEdQueryOption, "Query Option"),
    Check(kEdTestIntegrity, "Test Integrity"),
}};

// Three digits at most, so Maximum Users can hold up to 999.
constexpr std::array<ControlResource, 8> kAdvancedAdds = {{
    Text("Compressed File"),
    Edit(kEdCompressedFile, kPathFieldLimit, win::kLowerCase),
    Text("Maximum Users"),
    Edit(kEdMaximumUsers, 3, win::kNumeric),
    Button(kEdAdvancedButton, "Advanced"),
    Button(kEdCompressionButton, "Compression"),
    Button(kEdFloppyButton, "Floppy"),
    Button(kEdSpecialButton, "Special"),
}};

// The sizes come out as 14 + 1 = 15, 14 + 12 = 26 and 26 + 8 = 34. The order of the definitions
// matters, since the third uses the second.
constexpr auto kBeginnerControls = Join(kCommon, kBeginnerNote);
constexpr auto kIntermediateControls = Join(kCommon, kIntermediateAdds);
constexpr auto kAdvancedControls = Join(kIntermediateControls, kAdvancedAdds);

}  // namespace

const win::DialogResource kEditBeginner = {"EDITBEGINNER", "Edit .VPF File", kBeginnerControls};
const win::DialogResource kEditIntermediate = {"EDITINTERMEDIATE", "Edit .VPF File", kIntermediateControls};
const win::DialogResource kEditAdvanced = {"EDITADVANCED", "Edit .VPF File", kAdvancedControls};

}  // namespace frontend
