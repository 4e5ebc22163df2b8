// Fuzzes the settings-file readers: the input's first byte picks the reader (VARNOWIN.INI or a
// program information file) and test mode, the rest is written as that file on a temporary
// drive C: and read with the processor's readers. A failure the readers report (a numbered
// message or a DOS error) is recorded by a reporter that throws instead of ending the run; a
// test-mode display is recorded too. Whatever the bytes, the readers must end with settings or
// a report, and touch no memory they do not own.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/global_settings.h"
#include "common/settings/program_settings.h"
#include "common/settings/settings_reporter.h"
#include "platform/dos/dos.h"

namespace {

constexpr std::string_view kHome = "C:\\";

// A drive C: of our own under the temporary directory, made once, with a program directory
// C:\APPS so that a program information file naming it gets past the directory check.
const std::string& DriveRoot() {
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::create_directory(pattern + "/APPS");
        setenv("VARNO_DRIVES", ("C=" + pattern).c_str(), 1);
        dos::ResetNamespace();
        return pattern;
    }();
    return root;
}

// Thrown by the reporter's failure methods in place of ending the run.
struct ReportedFailure {};

class ThrowingReporter : public settings::SettingsReporter {
public:
    [[noreturn]] void FailStartup(uint8_t, std::string_view) override { throw ReportedFailure{}; }
    [[noreturn]] void FailInputOutput(uint16_t) override { throw ReportedFailure{}; }
    void ShowTestDisplay(std::string_view, const std::vector<std::string>& lines) override {
        if (lines.size() > settings::kDisplayLinesPerBox) std::abort();
        shown_ += settings::DisplayBoxText(lines).size();
    }

private:
    size_t shown_ = 0;
};

void WriteHostFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string& root = DriveRoot();
    const bool programFile = (data[0] & 1) != 0;
    const bool testMode = (data[0] & 2) != 0;
    WriteHostFile(root + (programFile ? "/FUZZ.VPF" : "/VARNOWIN.INI"), data + 1, size - 1);

    ThrowingReporter reporter;
    try {
        if (programFile) {
            settings::GlobalSettings global = settings::NewFileGlobalSettings();
            settings::ReadProgramSettings(kHome, std::string(kHome) + "FUZZ", testMode, global,
                                          reporter);
        } else {
            settings::ReadGlobalSettings(kHome, testMode, reporter);
        }
    } catch (const ReportedFailure&) {
    }
    return 0;
}
