// Shared pieces of the settings tests: a reporter that records what the readers show and turns
// "end the run" into an exception, and a home directory on a temporary drive.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/settings_reporter.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace settings_test {

// Thrown where the processor would end the run.
struct RunEnded {
    int messageNumber = 0;       // 0 for an input/output failure
    std::string insertedText;
    uint16_t dosError = 0;
};

struct DisplayBox {
    std::string title;
    std::vector<std::string> lines;
};

class RecordingReporter : public settings::SettingsReporter {
public:
    [[noreturn]] void FailStartup(uint8_t messageNumber, std::string_view insertedText) override {
        throw RunEnded{messageNumber, std::string(insertedText), 0};
    }
    [[noreturn]] void FailInputOutput(uint16_t dosError) override {
        throw RunEnded{0, "", dosError};
    }
    void ShowTestDisplay(std::string_view title, const std::vector<std::string>& lines) override {
        boxes.push_back({std::string(title), lines});
    }

    std::vector<DisplayBox> boxes;
};

// C:\VARNO\ on a fresh temporary drive; files are put there through the host.
class HomeDirectory {
public:
    static constexpr std::string_view kHome = "C:\\VARNO\\";

    HomeDirectory() { std::filesystem::create_directory(HostDir()); }

    std::string HostDir() const { return drives_.Host('C') + "/VARNO"; }
    const varno_test::TempDrives& Drives() const { return drives_; }

    void Put(const std::string& name, std::string_view content) const {
        varno_test::WriteHostFile(HostDir() + "/" + name, content);
    }
    std::string Get(const std::string& name) const { return varno_test::ReadHostFile(HostDir() + "/" + name); }
    // Every host path under the drive, to show that nothing was created or removed.
    std::vector<std::string> Listing() const {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drives_.Host('C'))) {
            paths.push_back(entry.path().string());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

private:
    varno_test::TempDrives drives_{"C"};
};

}  // namespace settings_test
