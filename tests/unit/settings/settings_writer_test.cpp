// The writers of both settings files: their exact lines and order, a write-then-read round
// trip of every key they keep, the keys they change or drop, the list text splitting, and the
// temporary-file replacement.
#include <gtest/gtest.h>

#include <functional>

#include "common/settings/global_settings.h"
#include "common/settings/password_scramble.h"
#include "common/settings/program_settings.h"
#include "settings_test_support.h"

namespace {

using settings::CompressionType;
using settings::GlobalSettings;
using settings::ProgramSettings;
using settings::SwapMode;
using settings_test::HomeDirectory;

// The DOS paths given to the writers. HomeDirectory reaches the same files through the host by
// their bare names.
const std::string kIniPath = "C:\\VARNO\\VARNOWIN.INI";
const std::string kVpfPath = "C:\\VARNO\\APP.VPF";

// Writes to a fresh drive and loads the file back. The checks are EXPECT because gtest's ASSERT
// macros can be used only in functions returning void.
GlobalSettings WriteThenLoad(const GlobalSettings& written) {
    HomeDirectory home;
    EXPECT_EQ(settings::WriteGlobalSettings(kIniPath, written), 0);
    // Starts from the defaults, so a key the writer leaves out comes back as its default and not
    // as the written value.
    GlobalSettings read;
    EXPECT_EQ(settings::LoadGlobalSettingsFile(kIniPath, &read), 0);
    return read;
}

// The same round trip for a program information file. It uses the plain loader, which takes no
// reporter, so records that the full reader would refuse with a message can be compared too.
ProgramSettings WriteThenLoad(const ProgramSettings& written) {
    HomeDirectory home;
    EXPECT_EQ(settings::WriteProgramSettings(kVpfPath, written), 0);
    ProgramSettings read;
    EXPECT_EQ(settings::LoadProgramSettingsFile(kVpfPath, &read), 0);
    return read;
}

TEST(GlobalSettingsWriter, NewFileLinesInOrder) {
    HomeDirectory home;
    ASSERT_EQ(settings::WriteGlobalSettings(kIniPath, settings::NewFileGlobalSettings()), 0);
    // Comparing the whole text fixes the order, the spelling, the keys written with an empty value
    // and the blank line before [VIDEO].
    EXPECT_EQ(home.Get("VARNOWIN.INI"),
              "INIVersion=2.02\r\n[OPTIONS]\r\nNetworkMultitasker=YES\r\nUseAtomicLockFiles=YES\r\n"
              "AccurateFileSizeCalculation=LEVEL2\r\nClusterSizeCalculation=AUTO\r\nClusterSize=4096\r\n"
              "SortedExtraction=NO\r\nSubdirectoryDeletion=YES\r\nARJPath=\r\nARJVersion=2.41\r\n"
              "LHAPath=\r\nLHAVersion=2.13\r\nZIPPath=\r\nZIPVersion=2.04G\r\nCompressionSwap=DEFAULT\r\n"
              "CompressionTripPoint=400000\r\nWindowedCompression=YES\r\nDecompressionSwap=DEFAULT\r\n"
              "DecompressionTripPoint=400000\r\nWindowedDecompression=YES\r\nCleanupPassword=\r\n"
              "UseEMSForExecSwap=YES\r\nUseXMSForExecSwap=NO\r\nSwappingPriorityEMS=YES\r\n"
              "ManualSubdirectoryCreationUnderOS2=NO\r\nLaunchCompressAs=USEPIFSETTING\r\n"
              "LaunchDecompressAs=USEPIFSETTING\r\nUserInterface=BEGINNER\r\n\r\n[VIDEO]\r\n"
              "ScreenWrites=AUTO\r\nScanActivityIndicator=FILECOUNT\r\n");
}

TEST(GlobalSettingsWriter, RoundTripOfEveryKeptKey) {
    GlobalSettings s;
    // One key in the file feeds both fields, and the writer takes its value from the front-end
    // one. Setting only one of them would make the records differ after loading; the XMS pair
    // below is set together for the same reason.
    s.useAtomicLockFiles = s.frontEndUseAtomicLockFiles = false;
    s.accurateFileSizeCalculation = "LEVEL3";
    s.clusterSizeCalculation = "MANUAL";
    // One of the eight sizes the writer keeps; 3000, for example, is written as 4096.
    s.clusterSize = 32768;
    s.sortedExtraction = true;
    s.subdirectoryDeletion = false;
    // Already in the form the writer produces, upper-case and ending in a backslash, so it comes
    // back unchanged. A bare drive such as D: gets no backslash.
    s.arjPath = "C:\\ARJ\\";
    s.lhaPath = "D:";
    s.zipPath = "E:\\PK\\WARE\\";
    // A version the writer keeps. 2.50, in the next test, is replaced by 2.04G.
    s.zipVersion = "1.1";
    s.compressionSwap = SwapMode::kNo;
    s.compressionTripPoint = 123456;
    s.windowedCompression = false;
    s.decompressionSwap = SwapMode::kAuto;
    s.decompressionTripPoint = 7;
    s.windowedDecompression = false;
    // The file holds this scrambled, so the comparison also proves that loading undoes the
    // scrambling, including for the space.
    s.cleanupPassword = "OPEN SESAME";
    s.useEMSForExecSwap = false;
    s.useXMSForExecSwap = s.frontEndUseXMSForExecSwap = true;
    s.swappingPriorityEMS = false;
    s.manualSubdirectoryCreationUnderOS2 = true;
    s.launchCompressAs = "ICON";
    s.launchDecompressAs = "ICON";
    s.userInterface = "INTERMEDIATE";
    s.screenWrites = "DIRECT";
    s.scanActivityIndicator = settings::ScanIndicator::kTwirlingBars;
    // Compares complete records, so fields not set above must come back with their defaults as
    // well.
    EXPECT_EQ(WriteThenLoad(s), s);

    // A second pass over the same record for words that the first did not use, as one file can
    // hold only one value for each key.
    s.userInterface = "ADVANCED";
    s.screenWrites = "BIOS";
    s.scanActivityIndicator = settings::ScanIndicator::kNone;
    s.compressionSwap = SwapMode::kYes;
    s.accurateFileSizeCalculation = "LEVEL1";
    EXPECT_EQ(WriteThenLoad(s), s);
}

// A record that does not survive the round trip unchanged: what is written, and how the loaded
// record differs from it.
struct GlobalChange {
    const char* name;
    std::function<void(GlobalSettings&)> write;
    std::function<void(GlobalSettings&)> readBack;  // applied to the written record
};

TEST(GlobalSettingsWriter, KeysItChangesOrDrops) {
    // A replaced word goes back to its key's default, the same value that NewFileLinesInOrder
    // shows. In the front-end case useAtomicLockFiles is set to false but its front-end twin is
    // still true, so YES is written and both read back as true.
    const GlobalChange cases[] = {
        {"multitasker always YES", [](GlobalSettings& s) { s.networkMultitasker = "NO"; },
         [](GlobalSettings& s) { s.networkMultitasker = "YES"; }},
        {"fixed archiver versions", [](GlobalSettings& s) { s.arjVersion = "3.0"; s.lhaVersion = "2.55"; s.zipVersion = "2.50"; },
         [](GlobalSettings& s) { s.arjVersion = "2.41"; s.lhaVersion = "2.13"; s.zipVersion = "2.04G"; }},
        {"cluster size outside the eight", [](GlobalSettings& s) { s.clusterSize = 3000; },
         [](GlobalSettings& s) { s.clusterSize = 4096; }},
        {"unknown accuracy level", [](GlobalSettings& s) { s.accurateFileSizeCalculation = "LEVEL9"; },
         [](GlobalSettings& s) { s.accurateFileSizeCalculation = "LEVEL2"; }},
        {"unknown words", [](GlobalSettings& s) {
             s.clusterSizeCalculation = "GUESS"; s.screenWrites = "FAST";
             s.userInterface = "EXPERT"; s.launchDecompressAs = "MAXIMIZED"; },
         [](GlobalSettings& s) {
             s.clusterSizeCalculation = "AUTO"; s.screenWrites = "AUTO";
             s.userInterface = "BEGINNER"; s.launchDecompressAs = "USEPIFSETTING"; }},
        {"crush directory never written", [](GlobalSettings& s) { s.crushPath = "C:\\CRUSH\\"; },
         [](GlobalSettings& s) { s.crushPath = ""; }},
        {"paths upper-cased and ended", [](GlobalSettings& s) { s.arjPath = "c:\\arj"; },
         [](GlobalSettings& s) { s.arjPath = "C:\\ARJ\\"; }},
        {"front-end reading of the atomic lock and XMS keys is written",
         [](GlobalSettings& s) { s.useAtomicLockFiles = false; s.frontEndUseXMSForExecSwap = true; },
         [](GlobalSettings& s) { s.useAtomicLockFiles = true; s.useXMSForExecSwap = true; }},
        {"negative trip point reads back as its size", [](GlobalSettings& s) { s.compressionTripPoint = -9; },
         [](GlobalSettings& s) { s.compressionTripPoint = 9; }},
    };
    for (const GlobalChange& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalSettings written;
        c.write(written);
        // Starts from the written record and not from the defaults, so readBack has to name each
        // field that changes, and an unexpected change elsewhere fails the comparison.
        GlobalSettings expected = written;
        c.readBack(expected);
        EXPECT_EQ(WriteThenLoad(written), expected);
    }
}

TEST(GlobalSettingsWriter, PasswordUsesTheScrambleKeySetting) {
    HomeDirectory home;
    GlobalSettings s;
    s.cleanupPassword = "ABC";
    // The writer must look up the variable when it is called, since it is set only around this one
    // write.
    setenv("VARNO_SCRAMBLE_KEY", "abcdefghijkl", 1);
    ASSERT_EQ(settings::WriteGlobalSettings(kIniPath, s), 0);
    // Removed before loading, so that the file is read under the built-in key; it also keeps the
    // setting from reaching later tests in the same process.
    unsetenv("VARNO_SCRAMBLE_KEY");
    // 'A'^'a' = 'B'^'b' = 'C'^'c' = 0x20.
    EXPECT_NE(home.Get("VARNOWIN.INI").find("\r\nCleanupPassword=202020\r\n"), std::string::npos);
    // A different key is not reported as an error. Loading still returns 0, and only the resulting
    // text differs.
    GlobalSettings underBuiltInKey;
    ASSERT_EQ(settings::LoadGlobalSettingsFile(kIniPath, &underBuiltInKey), 0);
    EXPECT_NE(underBuiltInKey.cleanupPassword, "ABC");
}

// A record that survives a round trip exactly, and the base for the change cases. It must
// therefore hold values as the writer and loader leave them: upper-case names, two-character
// drives, and derived fields that agree with their keys.
ProgramSettings EveryKeptKey() {
    ProgramSettings s;
    s.programDrive = "D:";
    s.programDirectory = "\\APPS\\WORD";
    s.programName = "WORD.EXE";
    s.parameters = "/n Letter.doc";
    s.programConcurrentAccess = "3";
    // Not a key in the file. The loader derives it from the access above as 3 - 1 = 2, so the two
    // must be changed together.
    s.highestProgramNumber = 2;
    s.applicationType = settings::ApplicationType::kDos;
    s.launchProgramAs = "FULLSCREEN";
    s.programSwap = SwapMode::kAuto;
    s.programTripPoint = 550000;
    s.programParentDrive = "D:";
    s.programParentDirectory = "\\APPS";
    s.useCommandProcessorForProgram = false;
    // Must be on, because the writer leaves out the alternate drive and directory when it is off.
    s.useAlternateEXELaunchDirectory = true;
    s.alternateEXELaunchDrive = "E:";
    s.alternateEXELaunchDirectory = "\\RUN";
    s.compressedFileDrive = "F:";
    s.compressedFileDirectory = "\\";
    s.compressedFileName = "WORDARC";
    s.compressionType = CompressionType::kZip;
    s.compressionOptions = "ex";
    s.zipCompressionOptions = "3()+-~";
    s.intZipCompressionMode = settings::IntZipCompressionMode::kImplode;
    // These three are the highest accepted values. One more, as 10, 289 or 961, would come back as
    // the default.
    s.intZipDeflateLevel = 9;
    s.intZipMatchLength = 288;
    s.intZipRepetitions = 960;
    s.testArchiveIntegrity = s.testTemporaryArchive = s.compressDecompressOnly = true;
    s.selectiveExtraction = true;
    // The second name is in mixed case because list entries are kept as typed, unlike the program
    // name.
    s.extractFiles = {"*.EXE", "Help.hlp"};
    s.selectiveExclusion = true;
    s.excludeFiles = {"*.TMP"};
    s.floppyFormat = settings::FloppyFormat::kLdQuick;
    s.floppyDosVerify = false;
    s.updateOption = s.queryOption = true;
    s.inFileSwap = SwapMode::kNo;
    s.inFileTripPoint = 1;
    s.useINCommands = true;
    s.inCommands = {"echo in", "SET X=1"};
    s.outFileSwap = SwapMode::kYes;
    s.outFileTripPoint = 2;
    s.useOUTCommands = true;
    s.outCommands = {"echo out"};
    // Off although its list has an entry: the switch is written as NO, which overrides the list on
    // loading, and the command itself is still kept.
    s.useTSRPreCommands = false;
    s.tsrPreProgramCommands = {"mouse"};
    s.useTSRPostCommands = true;
    s.tsrPostProgramCommands = {"mouse /u", "x"};
    // The writer puts this version in the file whatever the record says, so another value would
    // not come back.
    s.vifVersion = "2.02";
    // The writer always writes the four switch keys, so after loading these flags are true. A
    // false here would break the exact round trip.
    s.useINCommandsKeyPresent = s.useOUTCommandsKeyPresent = true;
    s.useTSRPreCommandsKeyPresent = s.useTSRPostCommandsKeyPresent = true;
    return s;
}

TEST(ProgramSettingsWriter, LinesInOrder) {
    HomeDirectory home;
    ProgramSettings s = EveryKeptKey();
    // The record still holds E: and \RUN, yet neither line may appear in the text below.
    s.useAlternateEXELaunchDirectory = false;
    // An empty entry is still written, as "ExtractFile=" with nothing after it.
    s.extractFiles = {"*.EXE", ""};
    // The exclusion switch stays on, so the file says SelectiveExclusion=YES with no ExcludeFile
    // line. The writer does not apply the reader's checks; reading such a file through
    // ReadProgramSettings would end with message 35.
    s.excludeFiles.clear();
    ASSERT_EQ(settings::WriteProgramSettings(kVpfPath, s), 0);
    // The first line is a title and not a key, so a loader has to pass over it. Each list follows
    // its own switch, with one line for each entry.
    EXPECT_EQ(home.Get("APP.VPF"),
              "Varno Professional For Windows - Varno Information File\r\nVIFVersion=2.02\r\n"
              "ProgramDrive=D:\r\nProgramDirectory=\\APPS\\WORD\r\nProgramName=WORD.EXE\r\n"
              "Parameters=/n Letter.doc\r\nProgramConcurrentAccess=3\r\nApplicationType=DOS\r\n"
              "LaunchProgramAs=FULLSCREEN\r\nProgramSwap=AUTO\r\nProgramTripPoint=550000\r\n"
              "ProgramParentDrive=D:\r\nProgramParentDirectory=\\APPS\r\n"
              "UseCommandProcessorForProgram=NO\r\nUseAlternateEXELaunchDirectory=NO\r\n"
              "CompressedFileDrive=F:\r\nCompressedFileDirectory=\\\r\nCompressedFileName=WORDARC\r\n"
              "CompressionType=ZIP\r\nCompressionOptions=ex\r\nZIPCompressionOptions=3()+-~\r\n"
              "IntZipCompressionMode=IMPLODE\r\nIntZipDeflateLevel=9\r\nIntZipMatchLength=288\r\n"
              "IntZipRepetitions=960\r\nTestArchiveIntegrity=YES\r\nTestTemporaryArchive=YES\r\n"
              "CompressDecompressOnly=YES\r\nSelectiveExtraction=YES\r\nExtractFile=*.EXE\r\n"
              "ExtractFile=\r\nSelectiveExclusion=YES\r\nFloppyFormat=LDQUICK\r\n"
              "FloppyDosVerify=NO\r\nUpdateOption=YES\r\nQueryOption=YES\r\nINFileSwap=NO\r\n"
              "INFileTripPoint=1\r\nUseINCommands=YES\r\nINCommand=echo in\r\nINCommand=SET X=1\r\n"
              "OUTFileSwap=YES\r\nOUTFileTripPoint=2\r\nUseOUTCommands=YES\r\nOUTCommand=echo out\r\n"
              "UseTSRPreCommands=NO\r\nTSRPreProgramCommand=mouse\r\nUseTSRPostCommands=YES\r\n"
              "TSRPostProgramCommand=mouse /u\r\nTSRPostProgramCommand=x\r\n");
}

TEST(ProgramSettingsWriter, RoundTripOfEveryKeptKey) {
    const ProgramSettings s = EveryKeptKey();
    EXPECT_EQ(WriteThenLoad(s), s);
}

// Works like GlobalChange, except that both functions act on a record from EveryKeptKey instead of
// on the defaults.
struct ProgramChange {
    const char* name;
    std::function<void(ProgramSettings&)> write;
    std::function<void(ProgramSettings&)> readBack;
};

TEST(ProgramSettingsWriter, KeysItChangesOrDrops) {
    // Some changes come from the writer and some from the loader. Keys that are not written load
    // as their defaults, while an empty last OUTCommand is written but adds no entry when read. A
    // drive of d:\apps is cut to D:. Best method needs no correction, because its word BEST is
    // read back as the same mode.
    const ProgramChange cases[] = {
        {"alternate launch keys left out when the switch is off",
         [](ProgramSettings& s) { s.useAlternateEXELaunchDirectory = false; },
         [](ProgramSettings& s) { s.alternateEXELaunchDrive = s.alternateEXELaunchDirectory = ""; }},
        {"keys never written", [](ProgramSettings& s) {
             s.useCrush = true; s.arjCompressionOptions = "-jm"; s.lhaCompressionOptions = "/o"; },
         [](ProgramSettings& s) { s.useCrush = false; s.arjCompressionOptions = s.lhaCompressionOptions = ""; }},
        {"empty last list item", [](ProgramSettings& s) { s.outCommands = {"echo out", ""}; },
         [](ProgramSettings& s) { s.outCommands = {"echo out"}; }},
        {"drives cut to two characters, names upper-cased",
         [](ProgramSettings& s) { s.programDrive = "d:\\apps"; s.programName = "word.exe"; },
         [](ProgramSettings& s) { s.programDrive = "D:"; s.programName = "WORD.EXE"; }},
        {"version always written", [](ProgramSettings& s) { s.vifVersion = "1.0"; },
         [](ProgramSettings& s) { s.vifVersion = "2.02"; }},
        {"unknown launch mode", [](ProgramSettings& s) { s.launchProgramAs = "MAXIMIZED"; },
         [](ProgramSettings& s) { s.launchProgramAs = "WINDOW"; }},
        {"best method written as BEST",
         [](ProgramSettings& s) { s.intZipCompressionMode = settings::IntZipCompressionMode::kBestMethod; },
         [](ProgramSettings&) {}},
        {"switch keys are always present afterwards",
         [](ProgramSettings& s) { s.useINCommandsKeyPresent = false; },
         [](ProgramSettings& s) { s.useINCommandsKeyPresent = true; }},
    };
    for (const ProgramChange& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a filled record shows whether a change to one key disturbs the others,
        // which a default record could hide.
        ProgramSettings written = EveryKeptKey();
        c.write(written);
        ProgramSettings expected = written;
        c.readBack(expected);
        EXPECT_EQ(WriteThenLoad(written), expected);
    }
}

TEST(ProgramSettingsWriter, SplitsAnEditorListText) {
    using List = std::vector<std::string>;
    // CR LF ends an entry, so a text that ends with it gets a last empty one, while an empty text
    // gives no entries. An LF by itself is dropped without splitting. Zero and 0x1A characters
    // also split. The length 3 keeps the zero byte in the string, and the literal is broken before
    // B because \x1AB would be read as a single escape.
    const std::pair<std::string, List> cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A\r\nB", {"A", "B"}},
        {"A\r\nB\r\n", {"A", "B", ""}},
        {"A\nB", {"AB"}},
        {std::string("A\0B", 3), {"A", "B"}},
        {"A\x1A" "B", {"A", "B"}},
    };
    for (const auto& [text, entries] : cases) {
        EXPECT_EQ(settings::SplitListText(text), entries);
    }
}

TEST(SettingsWriter, ReplacesTheOldFileAndLeavesNothingElse) {
    HomeDirectory home;
    home.Put("VARNOWIN.INI", "old");
    // Read-only, to show that the replacement also works on a file that cannot simply be opened
    // for writing.
    ASSERT_EQ(dos::SetAttributes(kIniPath, dos::kAttrReadOnly), 0);
    const auto before = home.Listing();
    ASSERT_EQ(settings::WriteGlobalSettings(kIniPath, GlobalSettings{}), 0);
    // The 17 characters are the first line with its CR LF: 15 for INIVersion=2.02 and two for the
    // line end. That is enough to show that the old content is gone.
    EXPECT_EQ(home.Get("VARNOWIN.INI").substr(0, 17), "INIVersion=2.02\r\n");
    // The listing holds paths and not contents, so equality means that the settings file is still
    // there under its name and that no temporary file was left beside it.
    EXPECT_EQ(home.Listing(), before);
}

TEST(SettingsWriter, FailureLeavesTheDriveUnchanged) {
    HomeDirectory home;
    const auto before = home.Listing();
    // Two different failures, one for each writer: a directory that does not exist on a mapped
    // drive, and a drive that is not mapped at all.
    EXPECT_NE(settings::WriteProgramSettings("C:\\MISSING\\APP.VPF", ProgramSettings{}), 0);
    EXPECT_NE(settings::WriteGlobalSettings("Q:\\VARNOWIN.INI", GlobalSettings{}), 0);
    // Neither the missing directory nor a partly written temporary file may appear on the drive
    // after the failed writes.
    EXPECT_EQ(home.Listing(), before);
}

}  // namespace
