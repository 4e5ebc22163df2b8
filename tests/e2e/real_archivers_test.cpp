// A DOS program kept in an archive of the real host archivers, reached through the adapters
// (PKZIP.EXE, PKUNZIP.EXE, ARJ.EXE) installed in the home directory: launched from its loose
// tree, compressed, launched again (decompressed byte for byte, run, compressed). After every
// launch the host tool itself reads the archive back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "tests/e2e/processor_run.h"
#include "tests/support/archive_samples.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using varno_test::ProcessorRun;
using Tree = std::map<std::string, std::string>;

// The program appends a line to its run log; told so, it deletes one file and adds another.
constexpr char kProgramScript[] =
    "#!/bin/sh\n"
    "echo run >> \"Run Log.txt\"\n"
    "if [ -n \"$PROG_CHANGE\" ]; then rm -f data/Old.DAT; echo added > Added.TXT; fi\n";

// Names and sizes, for failure messages that stay readable with binary contents.
std::string Describe(const Tree& tree) {
    std::string text;
    for (const auto& [name, content] : tree) text += "  " + name + " (" + std::to_string(content.size()) + " bytes)\n";
    return text;
}

// The host's LHA tool writes the names of DOS archives in lower case; DOS names ignore case.
Tree UpperCaseNames(const Tree& tree) {
    Tree upper;
    for (const auto& [name, content] : tree) {
        std::string key = name;
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        upper[key] = content;
    }
    return upper;
}

void ExpectSameTree(const Tree& actual, const Tree& expected) {
    EXPECT_TRUE(actual == expected) << "actual:\n" << Describe(actual) << "expected:\n" << Describe(expected);
}

Tree ReadTree(const std::string& root) {
    Tree tree;
    if (!fs::exists(root)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            tree[fs::relative(entry.path(), root).generic_string()] = varno_test::ReadHostFile(entry.path().string());
        }
    }
    return tree;
}

class RealArchiversTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Host("V"));
        const std::string adapters = std::string(std::getenv("VARNO_DIST_DIR")) + "/adapters/";
        for (const char* tool : {"ARJ.EXE", "PKZIP.EXE", "PKUNZIP.EXE"}) {
            fs::copy_file(adapters + tool, Host(std::string("V/") + tool));
        }
        varno_test::WriteHostFile(Host("V/VARNOWIN.INI"), "INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=NO\r\n");
        scratch_ = drives_.Root() + "/scratch";
        fs::create_directories(scratch_);
        PlantProgram();
    }

    // The loose program, and no archive.
    void PlantProgram() {
        fs::remove_all(Host("APP"));
        fs::remove_all(Host("ARC"));
        original_ = {{"Prog.exe", kProgramScript},
                     {"README", "read me\r\n"},
                     {"data/Records.DAT", varno_test::Pseudorandom(70000, 1)},
                     {"data/Old.DAT", "old\n"},
                     {"data/Sub Dir/Long Name.Settings", varno_test::Pseudorandom(3000, 2)}};
        for (const auto& [name, content] : original_) {
            fs::create_directories(fs::path(App(name)).parent_path());
            varno_test::WriteHostFile(App(name), content);
        }
        chmod(App("Prog.exe").c_str(), 0755);
    }

    std::string Host(const std::string& relative) const { return drives_.Host() + "/" + relative; }
    std::string App(const std::string& relative) const { return Host("APP/" + relative); }

    void UseProgram(const std::string& lines, const std::string& applicationType = "DOS") {
        varno_test::WriteHostFile(Host("V/APP.VPF"),
                                  "Varno Professional For Windows - Varno Information File\r\n"
                                  "VIFVersion=2.02\r\nProgramDrive=C:\r\nProgramDirectory=\\APP\r\n"
                                  "ProgramName=Prog.exe\r\nApplicationType=" + applicationType +
                                      "\r\nUseCommandProcessorForProgram=NO\r\n"
                                  "ProgramSwap=NO\r\nCompressedFileName=APP\r\nCompressedFileDrive=C:\r\n"
                                  "CompressedFileDirectory=\\ARC\r\n" +
                                      lines);
        fs::create_directories(Host("ARC"));
    }

    ProcessorRun Run(const std::string& mode, const varno_test::EnvironmentChanges& environment = {}) {
        return varno_test::RunVarnoProcessor({mode, "C:\\V\\", "APP.VPF", "S.VSF", "I.IID"}, environment, scratch_);
    }

    // One launch of the DOS program: decompress, run, compress, all in one processor run.
    void Launch(bool change = false) {
        for (const char* name : {"V/S.VSF", "V/I.IID"}) varno_test::WriteHostFile(Host(name), "");
        varno_test::EnvironmentChanges environment;
        if (change) environment["PROG_CHANGE"] = "1";
        ProcessorRun run = Run("DECOMPRESS", environment);
        ASSERT_EQ(run.exitCode, 0) << run.screenLog;
        ASSERT_FALSE(run.Shows(" Error! ")) << run.screenLog;
        ASSERT_EQ(varno_test::ReadHostFile(Host("V/S.VSF")).find("ERROR"), std::string::npos);
        screens_ = run.screenLog;
    }

    // The archive as the host tool extracts it.
    Tree Archived(const std::vector<std::string>& extract) {
        const std::string out = scratch_ + "/extracted";
        fs::remove_all(out);
        fs::create_directories(out);
        std::vector<std::string> command = extract;
        command.push_back(out + "/");
        varno_test::ChildResult result = varno_test::RunChild(command);
        EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
        return ReadTree(out);
    }
    Tree Zipped() { return Archived({"unzip", "-qq", Host("ARC/APP.ZIP"), "-d"}); }

    varno_test::TempDrives drives_;
    std::string scratch_;
    Tree original_;
    std::string screens_;
};

TEST_F(RealArchiversTest, ZipNormalUpdateAndSelectiveLaunches) {
    struct Case {
        std::string name;
        std::string program;
    };
    const Case cases[] = {
        {"normal", "CompressionType=ZIP\r\nTestArchiveIntegrity=YES\r\n"},
        {"update", "CompressionType=ZIP\r\nUpdateOption=YES\r\n"},
        {"selective", "CompressionType=ZIP\r\nSelectiveExtraction=YES\r\nExtractFile=Prog.exe\r\nExtractFile=README\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlantProgram();
        UseProgram(c.program);
        Tree expected = original_;
        expected["Run Log.txt"] = "run\n";
        Launch();
        ExpectSameTree(ReadTree(Host("APP")), Tree{});
        ExpectSameTree(Zipped(), expected);

        // Again: extracted, run (deleting one file and adding another), compressed. Update mode
        // takes a file changed only when it is newer by the archive's two-second time steps.
        if (c.name == "update") std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        Launch(true);
        EXPECT_NE(screens_.find("Decompressing program using PKUNZIP.  Please wait!"), std::string::npos);
        expected["Added.TXT"] = "added\n";
        // A file deleted by the program leaves the archive in update mode and in a normal run.
        // A selective run extracted neither it (it stays) nor the run log (the program starts
        // a new one, which replaces the archived one).
        if (c.name != "selective") {
            expected.erase("data/Old.DAT");
            expected["Run Log.txt"] = "run\nrun\n";
        }
        ExpectSameTree(Zipped(), expected);
        ExpectSameTree(ReadTree(Host("APP")), Tree{});
    }
}

TEST_F(RealArchiversTest, ArjLaunchesRoundTrip) {
    UseProgram("CompressionType=ARJ\r\nTestArchiveIntegrity=YES\r\n");
    Tree expected = original_;
    expected["Run Log.txt"] = "run\n";
    Launch();
    ExpectSameTree(ReadTree(Host("APP")), Tree{});
    ExpectSameTree(Archived({"arj", "x", "-y", Host("ARC/APP.ARJ")}), expected);

    Launch(true);
    expected["Run Log.txt"] = "run\nrun\n";
    expected["Added.TXT"] = "added\n";
    expected.erase("data/Old.DAT");
    ExpectSameTree(Archived({"arj", "x", "-y", Host("ARC/APP.ARJ")}), expected);
    ExpectSameTree(ReadTree(Host("APP")), Tree{});
}

// The host cannot create LHA archives: a program kept in one is extracted (after the listing
// of the disk-space check) byte for byte, and the refused compression is reported and leaves
// every file where it is.
TEST_F(RealArchiversTest, LhaExtractsAndListsAndARefusedCompressionLosesNothing) {
    const std::string adapters = std::string(std::getenv("VARNO_DIST_DIR")) + "/adapters/";
    fs::copy_file(adapters + "LHA.EXE", Host("V/LHA.EXE"));
    varno_test::WriteHostFile(Host("V/VARNOWIN.INI"),
                              "INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=NO\r\n"
                              "AccurateFileSizeCalculation=LEVEL3\r\n");
    UseProgram("CompressionType=LHA\r\n", "WINDOWS");
    fs::remove_all(Host("APP"));
    fs::create_directories(Host("APP"));
    const Tree archived = {{"PROG.EXE", "program"}, {"DATA/RECORDS.DAT", varno_test::Pseudorandom(5000, 3)}};
    varno_test::WriteHostFile(Host("ARC/APP.LZH"),
                              varno_test::LhaArchive({{"PROG.EXE", "program"}, {"DATA\\RECORDS.DAT", archived.at("DATA/RECORDS.DAT")}}));
    for (const char* name : {"V/S.VSF", "V/I.IID"}) varno_test::WriteHostFile(Host(name), "");

    ProcessorRun decompress = Run("DECOMPRESS");
    ASSERT_EQ(decompress.exitCode, 0) << decompress.screenLog;
    EXPECT_FALSE(decompress.Shows(" Error! ")) << decompress.screenLog;
    ExpectSameTree(UpperCaseNames(ReadTree(Host("APP"))), archived);
    EXPECT_FALSE(fs::exists(Host("ARC/APP.LZH")));

    ProcessorRun compress = Run("COMPRESS");
    ASSERT_EQ(compress.exitCode, 0) << compress.screenLog;
    EXPECT_TRUE(compress.Shows("LHA.EXE has reported an error #2")) << compress.screenLog;
    EXPECT_NE(varno_test::ReadHostFile(Host("V/S.VSF")).find("ExitCodeError=ERROR"), std::string::npos);
    ExpectSameTree(UpperCaseNames(ReadTree(Host("APP"))), archived);
}

}  // namespace
