// Reading a settings file line by line (see settings_lines.h).
#include "common/settings/settings_lines.h"

#include "platform/dos/dos.h"

namespace settings {

std::string_view TrimSettingsLine(std::string_view line) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

bool IsExistingFile(std::string_view path) {
    uint8_t attributes = 0;
    return dos::GetAttributes(path, &attributes) == dos::kOk &&
           (attributes & dos::kAttrDirectory) == 0;
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

uint16_t ForEachSettingsLine(std::string_view path,
                             const std::function<void(std::string_view line)>& onLine) {
    dos::File file;
    dos::Error error = dos::OpenFile(path, dos::Access::kRead, &file);
    if (error != dos::kOk) return error;

    std::string line;
    bool lineStarted = false;
    char buffer[4096];
    for (;;) {
        size_t got = 0;
        error = file.Read(buffer, sizeof buffer, &got);
        if (error != dos::kOk) return error;
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                onLine(TrimSettingsLine(line));
                line.clear();
                lineStarted = false;
                continue;
            }
            lineStarted = true;
            if (line.size() < kMaxLineLength) line.push_back(buffer[i]);
        }
    }
    if (lineStarted) onLine(TrimSettingsLine(line));
    return file.Close();
}

}  // namespace settings
