// Reading VARNOWIN.INI: the line rules, each key's conversion, the processor's reader with its
// missing-file message, archiver directory defaults and /TEST display, and hostile files.
#include <gtest/gtest.h>

#include <functional>

#include "common/settings/global_settings.h"
#include "common/settings/password_scramble.h"
#include "settings_test_support.h"

namespace {

using settings::GlobalSettings;
using settings::ReadGlobalSettings;
using settings::ScanIndicator;
using settings::SwapMode;
using settings_test::HomeDirectory;
using settings_test::RecordingReporter;
using settings_test::RunEnded;

// Each test puts a VARNOWIN.INI into a temporary home directory, runs ReadGlobalSettings on it and
// compares the outcome with what the processor should hold. The table test compares whole
// GlobalSettings objects, so a key that disturbs an unrelated member fails too. A
// RecordingReporter stands between the reader and the user: it collects display boxes, and a fatal
// message reaches the test as a thrown RunEnded. The reader's second argument switches the /TEST
// display on.
const std::string kHome(HomeDirectory::kHome);

// What the processor holds after reading a file with no items.
GlobalSettings DefaultsForHome() {
    GlobalSettings s;
    // An archiver without a directory of its own is looked for in the home directory, so these
    // four are not empty after a read.
    s.arjPath = s.crushPath = s.lhaPath = s.zipPath = kHome;
    return s;
}

// A case lists only its differences from the defaults; everything it does not mention is thereby
// expected to stay unchanged. The content is a std::string because some cases hold zero bytes.
struct FileCase {
    const char* name;
    std::string content;
    std::function<void(GlobalSettings&)> expect;  // changes from DefaultsForHome()
};

// Keys must match in case, so "zippath" and "ArjPath" are skipped, while values are converted to
// upper case. For a repeated key the last line counts, but whether an empty value resets the
// setting or is ignored differs from key to key.
TEST(GlobalSettingsReader, EdgeCasesOfTheFile) {
    // 303 characters, which with the 8 of "ARJPath=" makes a line of 311, well past the limit of
    // 255.
    const std::string longPath = "C:\\" + std::string(300, 'A');
    // The atomic lock and XMS keys each fill two members with different rules: the plain member
    // changes to false only on NO, and the frontEnd one is true only for YES, so an empty value or
    // MAYBE sets them apart. Trip points lose their sign, and "1E" gives 2, the position of the
    // bad character. In the binary case the explicit length 29 keeps the zero bytes, and the 0x1A
    // byte must not end the file.
    const FileCase cases[] = {
        {"section header only", "[OPTIONS]\r\n", [](GlobalSettings&) {}},
        {"directory gets a backslash", "ZIPPath=C:\\pkware\r\n",
         [](GlobalSettings& s) { s.zipPath = "C:\\PKWARE\\"; }},
        {"drive alone stays", "ZIPPath=C:\r\n", [](GlobalSettings& s) { s.zipPath = "C:"; }},
        {"empty directory is the home directory", "ZIPPath=\r\n", [](GlobalSettings&) {}},
        {"key in lower case is skipped", "zippath=C:\\X\r\nArjPath=C:\\Y\r\n", [](GlobalSettings&) {}},
        {"crush directory", "CrushPath=d:\\crush\\\r\n", [](GlobalSettings& s) { s.crushPath = "D:\\CRUSH\\"; }},
        {"trimmed line, value upper-cased", "  \t UseAtomicLockFiles=no  \r\n",
         [](GlobalSettings& s) { s.useAtomicLockFiles = s.frontEndUseAtomicLockFiles = false; }},
        {"empty atomic lock value", "UseAtomicLockFiles=\r\n",
         [](GlobalSettings& s) { s.frontEndUseAtomicLockFiles = false; }},
        {"hand-written atomic lock value", "UseAtomicLockFiles=MAYBE\r\n",
         [](GlobalSettings& s) { s.frontEndUseAtomicLockFiles = false; }},
        {"empty XMS value", "UseXMSForExecSwap=\r\n", [](GlobalSettings& s) { s.useXMSForExecSwap = true; }},
        {"XMS yes", "UseXMSForExecSwap=yes\r\n",
         [](GlobalSettings& s) { s.useXMSForExecSwap = s.frontEndUseXMSForExecSwap = true; }},
        {"sorted extraction yes only for YES", "SortedExtraction=yes\r\nSortedExtraction=\r\n", [](GlobalSettings&) {}},
        {"windowed keys", "WindowedCompression=NO\r\nWindowedDecompression=\r\n",
         [](GlobalSettings& s) { s.windowedCompression = false; }},
        {"subdirectory deletion ignores an empty value",
         "SubdirectoryDeletion=NO\r\nSubdirectoryDeletion=\r\n",
         [](GlobalSettings& s) { s.subdirectoryDeletion = false; }},
        {"negative trip point", "CompressionTripPoint=-5000\r\n",
         [](GlobalSettings& s) { s.compressionTripPoint = 5000; }},
        {"trip point with a bad character", "CompressionTripPoint=1E\r\n",
         [](GlobalSettings& s) { s.compressionTripPoint = 2; }},
        {"hexadecimal trip points", "CompressionTripPoint=0x61A80\r\nDecompressionTripPoint=61A80H\r\n",
         [](GlobalSettings& s) { s.compressionTripPoint = s.decompressionTripPoint = 400000; }},
        {"empty trip point is 0", "DecompressionTripPoint=7\r\nDecompressionTripPoint=\r\n", [](GlobalSettings&) {}},
        {"last occurrence wins", "ClusterSize=512\r\nClusterSize=1024\r\n",
         [](GlobalSettings& s) { s.clusterSize = 1024; }},
        {"empty cluster size keeps 4096", "ClusterSize=\r\n", [](GlobalSettings&) {}},
        {"negative cluster size", "ClusterSize=-2048\r\n", [](GlobalSettings& s) { s.clusterSize = 2048; }},
        {"text keys", "AccurateFileSizeCalculation=level3\r\nClusterSizeCalculation=manual\r\n"
                      "NetworkMultitasker=auto\r\nScreenWrites=bios\r\nARJVersion=\r\nLHAVersion=2.55\r\n",
         [](GlobalSettings& s) {
             // ARJVersion is empty in this file and has no line here, because an empty version
             // leaves the default in place.
             s.accurateFileSizeCalculation = "LEVEL3";
             s.clusterSizeCalculation = "MANUAL";
             s.networkMultitasker = "AUTO";
             s.screenWrites = "BIOS";
             s.lhaVersion = "2.55";
         }},
        {"swap modes", "CompressionSwap=auto\r\nDecompressionSwap=SOMETIMES\r\nDecompressionSwap=\r\n",
         [](GlobalSettings& s) { s.compressionSwap = SwapMode::kAuto; }},
        {"scan indicator words", "ScanActivityIndicator=twirlingbars\r\n",
         [](GlobalSettings& s) { s.scanActivityIndicator = ScanIndicator::kTwirlingBars; }},
        {"unknown scan indicator", "ScanActivityIndicator=NONE\r\nScanActivityIndicator=BLINK\r\n", [](GlobalSettings&) {}},
        {"empty scan indicator changes nothing", "ScanActivityIndicator=NONE\r\nScanActivityIndicator=\r\n",
         [](GlobalSettings& s) { s.scanActivityIndicator = ScanIndicator::kNone; }},
        {"front-end keys", "LaunchCompressAs=icon\r\nUserInterface=advanced\r\n",
         [](GlobalSettings& s) {
             s.launchCompressAs = "ICON";
             s.userInterface = "ADVANCED";
         }},
        {"OS/2 and EMS keys", "ManualSubdirectoryCreationUnderOS2=YES\r\nUseEMSForExecSwap=NO\r\nSwappingPriorityEMS=NO\r\n",
         [](GlobalSettings& s) {
             // The swapping keys are on by default, so NO is what shows that they are read; the
             // OS/2 key is off by default and needs YES.
             s.manualSubdirectoryCreationUnderOS2 = true;
             s.useEMSForExecSwap = s.swappingPriorityEMS = false;
         }},
        {"line feeds alone end lines", "ZIPPath=C:\\Z\nARJPath=C:\\A\n",
         [](GlobalSettings& s) {
             // The closing backslash is added here as well, so the rule does not depend on a
             // carriage return before the line feed.
             s.zipPath = "C:\\Z\\";
             s.arjPath = "C:\\A\\";
         }},
        {"no line end at all", "LHAPath=C:\\L", [](GlobalSettings& s) { s.lhaPath = "C:\\L\\"; }},
        {"carriage returns alone do not end a line", "ZIPPath=C:\\Z\rARJPath=C:\\A\r\n",
         [](GlobalSettings& s) { s.zipPath = "C:\\Z\rARJPATH=C:\\A\\"; }},
        {"long line cut at 255 characters", "ARJPath=" + longPath + "\r\nLHAPath=C:\\L\r\n",
         [&longPath](GlobalSettings& s) {
             // The cut counts the key: 255 - 8 leaves 247 characters of the path, and the
             // backslash is added after the cut. The rest of the long line is thrown away, so
             // LHAPath on the next line is still read as a key.
             s.arjPath = longPath.substr(0, 255 - 8) + "\\";
             s.lhaPath = "C:\\L\\";
         }},
        {"binary bytes around an item",
         std::string("\x00\x01\xFF\xFE\x1A junk\n\x00ZIPPath=C:\\Z\x00\r\n\xFF\xFF", 29),
         [](GlobalSettings& s) { s.zipPath = "C:\\Z\\"; }},
    };

    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case keeps one case's file from reaching the next.
        HomeDirectory home;
        home.Put("VARNOWIN.INI", c.content);
        RecordingReporter reporter;
        GlobalSettings expected = DefaultsForHome();
        c.expect(expected);
        EXPECT_EQ(ReadGlobalSettings(kHome, false, reporter), expected);
        // Without test mode the reader must show nothing, even for values it cannot use.
        EXPECT_TRUE(reporter.boxes.empty());
    }
}

// An empty file is not a missing one: the run goes on with the defaults.
TEST(GlobalSettingsReader, EmptyFileGivesEveryDefault) {
    HomeDirectory home;
    home.Put("VARNOWIN.INI", "");
    RecordingReporter reporter;
    EXPECT_EQ(ReadGlobalSettings(kHome, false, reporter), DefaultsForHome());
}

TEST(GlobalSettingsReader, LargeBinaryFileReadsAsDefaults) {
    HomeDirectory home;
    std::string noise(1 << 20, '\0');
    // The bytes come from a fixed formula rather than a random source, so a failure can be
    // repeated.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u) >> 3);
    home.Put("VARNOWIN.INI", noise);
    const auto before = home.Listing();
    RecordingReporter reporter;
    GlobalSettings read = ReadGlobalSettings(kHome, false, reporter);
    EXPECT_EQ(read.zipPath, kHome);
    // The listing is the same before and after, which shows that reading adds or removes no file
    // in the home directory.
    EXPECT_EQ(home.Listing(), before);
}

TEST(GlobalSettingsReader, PasswordIsUnscrambled) {
    HomeDirectory home;
    // Scrambled with the same ScrambleKey() setting that the reader should use, so the test holds
    // whichever key is configured.
    const std::string stored = settings::ScramblePassword("SECRET", settings::ScrambleKey());
    home.Put("VARNOWIN.INI", "CleanupPassword=" + stored + "\r\n");
    RecordingReporter reporter;
    EXPECT_EQ(ReadGlobalSettings(kHome, false, reporter).cleanupPassword, "SECRET");
}

TEST(GlobalSettingsReader, MissingFileEndsTheRunWithMessage58) {
    // Four ways to have no file: the name belongs to a directory, the home does not exist, the
    // drive is not there, and the path runs through the entry named VARNOWIN.INI.
    const char* homes[] = {"C:\\VARNO\\", "C:\\NOWHERE\\", "Q:\\VARNO\\", "C:\\VARNO\\VARNOWIN.INI\\"};
    for (const char* missingHome : homes) {
        SCOPED_TRACE(missingHome);
        HomeDirectory home;
        std::filesystem::create_directory(home.HostDir() + "/VARNOWIN.INI");  // a directory is no file
        const auto before = home.Listing();
        RecordingReporter reporter;
        try {
            // Test mode is on here so that the check on the boxes means something: the run must
            // end before any display is shown.
            ReadGlobalSettings(missingHome, true, reporter);
            // Reached only if the reader returns, since the fatal message leaves the try block by
            // an exception.
            ADD_FAILURE() << "the run went on";
        } catch (const RunEnded& ended) {
            EXPECT_EQ(ended.messageNumber, settings::kMsgGlobalSettingsMissing);
            EXPECT_EQ(ended.insertedText, "");
        }
        EXPECT_TRUE(reporter.boxes.empty());
        EXPECT_EQ(home.Listing(), before);
    }
}

// The display has 26 lines and a box takes ten, which gives boxes of 10, 10 and 6. Three keys are
// set to values other than their defaults, to show that the display holds what was read.
TEST(GlobalSettingsReader, TestModeShowsTheDisplayTenLinesToABox) {
    HomeDirectory home;
    home.Put("VARNOWIN.INI", "CompressionSwap=YES\r\nClusterSize=8192\r\nSortedExtraction=YES\r\n");
    RecordingReporter reporter;
    ReadGlobalSettings(kHome, true, reporter);

    ASSERT_EQ(reporter.boxes.size(), 3u);
    std::vector<std::string> lines;
    // Joining the boxes lets the order be checked as one list, across the box breaks.
    for (const auto& box : reporter.boxes) {
        EXPECT_EQ(box.title, " INI Parameter Display ");
        lines.insert(lines.end(), box.lines.begin(), box.lines.end());
    }
    EXPECT_EQ(reporter.boxes[0].lines.size(), 10u);
    EXPECT_EQ(reporter.boxes[1].lines.size(), 10u);
    EXPECT_EQ(reporter.boxes[2].lines.size(), 6u);
    // Switches appear as True or False whatever the file said, so SortedExtraction=YES is shown as
    // True, while swap modes keep their words. The cleanup password is not among the lines.
    const std::vector<std::string> expected = {
        "AccurateFileSizeCalculation=LEVEL2", "ARJPath=C:\\VARNO\\", "ARJVersion=2.41",
        "ClusterSize=8192", "ClusterSizeCalculation=AUTO", "CompressionSwap=YES",
        "CompressionTripPoint=0", "CrushPath=C:\\VARNO\\", "DecompressionSwap=DEFAULT",
        "DecompressionTripPoint=0", "LHAPath=C:\\VARNO\\", "LHAVersion=2.13",
        "ManualSubdirectoryCreationUnderOS2=False", "NetworkMultitasker=YES",
        "ScanActivityIndicator=FILECOUNT", "ScreenWrites=AUTO", "SortedExtraction=True",
        "SubdirectoryDeletion=True", "SwappingPriorityEMS=True", "UseAtomicLockFiles=True",
        "UseEMSForExecSwap=True", "UseXMSForExecSwap=False", "WindowedCompression=True",
        "WindowedDecompression=True", "ZIPPath=C:\\VARNO\\", "ZIPVersion=2.04G",
    };
    EXPECT_EQ(lines, expected);
    // A carriage return follows each line, the last one included.
    EXPECT_EQ(settings::DisplayBoxText({"A=1", "B=2"}), "A=1\rB=2\r");
}

}  // namespace
