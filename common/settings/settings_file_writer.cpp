// Writing a settings file through a temporary file (see settings_file_writer.h). The
// temporary name is eight random hexadecimal digits with the extension ".TMP", created
// exclusively so that two writers never share one.
#include "common/settings/settings_file_writer.h"

#include <random>
#include <string>

#include "platform/dos/dos.h"

namespace settings {

namespace {

constexpr int kNameAttempts = 100;

std::string DirectoryPart(std::string_view path) {
    size_t end = path.find_last_of("\\/:");
    return std::string(end == std::string_view::npos ? "" : path.substr(0, end + 1));
}

std::string RandomHexName() {
    static std::mt19937 generator{std::random_device{}()};
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string name;
    uint32_t bits = generator();
    for (int i = 0; i < 8; ++i, bits >>= 4) name.push_back(kHexDigits[bits & 0x0F]);
    return name;
}

}  // namespace

uint16_t WriteSettingsText(std::string_view path, std::string_view text) {
    const std::string directory = DirectoryPart(path);
    dos::File file;
    std::string temporaryPath;
    dos::Error error = dos::kErrFileExists;
    for (int attempt = 0; attempt < kNameAttempts && error == dos::kErrFileExists; ++attempt) {
        temporaryPath = directory + RandomHexName() + ".TMP";
        error = dos::CreateNewFile(temporaryPath, dos::kAttrArchive, &file);
    }
    if (error != dos::kOk) return error;

    error = file.Write(text.data(), text.size());
    if (error == dos::kOk) error = file.Flush();
    dos::Error closeError = file.Close();
    if (error == dos::kOk) error = closeError;
    if (error == dos::kOk) error = dos::ReplaceFile(temporaryPath, path);
    if (error != dos::kOk) dos::DeleteFile(temporaryPath);
    return error;
}

}  // namespace settings
