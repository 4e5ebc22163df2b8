// Archives made by the peer tools extract through the engine exactly as unzip extracts them:
// Info-ZIP zip (stored, and deflated at -1, -5, -9) and 7-Zip (deflate at -mx1 and -mx9) over a
// small corpus of real files from this machine (text, binaries, an empty file, a file above
// 1 MB, nested directories, long mixed-case names).
#include <gtest/gtest.h>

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

// Relative path -> contents for files, "<dir>" for directories.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).string();
        tree[relative] = entry.is_directory() ? "<dir>" : varno_test::ReadHostFile(entry.path().string());
    }
    return tree;
}

// The first regular file of a directory (in name order) whose size lies in [low, high].
fs::path FileSized(const fs::path& directory, uintmax_t low, uintmax_t high) {
    std::vector<fs::path> candidates;
    for (auto& e : fs::directory_iterator(directory)) {
        if (e.is_regular_file() && !e.is_symlink() && e.file_size() >= low && e.file_size() <= high) {
            candidates.push_back(e.path());
        }
    }
    std::sort(candidates.begin(), candidates.end());
    return candidates.empty() ? fs::path() : candidates.front();
}

void MakeCorpus(const fs::path& root) {
    fs::create_directories(root / "Text Files" / "Nested Deeper" / "Level Three");
    fs::create_directories(root / "bin");
    int copied = 0;
    for (auto& e : fs::directory_iterator("/usr/share/cmake-3.25/Modules")) {
        if (!e.is_regular_file() || copied >= 40) continue;
        fs::path target = root / "Text Files" / (copied % 3 == 0 ? "Nested Deeper" : "") / e.path().filename();
        fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing);
        ++copied;
    }
    for (const char* tool : {"/usr/bin/ls", "/usr/bin/cat"}) fs::copy_file(tool, root / "bin" / fs::path(tool).filename());
    fs::path big = FileSized("/usr/bin", 1100000, 1600000);
    ASSERT_FALSE(big.empty());
    fs::copy_file(big, root / "bin" / "Big Program Above One Megabyte");
    varno_test::WriteHostFile((root / "Text Files" / "Nested Deeper" / "Level Three" / "Empty File.txt").string(), "");
    varno_test::WriteHostFile((root / "A Rather Long Mixed-Case File Name Well Past Eight Characters.Extension").string(),
                              std::string(3000, 'M') + "mixed");
}

// Extracts the whole archive with the engine into the DOS directory `into`, making the
// directories of "dir/" entries as the driver does.
void EngineExtract(const std::string& archive, const std::string& into) {
    ASSERT_EQ(dos::MakeDirectory(into), 0);
    ASSERT_EQ(dos::ChangeDirectory(into), 0);
    zip::ZipEngine engine;
    ASSERT_EQ(zip::ZipOpen(engine, archive), 0);
    zip::ZipSetOption(engine, zip::OptExtractPaths);
    zip::ZipSetOnBeforeExtract(engine, [](const zip::ZipMember&, const std::string& name) {
        if (name.empty() || name.back() != '\\') return true;
        for (size_t end = 0; (end = name.find('\\', end + 1)) != std::string::npos;) {
            dos::MakeDirectory(name.substr(0, end));
        }
        return false;
    });
    zip::ZipSetOnMemberExtracted(engine, [](const zip::ZipMember&, const std::string& name, zip::ZipError error) {
        EXPECT_EQ(error, 0) << name;
        return true;
    });
    EXPECT_EQ(zip::ZipExtract(engine, {}), 0) << archive;
    zip::ZipClose(engine);
    ASSERT_EQ(dos::ChangeDirectory("C:\\"), 0);
}

TEST(PeerArchives, ExtractAsUnzipExtractsThem) {
    varno_test::TempDrives drives("C");
    fs::path root = drives.Host();
    MakeCorpus(root / "corpus");
    const struct {
        const char* name;
        std::vector<std::string> command;
    } archives[] = {
        {"STORED.ZIP", {"zip", "-q", "-r", "-0"}},     {"ZIP1.ZIP", {"zip", "-q", "-r", "-1"}},
        {"ZIP5.ZIP", {"zip", "-q", "-r", "-5"}},       {"ZIP9.ZIP", {"zip", "-q", "-r", "-9"}},
        {"SEVEN1.ZIP", {"7zz", "a", "-bd", "-tzip", "-mx1"}}, {"SEVEN9.ZIP", {"7zz", "a", "-bd", "-tzip", "-mx9"}},
    };
    for (const auto& a : archives) {
        std::vector<std::string> command = a.command;
        command.push_back((root / a.name).string());
        command.push_back(".");
        auto made = varno_test::RunProcess(command, (root / "corpus").string());
        ASSERT_EQ(made.status, 0) << a.name << made.err;

        std::string stem = fs::path(a.name).stem().string();
        fs::path reference = root / ("unzip-" + stem);
        auto unzipped = varno_test::RunProcess({"unzip", "-q", (root / a.name).string(), "-d", reference.string()});
        ASSERT_EQ(unzipped.status, 0) << a.name << unzipped.err;

        EngineExtract(std::string("C:\\") + a.name, "C:\\ENGINE-" + stem);
        auto expected = Tree(reference);
        auto actual = Tree(root / ("ENGINE-" + stem));
        EXPECT_EQ(actual.size(), expected.size()) << a.name;
        for (const auto& [path, contents] : expected) {
            auto it = actual.find(path);
            ASSERT_NE(it, actual.end()) << a.name << ": " << path;
            EXPECT_TRUE(it->second == contents) << a.name << ": " << path;
        }
    }
}

}  // namespace
