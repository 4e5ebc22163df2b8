// Reading a settings file line by line (see settings_lines.h).
#include "common/settings/settings_lines.h"

#include "platform/dos/dos.h"
#include "platform/dos/text_lines.h"

namespace settings {

// Tells whether a path is an existing file and streams a settings file's trimmed lines to a
// callback.
bool IsExistingFile(std::string_view path) {
    uint8_t attributes = 0;
    return dos::GetAttributes(path, &attributes) == dos::kOk &&
           (attributes & dos::kAttrDirectory) == 0;
}

uint16_t ForEachSettingsLine(std::string_view path,
                             const std::function<void(std::string_view line)>& onLine) {
    dos::File file;
    dos::Error error = dos::OpenFile(path, dos::Access::kRead, &file);
    if (error != dos::kOk) return error;

    dos::TextLineReader reader(file);
    std::string line;
    for (;;) {
        bool got = false;
        error = reader.ReadLine(&line, &got);
        // Lines read before the failure have already reached the callback, so the caller may hold
        // a partly filled record.
        if (error != dos::kOk) return error;
        if (!got) break;
        // The view is good only during the call, because `line` is reused; the callback must copy
        // what it keeps.
        onLine(dos::TrimControls(line));
    }
    return file.Close();
}

}  // namespace settings
