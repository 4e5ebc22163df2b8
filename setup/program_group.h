// The Program Manager group of the installation, created through DDE: the group "Varno Pro
// For Windows" with an item for the installed front end.
#pragma once

#include <string>

namespace setup {

// Creates the group and its item for destination + "VARNOWIN.EXE", showing the installer's
// messages when it cannot. True when Program Manager has acknowledged the commands.
bool CreateProgramGroup(const std::string& destination);

}  // namespace setup
