// SETUP.EXE, the installer of Varno Professional For Windows.
#include "setup/setup_app.h"

int main() { return setup::RunSetup(); }
