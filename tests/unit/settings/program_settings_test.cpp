// Reading a program information file: each key's conversion and range rule, the checks in
// their order with their messages, the derived names, the cluster-size detection, the /TEST
// display, and hostile files.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <functional>

#include "common/settings/program_settings.h"
#include "settings_test_support.h"

namespace {

using settings::CompressionType;
using settings::GlobalSettings;
using settings::ProgramInfo;
using settings::ProgramSettings;
using settings::ReadProgramSettings;
using settings_test::HomeDirectory;
using settings_test::RecordingReporter;
using settings_test::RunEnded;

// kHome in the support header is a string_view; this std::string copy lets the tests write kHome +
// "APP". It ends in a backslash, so a name is appended directly.
const std::string kHome(HomeDirectory::kHome);
// These are the four items a file must have to be accepted; ChecksInTheirOrder leaves them out to
// get messages 32, 31, 33 and 39. The text ends in CR LF so that a case can append its own items,
// and a key repeated there replaces the value given here.
const std::string kValidItems =
    "ProgramDrive=C:\r\nProgramDirectory=\\APPS\r\nProgramName=app.exe\r\nCompressedFileName=app\r\n";

// Reads C:\VARNO\APP.VPF holding `content`.
ProgramInfo ReadContent(const std::string& content, GlobalSettings& global,
                        RecordingReporter& reporter, bool testMode = false) {
    // The drive lives only until this function returns, so callers look at the returned record,
    // the global settings and the reporter, never at the file.
    HomeDirectory home;
    home.Put("APP.VPF", content);
    // The name is passed without an extension; the reader adds .VPF itself, which is how it
    // reaches the file put above.
    return ReadProgramSettings(kHome, kHome + "APP", testMode, global, reporter);
}

// The message a file ends the run with, or 0 when it is accepted.
int MessageFor(const std::string& content) {
    GlobalSettings global;
    RecordingReporter reporter;
    try {
        // The returned record is dropped, because these callers care only whether the reader ended
        // the run through the reporter's exception.
        ReadContent(content, global, reporter);
    } catch (const RunEnded& ended) {
        return ended.messageNumber;
    }
    return 0;
}

// One file and what must come out of it. The check receives the whole ProgramInfo, so a case can
// compare the converted settings as well as the names derived from them.
struct ReadCase {
    const char* name;
    std::string extraItems;  // after kValidItems
    std::function<void(const ProgramInfo&)> check;
};

// Each case reads kValidItems plus its own items. Since the last value of a repeated key normally
// counts, "CompressedFileName=data" gives DATA although APP came first.
TEST(ProgramSettingsReader, KeysAndDerivedNames) {
    const ReadCase cases[] = {
        {"defaults and names", "",
         [](const ProgramInfo& info) {
             const ProgramSettings& s = info.settings;
             // The file says app.exe; names are upper-cased on reading.
             EXPECT_EQ(s.programName, "APP.EXE");
             EXPECT_EQ(s.programConcurrentAccess, "1");
             // Derived from the concurrent access: program numbers start at 0, so an access of 1
             // gives a highest number of 0.
             EXPECT_EQ(s.highestProgramNumber, 0);
             EXPECT_EQ(s.programSwap, settings::SwapMode::kYes);
             EXPECT_EQ(s.compressionType, CompressionType::kNone);
             EXPECT_FALSE(info.names.runsProgram);
             EXPECT_EQ(info.names.programInfoPath, "C:\\VARNO\\APP.VPF");
             // The base is the information file's path without its extension, and the marker, list
             // and lock names below are this base plus their own extension.
             EXPECT_EQ(info.names.programBase, "C:\\VARNO\\APP");
             EXPECT_EQ(info.names.compressMarkerPath, "C:\\VARNO\\APP.CSF");
             EXPECT_EQ(info.names.decompressMarkerPath, "C:\\VARNO\\APP.DSF");
             EXPECT_EQ(info.names.directoryListPath, "C:\\VARNO\\APP.DIR");
             EXPECT_EQ(info.names.selectiveLockPath, "C:\\VARNO\\APP.SXT");
             // No parent and no archive location: the archive lies in the program directory.
             EXPECT_EQ(s.programParentDrive, "C:");
             EXPECT_EQ(s.programParentDirectory, "\\APPS");
             EXPECT_EQ(s.compressedFileDirectory, "\\APPS");
             EXPECT_EQ(info.names.archivePath, "C:\\APPS\\APP");
             EXPECT_FALSE(s.floppy);
         }},
        {"archive in the root", "CompressedFileDrive=d:\r\nCompressedFileDirectory=\\\r\nCompressedFileName=data\r\n",
         [](const ProgramInfo& info) { EXPECT_EQ(info.names.archivePath, "D:\\DATA"); }},
        {"archive in a directory", "CompressedFileDrive=D:\r\nCompressedFileDirectory=\\APPS\r\nCompressedFileName=DATA\r\n",
         [](const ProgramInfo& info) { EXPECT_EQ(info.names.archivePath, "D:\\APPS\\DATA"); }},
        {"archive follows the parent", "ProgramParentDrive=E:\r\nProgramParentDirectory=\\TOP\r\nCompressedFileDrive=F:\r\n",
         [](const ProgramInfo& info) { EXPECT_EQ(info.names.archivePath, "E:\\TOP\\APP"); }},
        {"half a parent takes the program directory", "ProgramParentDrive=E:\r\n",
         [](const ProgramInfo& info) {
             // A parent counts only when drive and directory are both given. With the directory
             // missing, E: is discarded and both halves come from the program directory, which
             // also moves the archive to C:\APPS.
             EXPECT_EQ(info.settings.programParentDrive, "C:");
             EXPECT_EQ(info.names.archivePath, "C:\\APPS\\APP");
         }},
        {"IN commands without their switch", "INCommand=first\r\nINCommand=Second\r\nINCommand=\r\n",
         [](const ProgramInfo& info) {
             // Listing commands is enough to turn the switch on. The key-present flag stays false,
             // which keeps "switched on by the list" apart from "switched on by the key".
             EXPECT_TRUE(info.settings.useINCommands);
             EXPECT_FALSE(info.settings.useINCommandsKeyPresent);
             // Entries keep their case and order, and the third, empty INCommand adds no entry.
             EXPECT_EQ(info.settings.inCommands, (std::vector<std::string>{"first", "Second"}));
             EXPECT_FALSE(info.settings.useOUTCommands);
         }},
        {"IN commands switched off", "UseINCommands=NO\r\nINCommand=first\r\nINCommand=second\r\nTSRPostProgramCommand=x\r\n",
         [](const ProgramInfo& info) {
             // An explicit NO stands even though commands follow it. The TSR command in the same
             // file has no switch key of its own, so its list turns its switch on independently.
             EXPECT_FALSE(info.settings.useINCommands);
             EXPECT_TRUE(info.settings.useINCommandsKeyPresent);
             EXPECT_TRUE(info.settings.useTSRPostCommands);
         }},
        {"internal ZIP numbers", "IntZipDeflateLevel=0\r\nIntZipMatchLength=289\r\nIntZipRepetitions=960\r\n",
         [](const ProgramInfo& info) {
             // Values outside the range fall back to the default instead of being clamped: 0
             // becomes 5 and 289 becomes 4. 960 is the highest repetition count accepted.
             EXPECT_EQ(info.settings.intZipDeflateLevel, 5);
             EXPECT_EQ(info.settings.intZipMatchLength, 4);
             EXPECT_EQ(info.settings.intZipRepetitions, 960);
         }},
        {"internal ZIP low bits", "IntZipDeflateLevel=257\r\nIntZipMatchLength=288\r\nIntZipRepetitions=961\r\n",
         [](const ProgramInfo& info) {
             // The level is cut to its low byte before the range check: 257 is 0x101, so 1 remains
             // and is valid. The match length is not cut, or 288 would become 32. 961 is one past
             // the limit and gives the default 4, not its low byte 193.
             EXPECT_EQ(info.settings.intZipDeflateLevel, 1);
             EXPECT_EQ(info.settings.intZipMatchLength, 288);
             EXPECT_EQ(info.settings.intZipRepetitions, 4);
         }},
        {"internal ZIP ranges", "IntZipDeflateLevel=10\r\nIntZipMatchLength=2\r\nIntZipRepetitions=\r\n",
         [](const ProgramInfo& info) {
             // 10 is just above the highest level 9, 2 is too short a match, and an empty number
             // also gives the default.
             EXPECT_EQ(info.settings.intZipDeflateLevel, 5);
             EXPECT_EQ(info.settings.intZipMatchLength, 4);
             EXPECT_EQ(info.settings.intZipRepetitions, 4);
         }},
        {"best method", "IntZipCompressionMode=DEFLATE\r\nIntZipCompressionMode=BEST\r\n",
         [](const ProgramInfo& info) {
             // The DEFLATE line comes first because best method is also what a file without this
             // key gets; without it the case would pass even if BEST were ignored.
             EXPECT_EQ(info.settings.intZipCompressionMode, settings::IntZipCompressionMode::kBestMethod);
         }},
        {"deflate", "IntZipCompressionMode=deflate\r\n",
         [](const ProgramInfo& info) {
             EXPECT_EQ(info.settings.intZipCompressionMode, settings::IntZipCompressionMode::kDeflate);
         }},
        {"concurrent access 0 admits nobody", "ProgramConcurrentAccess=0\r\n",
         [](const ProgramInfo& info) {
             // The highest number is the access minus one, so 0 gives -1 and no program number
             // fits. In the next case the empty second item leaves the 3 in force, and the highest
             // number is 2.
             EXPECT_EQ(info.settings.programConcurrentAccess, "0");
             EXPECT_EQ(info.settings.highestProgramNumber, -1);
         }},
        {"concurrent access 3", "ProgramConcurrentAccess=3\r\nProgramConcurrentAccess=\r\n",
         [](const ProgramInfo& info) { EXPECT_EQ(info.settings.highestProgramNumber, 2); }},
        {"case kept and upper-cased", "Parameters=/Opt file.txt\r\nCompressionOptions=es\r\nARJCompressionOptions=-jm\r\n"
                                      "VIFVersion=2.02b\r\nProgramDirectory=\\dosapps\r\n",
         [](const ProgramInfo& info) {
             // Text passed on to other programs keeps its case, while the directory is
             // upper-cased. That directory also replaces the \APPS from kValidItems.
             EXPECT_EQ(info.settings.parameters, "/Opt file.txt");
             EXPECT_EQ(info.settings.compressionOptions, "es");
             EXPECT_EQ(info.settings.arjCompressionOptions, "-jm");
             EXPECT_EQ(info.settings.vifVersion, "2.02b");
             EXPECT_EQ(info.settings.programDirectory, "\\DOSAPPS");
         }},
        {"DOS program", "ApplicationType=dos\r\n",
         [](const ProgramInfo& info) { EXPECT_TRUE(info.names.runsProgram); }},
        {"empty application type is Windows", "ApplicationType=DOS\r\nApplicationType=\r\n",
         [](const ProgramInfo& info) { EXPECT_FALSE(info.names.runsProgram); }},
        {"floppy formats", "FloppyFormat=ldfull\r\nFloppyDosVerify=\r\n",
         [](const ProgramInfo& info) {
             // Format words are matched without regard to case, and an empty FloppyDosVerify
             // leaves verification on. An empty FloppyFormat, in the next case, goes back to ERASE
             // instead of keeping the earlier FULL.
             EXPECT_EQ(info.settings.floppyFormat, settings::FloppyFormat::kLdFull);
             EXPECT_TRUE(info.settings.floppyDosVerify);
         }},
        {"empty floppy format is ERASE", "FloppyFormat=FULL\r\nFloppyFormat=\r\n",
         [](const ProgramInfo& info) { EXPECT_EQ(info.settings.floppyFormat, settings::FloppyFormat::kErase); }},
        {"trip points and swaps", "ProgramTripPoint=-550000\r\nINFileTripPoint=1E\r\nOUTFileSwap=auto\r\nProgramSwap=\r\n",
         [](const ProgramInfo& info) {
             // The sign is dropped: -550000 is read as 550000.
             EXPECT_EQ(info.settings.programTripPoint, 550000);
             EXPECT_EQ(info.settings.inFileTripPoint, 2);
             EXPECT_EQ(info.settings.outFileSwap, settings::SwapMode::kAuto);
             EXPECT_EQ(info.settings.programSwap, settings::SwapMode::kYes);
         }},
        {"floppy archive with ZIP", "CompressedFileDrive=A:\r\nCompressedFileDirectory=\\\r\nCompressionType=zip\r\n",
         [](const ProgramInfo& info) {
             // An archive on A: marks the program as a floppy one. ZIP is accepted there, while
             // LHA on A: and no type on B: end with message 10 in ChecksInTheirOrder.
             EXPECT_TRUE(info.settings.floppy);
             EXPECT_EQ(info.names.archivePath, "A:\\APP");
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading can change the global settings, so each case starts with a fresh record.
        GlobalSettings global;
        RecordingReporter reporter;
        // No case here expects the run to end. A RunEnded that escapes from the read fails the
        // test and the remaining cases do not run.
        c.check(ReadContent(kValidItems + c.extraItems, global, reporter));
    }
}

// Unlike ReadCase, the content is the whole file, because these cases have to leave out required
// items. Message 0 stands for an accepted file.
struct CheckCase {
    const char* name;
    std::string content;
    int message;
};

TEST(ProgramSettingsReader, ChecksInTheirOrder) {
    // The required items as separate pieces, so that a case can leave out or replace just one.
    const std::string drive = "ProgramDrive=C:\r\n";
    const std::string directory = "ProgramDirectory=\\APPS\r\n";
    const std::string name = "ProgramName=APP.EXE\r\n";
    const std::string archive = "CompressedFileName=APP\r\n";
    // Files with two faults show which check comes first. An empty file lacks all four items and
    // gets 32, so the drive is checked first; \BIN with a \DOS parent gets 16, so both directories
    // are compared with DOS before BIN. The binary case passes a length of 21 because its zero
    // bytes would otherwise end the string. A lone ProgramDrive without a line end gets 31, not
    // 32, so an unfinished last line is still read.
    const CheckCase cases[] = {
        {"empty file", "", 32},
        {"no directory", drive + name + archive, 31},
        {"no name", drive + directory + archive, 33},
        {"no archive name", drive + directory + name, 39},
        {"extraction without files", kValidItems + "SelectiveExtraction=YES\r\nSelectiveExclusion=YES\r\n", 36},
        {"exclusion without files", kValidItems + "SelectiveExclusion=YES\r\nSelectiveExtraction=YES\r\nExtractFile=*.EXE\r\n", 35},
        {"selective with files", kValidItems + "SelectiveExclusion=YES\r\nExcludeFile=*.TMP\r\n", 0},
        {"DOS directory", drive + "ProgramDirectory=\\DOS\r\n" + name + archive, 16},
        {"DOS before BIN", drive + "ProgramDirectory=\\BIN\r\nProgramParentDrive=C:\r\nProgramParentDirectory=\\DOS\r\n" + name + archive, 16},
        {"BIN parent", kValidItems + "ProgramParentDrive=C:\r\nProgramParentDirectory=\\bin\r\n", 15},
        {"DOSAPPS is fine", drive + "ProgramDirectory=\\DOSAPPS\r\n" + name + archive, 0},
        {"floppy with LHA", kValidItems + "CompressedFileDrive=A:\r\nCompressedFileDirectory=\\\r\nCompressionType=LHA\r\n", 10},
        {"floppy B: without a type", kValidItems + "CompressedFileDrive=B:\r\nCompressedFileDirectory=\\X\r\n", 10},
        {"binary file", std::string("\x00\xFF\x01ProgramDrive\x00=C:\n\xFE", 21), 32},
        {"no line ends", "ProgramDrive=C:", 31},
        {"LF-only line ends", "ProgramDrive=C:\nProgramDirectory=\\APPS\nProgramName=A.EXE\nCompressedFileName=A\n", 0},
        {"long lines", std::string(1000, 'X') + "\r\nProgramDrive=C:\r\nProgramDirectory=\\" + std::string(400, 'D') +
                           "\r\n" + name + archive, 0},
    };
    for (const CheckCase& c : cases) {
        // EXPECT lets the remaining rows run after a mismatch, and the name printed with it
        // identifies the row.
        EXPECT_EQ(MessageFor(c.content), c.message) << c.name;
    }
}

TEST(ProgramSettingsReader, MissingFileIsMessage54WithItsPath) {
    struct {
        const char* name;
        const char* expectedPath;
    } cases[] = {
        {"NOPE", "C:\\VARNO\\NOPE.VPF"},
        {"NOPE.VPF.OLD", "C:\\VARNO\\NOPE.VPF.OLD"},  // holds ".VPF": taken as written
        {"SUB\\NOPE", "C:\\VARNO\\SUB\\NOPE.VPF"},
    };
    for (const auto& c : cases) {
        HomeDirectory home;
        // A valid file stands where "NOPE.VPF.OLD" would lead if .VPF were added once more. A
        // reader that always appended the extension would accept it, and the ADD_FAILURE below
        // would report that.
        home.Put("NOPE.VPF.OLD.VPF", kValidItems);
        // Taken after the file is put there, so that the comparison at the end shows only what the
        // reader did.
        const auto before = home.Listing();
        GlobalSettings global;
        RecordingReporter reporter;
        try {
            // Test mode is on so that the empty box list below means something: the missing file
            // must end the run before any settings are displayed.
            ReadProgramSettings(kHome, kHome + c.name, true, global, reporter);
            ADD_FAILURE() << c.name << ": the run went on";
        } catch (const RunEnded& ended) {
            EXPECT_EQ(ended.messageNumber, 54) << c.name;
            EXPECT_EQ(ended.insertedText, c.expectedPath);
        }
        EXPECT_TRUE(reporter.boxes.empty());
        EXPECT_EQ(home.Listing(), before);
    }
}

TEST(ProgramSettingsReader, NameWithADirectoryIsJoinedToTheHomeDirectory) {
    HomeDirectory home;
    // HomeDirectory creates only the VARNO directory, so the subdirectory is made here. Put works
    // with host paths and takes a forward slash, while the reader is given SUB\APP.
    std::filesystem::create_directory(home.HostDir() + "/SUB");
    home.Put("SUB/APP.VPF", kValidItems);
    GlobalSettings global;
    RecordingReporter reporter;
    ProgramInfo info = ReadProgramSettings(kHome, kHome + "SUB\\APP", false, global, reporter);
    EXPECT_EQ(info.names.programInfoPath, "C:\\VARNO\\SUB\\APP.VPF");
    // The per-program files stay in the home directory.
    EXPECT_EQ(info.names.programBase, "C:\\VARNO\\APP");
}

TEST(ProgramSettingsReader, ClusterSizeAndLevelChangeTheGlobalSettings) {
    struct statvfs host {};
    // Drive C: is detected; an unmapped program drive leaves the size read; MANUAL keeps it.
    struct {
        // The second case repeats ProgramDrive, so Q: replaces C: and names a drive that the
        // temporary set does not map.
        std::string items;
        std::string calculation;
        bool detected;
    } cases[] = {
        {kValidItems, "AUTO", true},
        {kValidItems + "ProgramDrive=Q:\r\n", "AUTO", false},
        {kValidItems, "MANUAL", false},
    };
    for (const auto& c : cases) {
        HomeDirectory home;
        // The expected size comes from the host directory behind C:, so the test does not depend
        // on one file system's block size.
        ASSERT_EQ(statvfs(home.Drives().Host('C').c_str(), &host), 0);
        // INTZIP is what raises the accuracy to LEVEL4. It is present in all three cases, so the
        // level must change whether or not the cluster size is detected.
        home.Put("APP.VPF", c.items + "CompressionType=INTZIP\r\n");
        GlobalSettings global;
        global.clusterSizeCalculation = c.calculation;
        // Not a power of two, so it will not be confused with a size reported by a real file
        // system.
        global.clusterSize = 3;
        RecordingReporter reporter;
        ReadProgramSettings(kHome, kHome + "APP", false, global, reporter);
        EXPECT_EQ(global.clusterSize, c.detected ? static_cast<int32_t>(host.f_frsize) : 3) << c.items;
        EXPECT_EQ(global.accurateFileSizeCalculation, "LEVEL4");
    }
}

TEST(ProgramSettingsReader, TestModeShowsSettingsThenLists) {
    std::string lists = "ExcludeFile=*.TMP\r\nSelectiveExclusion=YES\r\n";
    // Two more commands than a list box shows, to reach the limit checked at the end.
    for (int i = 1; i <= 12; ++i) lists += "INCommand=CMD" + std::to_string(i) + "\r\n";
    GlobalSettings global;
    RecordingReporter reporter;
    ReadContent(kValidItems + lists + "CompressionType=INTZIP\r\nParameters=/x\r\n", global, reporter, true);

    // Four boxes of settings, then one each for the two lists that have entries; the empty lists
    // get none. ASSERT is needed because the lines below index into the boxes.
    ASSERT_EQ(reporter.boxes.size(), 6u);
    for (const auto& box : reporter.boxes) EXPECT_EQ(box.title, " VPF Parameter Display ");
    EXPECT_EQ(reporter.boxes[0].lines.front(), "CompressDecompressOnly=False");
    // The display has its own words: Internal ZIP for INTZIP, True and False for YES and NO,
    // BESTMETHOD for BEST.
    EXPECT_EQ(reporter.boxes[0].lines[5], "CompressionType=Internal ZIP");
    EXPECT_EQ(reporter.boxes[1].lines[0], "IntZipCompressionMode=BESTMETHOD");
    EXPECT_EQ(reporter.boxes[1].lines[6], "Parameters=/x");
    EXPECT_EQ(reporter.boxes[2].lines[0], "ProgramName=APP.EXE");
    // The file has no UseINCommands key; the display shows the value worked out from the INCommand
    // lines.
    EXPECT_EQ(reporter.boxes[3].lines[4], "UseINCommands=True");
    EXPECT_EQ(reporter.boxes[3].lines.back(), "ZIPCompressionOptions=");
    EXPECT_EQ(reporter.boxes[4].lines, (std::vector<std::string>{"ExcludeFile=*.TMP"}));
    // Twelve commands were read but the box stops at ten. With six boxes in total, CMD11 and CMD12
    // are not carried over into another one.
    ASSERT_EQ(reporter.boxes[5].lines.size(), 10u);
    EXPECT_EQ(reporter.boxes[5].lines.front(), "INCommand=CMD1");
    EXPECT_EQ(reporter.boxes[5].lines.back(), "INCommand=CMD10");
}

}  // namespace
