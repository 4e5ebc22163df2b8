// Many users launching one Windows program again and again on one home directory, each launch
// at a random time: a DECOMPRESS run, the program (this harness: it checks that every file of
// the program is present with its content when it starts and again when it ends), a COMPRESS
// run. Refusals with the busy messages are allowed and counted; never a missing or changed
// file while the program runs, a refused compress run, a number-file clash, a processor that
// crashes or hangs, or a number or marker file left after the last user.
//
// It runs once with CompressionType NONE and once with INTZIP. VARNO_STRESS_USERS (default 8)
// and VARNO_STRESS_LAUNCHES (per user, default 4) set the counts; bench/coordination_stress.sh
// runs it with larger ones. The figures are printed at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "tests/e2e/processor_run.h"
#include "tests/support/drive_files.h"
#include "tests/support/settings_text.h"

namespace {

namespace fs = std::filesystem;

int Setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// The program's tree: name (relative to the program directory) and content.
const std::map<std::string, std::string>& ProgramTree() {
    static const std::map<std::string, std::string> tree = {
        {"APP.EXE", "the program"},
        {"APP.INI", "[settings]\r\nmode=1\r\n"},
        {"DATA/ONE.DAT", std::string(3000, 'a')},
        {"DATA/TWO.DAT", "two"},
        {"DATA/DEEP/THREE.DAT", std::string(700, 'c')},
    };
    return tree;
}

// What the runs did, gathered from every user.
struct Figures {
    std::mutex mutex;
    int launches = 0;
    int programRuns = 0;
    std::map<std::string, int> refusals;  // by message
    std::vector<std::string> faults;

    void Add(int Figures::*count) {
        std::lock_guard<std::mutex> lock(mutex);
        ++(this->*count);
    }
    void Refused(const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex);
        ++refusals[message];
    }
    void Fault(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        faults.push_back(what);
    }
};

// The text of the last error box a run showed, its lines joined.
std::string ErrorBoxText(const varno_test::ProcessorRun& run) {
    const std::string border = "\u2502";  // the box's side
    size_t at = run.screenLog.rfind(" Error! ");
    std::string text;
    while (at != std::string::npos && (at = run.screenLog.find('\n', at)) != std::string::npos) {
        size_t end = run.screenLog.find('\n', ++at);
        std::string line = run.screenLog.substr(at, end - at);
        size_t left = line.find(border), right = line.rfind(border);
        if (left == std::string::npos || left == right) break;
        std::string inside = line.substr(left + border.size(), right - left - border.size());
        inside.erase(0, inside.find_first_not_of(' '));
        inside.erase(inside.find_last_not_of(' ') + 1);
        if (inside == "Ok") break;
        if (!inside.empty()) text += (text.empty() ? "" : " ") + inside;
    }
    return text;
}

// The busy refusals a starting user may meet, by message; anything else ("") is a fault. The
// two messages of each text are told apart as far as the signal file shows: a run refused
// while it waits for its decision has taken no number (8, 13); one refused after taking its
// numbers met the busy check (8, 13) or the decompression's own check (7, 12).
std::string BusyRefusal(const varno_test::ProcessorRun& run, const std::string& signalText) {
    const bool numbersTaken = signalText.find("UserNumberFile=") != std::string::npos;
    if (run.Shows("This program is currently being compressed.")) {
        return numbersTaken ? "7/8 after taking numbers" : "8 while waiting to decide";
    }
    if (run.Shows("This program is currently being decompressed.")) {
        return numbersTaken ? "12/13 after taking numbers" : "13 while waiting to decide";
    }
    return "";
}

// The test's parameter is the program's CompressionType.
class CoordinationStress : public ::testing::TestWithParam<std::string>, protected varno_test::DriveFiles {
protected:
    void SetUp() override {
        Write("V/VARNOWIN.INI", varno_test::GlobalSettingsText({"NetworkMultitasker=YES", "UseAtomicLockFiles=YES"}));
        Write("V/W.VPF", varno_test::ProgramInformationText(
                             {"ProgramDrive=C:", "ProgramDirectory=\\APP", "ProgramName=APP.EXE",
                              "ApplicationType=WINDOWS", "CompressedFileDrive=C:", "CompressedFileDirectory=\\",
                              "CompressedFileName=APP", "ProgramConcurrentAccess=300",
                              "CompressionType=" + GetParam()}));
        for (const auto& [name, content] : ProgramTree()) Write("APP/" + name, content);
    }

    // The first file of the tree that is missing or changed, or "".
    std::string TreeFault() const {
        for (const auto& [name, content] : ProgramTree()) {
            if (Read("APP/" + name) != content) return name;
        }
        return "";
    }

    // The archive's members and their contents, as Info-ZIP's unzip extracts them.
    std::map<std::string, std::string> Archived() const {
        std::map<std::string, std::string> contents;
        for (const auto& [name, file] : varno_test::UnzippedTree(Host("APP.ZIP"), drives_.Root() + "/unzipped")) {
            contents[name] = file.content;
        }
        return contents;
    }

    // After the last user the program is at rest: its tree whole, in the one archive (INTZIP)
    // with no loose file, or loose (NONE); no number, marker or working file of a run left in
    // the home directory (the decision lock file stays: it marks nothing).
    void ExpectAtRest() const {
        if (GetParam() == "INTZIP") {
            EXPECT_EQ(Archived(), ProgramTree());
            EXPECT_EQ(Tree("APP"), varno_test::FileTree{}) << "loose files after the last user";
        } else {
            EXPECT_EQ(TreeFault(), "");
            EXPECT_FALSE(Exists("APP.ZIP"));
        }
        std::set<std::string> root;
        for (const auto& entry : fs::directory_iterator(drives_.Host())) root.insert(entry.path().filename().string());
        std::set<std::string> expectedRoot = {"APP", "V"};
        if (GetParam() == "INTZIP") expectedRoot.insert("APP.ZIP");
        EXPECT_EQ(root, expectedRoot);
        for (const auto& entry : fs::directory_iterator(Host("V"))) {
            const std::string name = entry.path().filename().string();
            const bool kept = name == "VARNOWIN.INI" || name == "W.VPF" || name == "APP.LCK" || name.ends_with(".VSF");
            EXPECT_TRUE(kept) << name << " left behind";
        }
    }

    void RunUser(int user, int launches, Figures& figures) {
        std::mt19937 random(static_cast<unsigned>(user * 7919 + 17));
        std::uniform_int_distribution<int> pause(0, 25);
        std::string scratch = drives_.Root() + "/scratch" + std::to_string(user);
        fs::create_directories(scratch);
        for (int launch = 0; launch < launches; ++launch) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            std::string signal = "U" + std::to_string(user) + "L" + std::to_string(launch) + ".VSF";
            Write("V/" + signal, "");
            std::vector<std::string> arguments = {"DECOMPRESS", "C:\\V\\", "W.VPF", signal, ""};
            figures.Add(&Figures::launches);
            varno_test::ProcessorRun start = varno_test::RunVarnoProcessor(arguments, {}, scratch);
            if (start.exitCode != 0) figures.Fault("DECOMPRESS ended with " + std::to_string(start.exitCode) +
                                                   " signal " + std::to_string(start.signal));
            if (const std::string signalText = Read("V/" + signal); signalText.find("Error=") != std::string::npos) {
                std::string refusal = BusyRefusal(start, signalText);
                if (refusal.empty()) figures.Fault("start refused: " + ErrorBoxText(start));
                else figures.Refused(refusal);
                continue;
            }

            figures.Add(&Figures::programRuns);
            if (std::string missing = TreeFault(); !missing.empty()) figures.Fault("missing at start: " + missing);
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            if (std::string missing = TreeFault(); !missing.empty()) figures.Fault("missing at end: " + missing);

            arguments[0] = "COMPRESS";
            varno_test::ProcessorRun end = varno_test::RunVarnoProcessor(arguments, {}, scratch);
            if (end.exitCode != 0) figures.Fault("COMPRESS ended with " + std::to_string(end.exitCode));
            if (Read("V/" + signal).find("Error=") != std::string::npos) {
                figures.Fault("COMPRESS refused: " + ErrorBoxText(end));
            }
        }
    }

};

TEST_P(CoordinationStress, UsersStartingAndEndingAtRandomNeverDisturbEachOther) {
    const int users = Setting("VARNO_STRESS_USERS", 8);
    const int launches = Setting("VARNO_STRESS_LAUNCHES", 4);
    Figures figures;
    std::vector<std::thread> threads;
    for (int user = 0; user < users; ++user) {
        threads.emplace_back([&, user] { RunUser(user, launches, figures); });
    }
    for (std::thread& thread : threads) thread.join();

    std::cout << "compression " << GetParam() << ", users " << users << ", launches "
              << figures.launches << ", program runs " << figures.programRuns;
    for (const auto& [message, count] : figures.refusals) std::cout << ", refused " << message << ": " << count;
    std::cout << std::endl;

    EXPECT_EQ(figures.faults, std::vector<std::string>{});
    EXPECT_EQ(figures.launches, users * launches);
    EXPECT_GT(figures.programRuns, 0);
    ExpectAtRest();
}

INSTANTIATE_TEST_SUITE_P(CompressionTypes, CoordinationStress, ::testing::Values("NONE", "INTZIP"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
