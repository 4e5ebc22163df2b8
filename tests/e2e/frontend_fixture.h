// The common ground of the front end's and the installer's scenarios: a test drive C: with
// helpers to put files on it; for the front end the home directory C:\VARNOWIN\ holding a
// VARNOWIN.INI and the runs of VARNOWIN.EXE with a UI script.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/e2e/frontend_run.h"
#include "tests/support/temp_drive.h"

namespace varno_test {

inline constexpr char kFrontEndIni[] = "INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=NO\r\n";

// A test drive C: and its files by their paths on it.
class DriveCTest : public ::testing::Test {
protected:
    // The host path of a path on drive C: ("VARNOWIN/X.VPF").
    std::string Host(const std::string& relative) const { return drives_.Host('C') + "/" + relative; }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        WriteHostFile(Host(relative), text);
    }
    std::string Read(const std::string& relative) const { return ReadHostFile(Host(relative)); }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }

    TempDrives drives_{"C"};
};

class FrontEndTest : public DriveCTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(Host("VARNOWIN"));
        Write("VARNOWIN/VARNOWIN.INI", kFrontEndIni);
    }

    // The processor and the command interpreter beside it, as setup installs them.
    void InstallProcessor(const std::string& home) const {
        const auto replace = std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy_file(DistDirectory() + "/VARNOPRC.EXE", Host(home + "/VARNOPRC.EXE"), replace);
        std::filesystem::copy_file(std::string(std::getenv("VARNO_BIN_DIR")) + "/COMMAND.COM",
                                   Host(home + "/COMMAND.COM"), replace);
    }

    // Runs the icon window (the about box at start closed first) with `script`.
    FrontEndRun RunWindow(std::vector<std::string> script, const EnvironmentChanges& changes = {}) {
        script.insert(script.begin(), "click ABOUTBOX 1");
        return RunVarnoWin({}, script, drives_.Root() + "/scratch", changes);
    }
    FrontEndRun RunWith(const std::vector<std::string>& arguments, const std::vector<std::string>& script = {},
                        const EnvironmentChanges& changes = {}) {
        return RunVarnoWin(arguments, script, drives_.Root() + "/scratch", changes);
    }
};

}  // namespace varno_test
