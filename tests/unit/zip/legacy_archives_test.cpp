// The legacy archives in tests/data/legacy-zip (shrunk, reduced and imploded members made by
// PKZIP and other tools): every member extracts and passes its stored CRC, shrunk and imploded
// members come out as unzip and 7-Zip extract them (no tool here decodes reduce, so reduced
// members are checked by their CRC), and encrypted members give 19961 while the others go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/zip/archive_builder.h"
#include "tests/unit/zip/run_process.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Contents(const fs::path& root) {
    std::vector<std::string> contents;
    if (!fs::exists(root)) return contents;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) contents.push_back(varno_test::ReadHostFile(e.path().string()));
    }
    std::sort(contents.begin(), contents.end());
    return contents;
}

bool IsReduced(uint16_t method) { return method >= 2 && method <= 5; }

TEST(LegacyArchives, ExtractAsPeersDo) {
    fs::path data = fs::path(std::getenv("VARNO_SOURCE_DIR")) / "tests/data/legacy-zip";
    std::vector<fs::path> archives;
    for (auto& e : fs::recursive_directory_iterator(data)) {
        std::string ext = e.path().extension().string();
        if (ext == ".zip" || ext == ".ZIP") archives.push_back(e.path());
    }
    std::sort(archives.begin(), archives.end());
    ASSERT_GE(archives.size(), 20u);

    varno_test::TempDrives drives("C");
    fs::path root = drives.Host();
    int index = 0;
    int decodedLegacy = 0;
    for (const fs::path& archive : archives) {
        std::string tag = std::to_string(index++);
        std::string dosArchive = dos::DosPathOf(archive.string());
        ASSERT_EQ(dos::MakeDirectory("C:\\E" + tag), 0);
        ASSERT_EQ(dos::ChangeDirectory("C:\\E" + tag), 0);

        zip::ZipEngine engine;
        ASSERT_EQ(zip::ZipOpen(engine, dosArchive), 0) << archive;
        zip::ZipSetOption(engine, zip::OptExtractPaths);
        bool encrypted = false;
        bool reduced = false;
        size_t peerDecodable = 0;
        zip::ZipSetOnMemberExtracted(engine, [&](const zip::ZipMember& m, const std::string& name,
                                                 zip::ZipError error) {
            if (m.flags & zip::kFlagEncrypted) {
                encrypted = true;
                EXPECT_EQ(error, zip::kZipErrEncrypted) << archive << ": " << name;
            } else {
                EXPECT_EQ(error, 0) << archive << ": " << name;
                if (IsReduced(m.method)) reduced = true;
                else ++peerDecodable;
                if (m.method >= 1 && m.method <= 6) ++decodedLegacy;
            }
            return true;
        });
        EXPECT_EQ(zip::ZipExtract(engine, {}), 0) << archive;
        zip::ZipClose(engine);
        ASSERT_EQ(dos::ChangeDirectory("C:\\"), 0);
        if (encrypted) continue;

        // Compared by contents, since the peers may turn old code-page names into others.
        std::vector<std::string> ours = Contents(root / ("E" + tag));
        auto byUnzip = root / ("U" + tag);
        varno_test::RunProcess({"unzip", "-q", "-o", archive.string(), "-d", byUnzip.string()});
        std::vector<std::string> theirs = Contents(byUnzip);
        EXPECT_EQ(theirs.size(), peerDecodable) << archive;
        EXPECT_TRUE(std::includes(ours.begin(), ours.end(), theirs.begin(), theirs.end())) << archive;
        if (!reduced) {
            auto bySeven = root / ("S" + tag);
            auto seven = varno_test::RunProcess({"7zz", "x", "-y", "-bd", "-o" + bySeven.string(), archive.string()});
            EXPECT_EQ(seven.status, 0) << archive << seven.err;
            EXPECT_EQ(Contents(bySeven), ours) << archive;
        }
    }
    EXPECT_GT(decodedLegacy, 150);
}

}  // namespace
