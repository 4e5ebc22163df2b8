// The file copy of the installation.
#include "setup/file_copy.h"

#include <cctype>
#include <memory>
#include <string>

#include "platform/dos/dos.h"

namespace setup {

namespace {

// Copying runs in stages: rule out a copy onto itself, refuse targets that must not be replaced,
// fill a temporary file, then rename it over the target. The self-copy test comes twice, by full
// path name before anything is opened and by host identity once the source is open. Each stage
// that fails ends with its own CopyResult, which CopyErrorText turns into the user's message.
bool SameNames(std::string_view source, std::string_view target) {
    std::string fullSource(source), fullTarget(target);
    // A name that cannot be resolved is compared as it was given.
    if (dos::FullPath(source, &fullSource) != dos::kOk) fullSource = std::string(source);
    if (dos::FullPath(target, &fullTarget) != dos::kOk) fullTarget = std::string(target);
    if (fullSource.size() != fullTarget.size()) return false;
    for (size_t i = 0; i < fullSource.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(fullSource[i])) !=
            std::toupper(static_cast<unsigned char>(fullTarget[i])))
            return false;
    }
    return true;
}

// Whether `target` exists as the very file `source` is.
bool SameHostFile(const dos::FileIdentity& source, std::string_view target) {
    // A target that cannot be opened, such as one not yet installed, counts as a different file,
    // so the copy goes on.
    dos::File file;
    dos::FileIdentity identity;
    return dos::OpenFile(target, dos::Access::kRead, &file) == dos::kOk && file.Identity(&identity) == dos::kOk &&
           identity == source;
}

// Creates a new file beside `target` under a temporary name; the name, or "" on failure.
std::string CreateTemporaryBeside(std::string_view target, dos::File* file) {
    // Keeps everything through the last "\" or ":", so "C:\WINDOWS\BWCC.DLL" gives "C:\WINDOWS\".
    // A bare file name gives an empty directory.
    std::string directory(target.substr(0, target.find_last_of("\\:") + 1));
    dos::Randomize();
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = directory + "SETUP";
        // Three hex digits fill the name up to the eight characters DOS allows, as in
        // "SETUP0A3.$$$".
        for (int digit = 0; digit < 3; ++digit) name.push_back("0123456789ABCDEF"[dos::Random(16)]);
        name += ".$$$";
        dos::Error error = dos::CreateNewFile(name, 0, file);
        if (error == dos::kOk) return name;
        // Only a name already taken is worth another try; other errors would meet the next name
        // too.
        if (error != dos::kErrFileExists) break;
    }
    return "";
}

}  // namespace

CopyResult CopyInstallFile(std::string_view source, std::string_view target) {
    if (SameNames(source, target)) return CopyResult::kSameFile;
    dos::File in;
    if (dos::OpenFile(source, dos::Access::kRead, &in) != dos::kOk) return CopyResult::kSourceNotOpened;
    dos::FileStatus status;
    if (in.Status(&status) != dos::kOk) return CopyResult::kSourceNotOpened;
    if (SameHostFile(status.identity, target)) return CopyResult::kSameFile;
    uint8_t attributes = 0;
    // When the attributes cannot be read, as for a target not there yet, nothing is refused here.
    if (dos::GetAttributes(target, &attributes) == dos::kOk &&
        (attributes & (dos::kAttrReadOnly | dos::kAttrDirectory | dos::kAttrSystem)))
        return CopyResult::kTargetNotCreated;

    dos::File out;
    std::string temporary = CreateTemporaryBeside(target, &out);
    if (temporary.empty()) return CopyResult::kTargetNotCreated;

    auto buffer = std::make_unique<char[]>(kCopyBufferSize);
    uint64_t bytesRead = 0, bytesWritten = 0;
    bool failed = false;
    while (true) {
        size_t got = 0;
        if (in.Read(buffer.get(), kCopyBufferSize, &got) != dos::kOk) {
            failed = true;
            break;
        }
        // A read of zero bytes is the end of the file, so an empty source yields an empty target.
        if (got == 0) break;
        bytesRead += got;
        if (out.Write(buffer.get(), got) != dos::kOk) {
            failed = true;
            break;
        }
        bytesWritten += got;
    }
    in.Close();
    // The time is set after the last write, since a later write would change it again. A host mode
    // of 0444 becomes 0644.
    if (!failed) failed = out.SetHostMode(status.hostMode | 0600) != dos::kOk || out.SetTime(status.stamp) != dos::kOk;
    // Closing can report a write error that had not shown before, so its result counts too.
    if (out.Close() != dos::kOk) failed = true;
    CopyResult result = failed ? CopyResult::kCopyFailed
                        : bytesWritten != bytesRead ? CopyResult::kSizesDiffer
                                                    : CopyResult::kCopied;
    if (result == CopyResult::kCopied && dos::ReplaceFile(temporary, target) != dos::kOk)
        result = CopyResult::kCopyFailed;
    // Also reached when the replacement failed, so no temporary file is left for a failed copy to
    // explain.
    if (result != CopyResult::kCopied) dos::DeleteFile(temporary);
    return result;
}

std::string_view CopyErrorText(CopyResult result) {
    switch (result) {
        case CopyResult::kCopied: return "";
        case CopyResult::kSameFile: return " Same Source and Target files! ";
        case CopyResult::kSourceNotOpened: return "Could not open the source file!";
        case CopyResult::kTargetNotCreated: return "Could not create the target file!";
        case CopyResult::kCopyFailed: return " Error encountered during file copy!";
        case CopyResult::kSizesDiffer: return "Discrepancies exist in the source and target file sizes!";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

}  // namespace setup
