// Finding the home directory at start-up, and opening the help file that lives there.
#include "frontend/front_end.h"
#include "platform/dos/dos.h"
#include "platform/win/ui.h"

namespace frontend {

void DetermineHomeDirectory(FrontEnd& frontEnd) {
    std::string home = dos::GetEnvironment("VARNOWIN");
    if (home.empty()) home = "C:\\VARNOWIN\\";
    std::string full;
    if (dos::FullPath(home, &full) == dos::kOk && dos::ChangeDirectory(full) == dos::kOk) {
        home = full;
    } else {
        dos::GetCurrentDirectory(0, &home);
    }
    // The paths below are plain concatenations, so home needs its trailing separator.
    if (!home.empty() && home.back() != '\\' && home.back() != ':') home.push_back('\\');
    frontEnd.homeDirectory = home;
    frontEnd.processorPath = home + "VARNOPRC.EXE";
    frontEnd.startupDrive = std::string(1, dos::GetCurrentDrive()) + ":";
    frontEnd.settingsPath = home + "VARNOWIN.INI";
    frontEnd.helpPath = home + "VARNOWIN.HLP";
}

void OpenHelp(const FrontEnd& frontEnd, std::string_view keyword) {
    win::ShowHelp(frontEnd.helpPath, keyword);
}

}  // namespace frontend
