// Fuzzes the reading half of the ZIP engine: the input is written to a file and opened as an
// archive; its directory is read, every member is decoded and checked, and a small archive is
// also extracted into files (with paths). Whatever the bytes, the engine must end with an
// error number or success, touch no memory it does not own, and write only below the output
// directory.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"
#include "tests/fuzz/fuzz_drive.h"

namespace {

// The fuzz target's own drive C:, made once.
const std::string& DriveRoot() {
    static const std::string root = varno_fuzz::MakeCurrentDriveC("zip-read-fuzz");
    return root;
}

constexpr size_t kMembersToExtract = 8;
constexpr size_t kMembersToTest = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = DriveRoot();
    {
        std::ofstream out(root + "/IN.ZIP", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    zip::ZipEngine engine;
    if (zip::ZipOpen(engine, "C:\\IN.ZIP") != 0) return 0;
    zip::ZipSetOption(engine, zip::OptPassComment | zip::OptLoadComments | zip::OptKeepExtra);
    zip::ZipMemberList members;
    if (zip::ZipReadDirectory(engine, members, {}) != 0) return 0;
    for (size_t i = 0; i < members.size() && i < kMembersToTest; ++i) zip::ZipTestMember(engine, members[i]);

    if (members.size() <= kMembersToExtract) {
        dos::MakeDirectory("C:\\OUT");
        if (dos::ChangeDirectory("C:\\OUT") == 0) {
            zip::ZipSetOption(engine, zip::OptExtractPaths);
            zip::ZipSetOnMemberExtracted(engine, [](const zip::ZipMember&, const std::string&, zip::ZipError) {
                return true;
            });
            zip::ZipExtract(engine, {});
            dos::ChangeDirectory("C:\\");
        }
        // Nothing may have been written beside the output directory.
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            std::string name = entry.path().filename().string();
            if (name != "IN.ZIP" && name != "OUT") std::abort();
        }
        std::error_code ec;
        std::filesystem::remove_all(root + "/OUT", ec);
    }
    zip::ZipClose(engine);
    return 0;
}
