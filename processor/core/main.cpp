// VARNOPRC.EXE, the processor: one run over one managed program for one user, started by the
// front end with a mode word and the names of its hand-off files.
#include "processor/core/run_context.h"
#include "processor/core/run_end.h"
#include "processor/core/runtime_error_screen.h"
#include "processor/core/sequences.h"
#include "processor/textui/textui.h"

int main(int argc, char** argv) {
    textui::InitializeScreen();
    core::InstallRuntimeErrorScreen();
    core::RunContext context;
    return core::RunToEnd([&] { core::RunProcessor(context, argc, argv); });
}
