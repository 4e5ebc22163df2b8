// Naming and creating hand-off files.
#include "frontend/handoff_files.h"

#include <cstdio>

#include "platform/dos/dos.h"

namespace frontend {

// Finds an unused name for a hand-off file and, as a separate step, creates the file.
// UniqueHandOffName prints two random numbers as four hexadecimal digits each, the second draw
// first: a = 0x1A2B and b = 0xFF with ".VSF" give "00FF1A2B.VSF". The name is tested but not
// reserved, so the creation can still fail.
std::string UniqueHandOffName(const std::string& homeDirectory, const std::string& extension) {
    for (;;) {
        dos::Randomize();
        uint32_t a = dos::Random(65535);
        uint32_t b = dos::Random(65535);
        char digits[9];
        std::snprintf(digits, sizeof digits, "%04X%04X", b, a);
        std::string name = std::string(digits) + extension;
        if (!dos::Exists(homeDirectory + name, dos::Existence::kAnyEntry)) return name;
    }
}

HandOffResult CreateHandOffFile(const std::string& path, bool atomic) {
    dos::File file;
    if (atomic) {
        if (dos::CreateNewFile(path, 0, &file) != dos::kOk) return HandOffResult::kNotCreated;
        // The file already exists at this point, which is why this failure has its own result.
        if (file.Close() != dos::kOk) return HandOffResult::kNotClosed;
    } else {
        if (dos::CreateFile(path, 0, &file) != dos::kOk) return HandOffResult::kNotCreated;
        std::string line = path + "\r\n";
        if (file.Write(line.data(), line.size()) != dos::kOk || file.Close() != dos::kOk)
            return HandOffResult::kNotCreated;
    }
    dos::SetAttributes(path, dos::kAttrReadOnly | dos::kAttrHidden);
    return HandOffResult::kCreated;
}

}  // namespace frontend
