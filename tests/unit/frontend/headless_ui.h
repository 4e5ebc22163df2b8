// In-process tests of the front end's dialogs: the window kit runs headless with no script (a
// box takes the answer that changes nothing) and writes its UI log to a file of the test
// process, which a test reads from a mark on.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/host_files.h"

namespace varno_test {

class HeadlessUi {
public:
    HeadlessUi() {
        static const std::string path = [] {
            std::string log = (std::filesystem::temp_directory_path() / ("varno-ui-" + std::to_string(getpid()) + ".log")).string();
            setenv("VARNO_UI", "headless", 1);
            setenv("VARNO_UI_LOG", log.c_str(), 1);
            unsetenv("VARNO_UI_SCRIPT");
            return log;
        }();
        path_ = path;
        mark_ = ReadHostFile(path_).size();
    }
    // What the kit logged since this object was made.
    std::string Log() const { return ReadHostFile(path_).substr(mark_); }

private:
    std::string path_;
    size_t mark_ = 0;
};

}  // namespace varno_test
