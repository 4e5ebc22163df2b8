// VARNOWIN.EXE, the front end: the icon window of the managed programs, or, given a program
// information file name, one launch of that program.
#include <string>
#include <vector>

#include "frontend/front_end_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> parameters(argv + 1, argv + argc);
    return frontend::RunFrontEnd(parameters);
}
