// Runs a program for the screens' tests as a child process, with the screen's own variables
// (VARNO_KEYS, VARNO_SCREEN_LOG, VARNO_HEADLESS) taken out of the inherited environment unless
// the test sets them, and finds the demo program.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace textui_test {

using ProgramResult = varno_test::ChildResult;

inline std::string DemoPath() {
    const char* bin = std::getenv("VARNO_BIN_DIR");
    return std::string(bin ? bin : ".") + "/textui_demo";
}

inline ProgramResult RunProgram(const std::vector<std::string>& arguments,
                                varno_test::EnvironmentChanges environment) {
    for (const char* name : {"VARNO_KEYS", "VARNO_SCREEN_LOG", "VARNO_HEADLESS"}) {
        environment.emplace(name, std::nullopt);  // kept when the test gives a value
    }
    return varno_test::RunChild(arguments, environment);
}

}  // namespace textui_test
