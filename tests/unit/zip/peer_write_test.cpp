// Archives the engine writes, checked by tools no one here wrote: Info-ZIP unzip, 7-Zip and
// Python's zipfile test and extract them byte for byte, with names and modes, for every
// compression mode; the engine's own reader round-trips them; archives that zip and 7-Zip
// made (and a streamed one with data descriptors) survive add, freshen and delete.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/zip/sample_data.h"
#include "tests/unit/zip/write_support.h"

namespace {

using varno_test::FileTree;
using varno_test::RunTool;

// The whole file is read first and then cut, so `size` is an upper bound: a shorter file comes
// back whole.
std::vector<uint8_t> HostPrefix(const std::string& path, size_t size) {
    auto data = varno_test::ReadHostFile(path);
    if (data.size() > size) data.resize(size);
    return data;
}

// A program tree of real files from this machine and a few made ones.
FileTree Corpus() {
    // Keys are paths relative to the tree, with forward slashes and the host's letter case. The
    // tests compare them directly with member names and extracted paths, so they double as the
    // expected result.
    FileTree tree;
    tree["ReadMe"] = varno_test::TextBytes(3000, 7);
    // An empty file and random noise gain nothing from compression. The mode test expects both to
    // end up stored, whatever mode was asked for.
    tree["Empty.dat"] = {};
    tree["Noise.RND"] = varno_test::RandomBytes(100000, 9);
    tree["A Very Long Mixed-Case File Name With Spaces.Text"] = varno_test::TextBytes(9000, 8);
    // Contents of installed files are read at run time, so the expected bytes are whatever this
    // machine holds and nothing is hard-coded.
    tree["Modules/ExternalProject.cmake"] = varno_test::ReadHostFile("/usr/share/cmake-3.25/Modules/ExternalProject.cmake");
    tree["Modules/FindPython.cmake"] = varno_test::ReadHostFile("/usr/share/cmake-3.25/Modules/FindPython.cmake");
    tree["Modules/Small.cmake"] = HostPrefix("/usr/share/cmake-3.25/Modules/CTest.cmake", 4000);
    tree["bin/ls"] = varno_test::ReadHostFile("/usr/bin/ls");
    tree["bin/BigTool.Bin"] = HostPrefix("/usr/bin/cmake", 1500000);
    tree["bin/runs"] = varno_test::RunBytes(40000);
    return tree;
}

// DOS patterns relative to C:\Prog, one for each directory of the corpus. `*.*` must also pick up
// names without a dot, such as ReadMe.
const std::vector<std::string> kTreePatterns = {"*.*", "Modules\\*.*", "bin\\*.*"};

class PeerWrite : public ::testing::Test {
protected:
    // Archives go to C:\OUT, beside the tree and not inside it, so neither the patterns nor the
    // outside tools run in Prog pick up an archive as input.
    void SetUp() override {
        corpus_ = Corpus();
        varno_test::WriteTree(host_ + "/Prog", corpus_);
        // A FileTree holds names and bytes but no modes, so the permission bits are set by hand.
        // Both the external attributes and the extracted bin/ls are later tested against this
        // 0755.
        chmod((host_ + "/Prog/bin/ls").c_str(), 0755);
        std::filesystem::create_directories(host_ + "/OUT");
        ASSERT_EQ(dos::ChangeDirectory("C:\\Prog"), 0);
    }

    // The same directory names serve for every archive. The old contents must go first, because
    // the comparison covers the whole tree and a file left from the previous round would count as
    // a difference.
    std::string Fresh(const std::string& name) {
        std::string dir = drives_.Root() + "/" + name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    // Tests the archive with unzip and 7-Zip and extracts it with both (and Python's zipfile,
    // and the engine); each extraction must be `expected`, executables executable.
    void ExpectPeersExtract(const std::string& archiveHost, const std::string& archiveDos, const FileTree& expected,
                            bool python) {
        // The tool results use EXPECT, so one tool's complaint does not hide what the others say
        // about the same archive.
        auto unzipTest = RunTool({"unzip", "-t", "-qq", archiveHost});
        EXPECT_EQ(unzipTest.exitCode, 0) << unzipTest.output;
        auto sevenTest = RunTool({"7zz", "t", archiveHost});
        EXPECT_EQ(sevenTest.exitCode, 0) << sevenTest.output;

        std::string byUnzip = Fresh("by-unzip");
        auto unzip = RunTool({"unzip", "-qq", archiveHost, "-d", byUnzip});
        EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
        std::string bySeven = Fresh("by-7zz");
        // 7-Zip takes the output directory joined to `-o` without a space; `-y` answers its
        // questions, so the run can't wait for input.
        auto seven = RunTool({"7zz", "x", "-y", "-o" + bySeven, archiveHost});
        EXPECT_EQ(seven.exitCode, 0) << seven.output;
        std::vector<std::string> dirs = {byUnzip, bySeven};
        // Python's zipfile can't decompress shrunk or imploded members, so the caller turns this
        // part off for those modes.
        if (python) {
            std::string byPython = Fresh("by-python");
            // testzip returns the name of the first bad member or None, which the script turns
            // into exit code 1 or 0. An exception during extraction also ends in a nonzero code.
            auto run = RunTool({"python3", "-c",
                                "import sys, zipfile\n"
                                "z = zipfile.ZipFile(sys.argv[1])\n"
                                "bad = z.testzip()\n"
                                "z.extractall(sys.argv[2])\n"
                                "sys.exit(1 if bad else 0)\n",
                                archiveHost, byPython});
            EXPECT_EQ(run.exitCode, 0) << run.output;
            dirs.push_back(byPython);
        }
        for (const auto& dir : dirs) {
            SCOPED_TRACE(dir);
            EXPECT_TRUE(varno_test::ReadTree(dir) == expected);
            // Python's zipfile does not restore modes; the others must.
            if (expected.count("bin/ls") && dir.find("python") == std::string::npos) {
                EXPECT_TRUE(varno_test::IsExecutable(dir + "/bin/ls"));
            }
        }

        // The engine's own reader.
        std::string byEngine = host_ + "/by-engine";
        // This directory lies under drive C's host directory, not where Fresh puts the others,
        // because the engine has to reach it as C:\by-engine.
        std::filesystem::remove_all(byEngine);
        std::filesystem::create_directories(byEngine);
        zip::ZipEngine engine;
        // A failed ASSERT leaves only this helper; the calling test goes on with its next archive.
        ASSERT_EQ(zip::ZipOpen(engine, archiveDos), 0);
        zip::ZipSetOption(engine, zip::OptExtractPaths);
        // Directory entries (which zip and 7-Zip write) are not files to extract.
        zip::ZipSetOnBeforeExtract(engine, [](const zip::ZipMember& member, const std::string&) {
            // The empty name is tested first because back() on an empty string is undefined.
            return member.name.empty() || member.name.back() != '/';
        });
        // No target is passed to ZipExtract: files land in the current directory, and the empty
        // pattern list selects every member.
        ASSERT_EQ(dos::ChangeDirectory("C:\\by-engine"), 0);
        EXPECT_EQ(zip::ZipExtract(engine, {}), 0);
        zip::ZipClose(engine);
        // The current directory outlives this call. Without the way back, the next AddFiles would
        // resolve its relative patterns in by-engine.
        ASSERT_EQ(dos::ChangeDirectory("C:\\Prog"), 0);
        EXPECT_TRUE(varno_test::ReadTree(byEngine) == expected);
    }

    // Must stay declared before host_, whose initialiser calls it; members are initialised in
    // order of declaration.
    varno_test::TempDrives drives_{"C"};
    std::string host_ = drives_.Host('C');
    FileTree corpus_;
};

TEST_F(PeerWrite, EveryModeIsReadByUnzip7ZipPythonAndTheEngine) {
    struct Mode {
        const char* label;
        uint8_t mode;
        int level;
        uint16_t bigMethod;  // what the large binary gets
    };
    // The last column is the ZIP method number: 0 stored, 1 shrunk, 6 imploded, 8 deflated. The
    // three deflate levels share number 8, and the best-method mode is expected to settle on 8 for
    // the large binary too.
    const Mode modes[] = {
        {"store", zip::kModeStore, 5, 0},        {"shrink", zip::kModeShrink, 5, 1},
        {"implode", zip::kModeImplode, 5, 6},    {"deflate-1", zip::kModeDeflate, 1, 8},
        {"deflate-5", zip::kModeDeflate, 5, 8},  {"deflate-9", zip::kModeDeflate, 9, 8},
        {"best", zip::kModeBestMethod, 5, 8},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.label);
        const std::string archive = std::string("C:\\OUT\\") + m.label + ".ZIP";
        varno_test::AddSettings settings;
        settings.mode = m.mode;
        settings.level = m.level;
        ASSERT_EQ(varno_test::AddFiles(archive, kTreePatterns, settings), 0);

        // Names exactly as the host has them; methods as the mode and the fallback give them.
        std::set<std::string> names;
        for (const auto& member : varno_test::ReadMembers(archive)) {
            names.insert(member.name);
            // The high byte 3 says Unix and the low byte 0x14 is 20, format version 2.0. The Unix
            // mark is what makes readers take the upper half of the external attributes as file
            // modes.
            EXPECT_EQ(member.versionMadeBy, 0x0314);
            if (member.name == "bin/BigTool.Bin") {
                EXPECT_EQ(member.method, m.bigMethod);
            }
            // The fallback to stored must reset the other fields too: version 10, and no flag left
            // from the requested level, even under deflate-9.
            if (member.name == "Noise.RND" || member.name == "Empty.dat") {
                EXPECT_EQ(member.method, 0);
                EXPECT_EQ(member.versionNeeded, 10);
                EXPECT_EQ(member.flags, 0);
            }
            if (member.name == "bin/ls") {
                // The Unix mode sits in the upper 16 bits. For a regular file with 0755 the value
                // is 0x81ED0000; shifted it is 0x81ED, and the mask leaves 0x1ED, which is octal
                // 0755.
                EXPECT_EQ((member.externalAttributes >> 16) & 0777, 0755u);
            }
        }
        std::set<std::string> expectedNames;
        for (const auto& [path, data] : corpus_) expectedNames.insert(path);
        // Compared as sets, so the order of members is free. A corpus file that no pattern reaches
        // shows up here as a missing name.
        EXPECT_EQ(names, expectedNames);

        bool python = m.mode == zip::kModeStore || m.mode == zip::kModeDeflate || m.mode == zip::kModeBestMethod;
        ExpectPeersExtract(host_ + "/OUT/" + m.label + ".ZIP", archive, corpus_, python);
    }
}

// Add, freshen and delete on archives other tools made: every member they hold stays intact.
TEST_F(PeerWrite, ForeignArchivesSurviveAddFreshenAndDelete) {
    const std::string prog = host_ + "/Prog";
    struct Maker {
        const char* label;
        std::vector<std::string> command;  // run in the tree, writes OUT/<label>.zip
    };
    // zip and 7-Zip archive the tree from inside, so names are relative. The Python sink offers
    // only write and flush; since zipfile can't seek back to fill in sizes, it writes data
    // descriptors. os.walk yields paths like ./bin/ls, and [2:] cuts them to bin/ls.
    const Maker makers[] = {
        {"infozip", {"zip", "-r", "-q", host_ + "/OUT/infozip.zip", "."}},
        {"sevenzip", {"7zz", "a", "-tzip", "-bd", host_ + "/OUT/sevenzip.zip", "."}},
        {"streamed", {"python3", "-c",
                      "import os, sys, zipfile\n"
                      "with open(sys.argv[1], 'wb') as raw:\n"
                      "    class Unseekable:\n"
                      "        def write(self, b): return raw.write(b)\n"
                      "        def flush(self): raw.flush()\n"
                      "    with zipfile.ZipFile(Unseekable(), 'w', zipfile.ZIP_DEFLATED) as z:\n"
                      "        for root, _, files in os.walk('.'):\n"
                      "            for f in sorted(files):\n"
                      "                p = os.path.join(root, f)[2:]\n"
                      "                z.write(p, p)\n",
                      host_ + "/OUT/streamed.zip"}},
    };
    for (const Maker& maker : makers) {
        SCOPED_TRACE(maker.label);
        auto made = RunTool(maker.command, prog);
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const std::string archiveHost = host_ + "/OUT/" + maker.label + ".zip";
        const std::string archive = std::string("C:\\OUT\\") + maker.label + ".zip";

        // Data before the first member must not shift anything either.
        if (std::string(maker.label) == "infozip") {
            auto bytes = varno_test::ReadHostFile(archiveHost);
            // The archive moves back by 1000 bytes, so a first local header at offset 0 now starts
            // at 1000. `zip -A` then corrects the stored offsets to match, and the engine must
            // keep them right through three rewrites.
            std::vector<uint8_t> prefixed(bytes.size() + 1000, 'S');
            std::copy(bytes.begin(), bytes.end(), prefixed.begin() + 1000);
            varno_test::WriteHostFile(archiveHost, prefixed);
            ASSERT_EQ(RunTool({"zip", "-A", "-q", archiveHost}).exitCode, 0);
        }

        // Follows the archive step by step: each operation below is mirrored here, and the final
        // extraction is compared with the result.
        FileTree expected = corpus_;
        // Add a new file.
        varno_test::WriteHostFile(prog + "/NewFile.txt", std::string("new member\n"));
        ASSERT_EQ(varno_test::AddFiles(archive, {"NewFile.txt"}), 0);
        expected["NewFile.txt"] = varno_test::ReadHostFile(prog + "/NewFile.txt");

        // Freshen one changed file.
        auto changed = varno_test::TextBytes(5000, 99);
        varno_test::WriteHostFile(prog + "/ReadMe", changed);
        expected["ReadMe"] = changed;
        {
            zip::ZipEngine engine;
            ASSERT_EQ(zip::ZipOpen(engine, archive), 0);
            zip::ZipSetOnBeforeAdd(engine, [](const std::string& disk, const std::string&, zip::ZipMember&) {
                // Only ReadMe is accepted for replacement. The other members must be carried over
                // from the foreign archive, which is the point of the test.
                return disk == "ReadMe";
            });
            EXPECT_EQ(zip::ZipFreshen(engine), 0);
            zip::ZipClose(engine);
        }

        // Delete a directory's members.
        {
            zip::ZipEngine engine;
            ASSERT_EQ(zip::ZipOpen(engine, archive), 0);
            zip::ZipPatternList patterns;
            // Upper case and a backslash on purpose: the pattern has to match members stored as
            // Modules/... .
            zip::ZipAddPattern("MODULES\\*.*", patterns);
            EXPECT_EQ(zip::ZipDelete(engine, patterns), 0);
            zip::ZipClose(engine);
        }
        for (auto it = expected.begin(); it != expected.end();) {
            // rfind with position 0 can match only at the start, so this is a prefix test. erase
            // returns the following element, hence no increment in the loop header.
            it = it->first.rfind("Modules/", 0) == 0 ? expected.erase(it) : std::next(it);
        }

        // Bit 3 says that sizes follow the data in a descriptor. The streamed archive comes in
        // with it, so this covers members that were merely carried over.
        for (const auto& member : varno_test::ReadMembers(archive)) EXPECT_EQ(member.flags & 0x0008, 0) << member.name;
        ExpectPeersExtract(archiveHost, archive, expected, true);
        // Back to the original tree for the next maker.
        varno_test::WriteHostFile(prog + "/ReadMe", corpus_["ReadMe"]);
        // The next maker packs this same directory. Were NewFile.txt still there, it would already
        // be a member and the add step would prove nothing. The Modules files were deleted from
        // the archive only, so they need no restoring.
        std::filesystem::remove(prog + "/NewFile.txt");
    }
}

}  // namespace
