// Talking to Program Manager.
//
// The group succeeds only when Program Manager acknowledges the commands as carried out, so
// a menu entry that could not be written is never reported as created. The item's path is
// quoted in the command, so a ',' or ')' in the destination cannot end it early.
#include "setup/program_group.h"

#include <memory>

#include "platform/win/dde.h"
#include "platform/win/ui.h"

namespace setup {

namespace {

constexpr char kGroupName[] = "Varno Pro For Windows";

void ShowDdeError(std::string_view text) {
    win::ShowMessageBox("Error", text, win::BoxIcon::kExclamation, win::BoxButtons::kOk);
}

}  // namespace

bool CreateProgramGroup(const std::string& destination) {
    std::unique_ptr<win::DdeServer> server = win::DdeInitiate("PROGMAN", "PROGMAN");
    if (!server) ShowDdeError("Cannot establish DDE link to Program Manager.");
    std::string commands = std::string("[CreateGroup(") + kGroupName + ")][AddItem(\"" + destination + "VARNOWIN.EXE\")]";
    if (!server || !server->Execute(commands)) {
        ShowDdeError("Program Manager DDE execute failed.");
        return false;
    }
    return true;
}

}  // namespace setup
