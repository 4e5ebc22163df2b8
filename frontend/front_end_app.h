// The front end's program: start-up, the icon window with its menu, File New, Open and Delete,
// the exit question and the about box.
#pragma once

#include <string>
#include <vector>

namespace frontend {

// Runs VARNOWIN with its command-line parameters (without the program name); the exit code.
int RunFrontEnd(const std::vector<std::string>& parameters);

}  // namespace frontend
