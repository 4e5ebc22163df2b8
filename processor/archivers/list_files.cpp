// Writing list files through a temporary file (list_files.h).
#include "processor/archivers/list_files.h"

#include "platform/dos/dos.h"
#include "processor/core/runtime_failure.h"
#include "processor/core/temporary_names.h"

namespace archivers {

void WriteListFile(const core::RunContext& context, const std::string& path,
                   const std::vector<std::string>& lines) {
    const std::string temporary = core::UniqueFileName(context.homeDirectory, ".$$$");
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    dos::File file;
    // A refusal here throws at once, before there is a temporary file to remove.
    core::CheckDos(dos::CreateNewFile(temporary, 0, &file), "create list file");
    dos::Error error = file.Write(text.data(), text.size());
    // A failed close counts like a failed write, and the replace runs only when both succeeded, so
    // incomplete text never takes the list's place.
    if (error == 0) error = file.Close();
    if (error == 0) error = dos::ReplaceFile(temporary, path);
    if (error != 0) {
        // The close and delete come first because CheckDos throws on the non-zero error and
        // nothing after it would run.
        file.Close();
        dos::DeleteFile(temporary);
        core::CheckDos(error, "write list file");
    }
}

}  // namespace archivers
