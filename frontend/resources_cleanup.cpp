// The dialogs of the cleanup of working files and of its password question.
#include "frontend/resource_tables.h"
#include "frontend/resources.h"

namespace frontend {

using namespace tables;

namespace {

// Four constant tables describe the password question, the warning, the progress notice and the
// result list of the signal file cleanup, and the definitions at the end join each to its name and
// caption. The password field takes 16 characters, upper-cased and masked.
constexpr ControlResource kPasswordProtectedControls[] = {
    Text("Password"),
    Edit(1100, 16, win::kUpperCase | win::kPassword),
    kOk,
    kCancel,
};

// The answers carry kIdYes and kIdNo, so code that runs this dialog must not test for kIdOk.
constexpr ControlResource kCleanupControls[] = {
    Text("This procedure erases all signal files from the Varno Pro sub-directory.  Use with caution!"),
    Text("Make sure that all programs using Varno Pro are closed before performing this "
         "operation.  Network supervisors must make sure that no other users are currently "
         "accessing programs that use Varno Pro."),
    Text("Do you want to continue?"),
    Button(win::kIdYes, "Yes"),
    Button(win::kIdNo, "No"),
};

// Has no button, so the user is given no control to close it with.
constexpr ControlResource kStatusControls[] = {
    Text("Varno Pro is searching for and deleting all signal files."),
    Text("Please wait!"),
};

constexpr ControlResource kCleanupResultsControls[] = {
    List(1100),
    kOk,
    kHelp,
};

}  // namespace

// The extern declarations in resources.h give these constants external linkage; without that
// include, const would keep them local to this file.
const win::DialogResource kPasswordProtected = {"PASSWORDPROTECTED", "Item is Protected!", kPasswordProtectedControls};
const win::DialogResource kCleanup = {"CLEANUP", "Signal File Cleanup", kCleanupControls};
const win::DialogResource kStatus = {"STATUS", "Please Wait!", kStatusControls};
const win::DialogResource kCleanupResults = {"CLEANUP_RESULTS", "Deleted Files", kCleanupResultsControls};

}  // namespace frontend
