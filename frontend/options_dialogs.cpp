// The front-end settings record and the global options dialogs.
#include "frontend/options_dialogs.h"

#include <cstdlib>
#include <string>

#include "frontend/front_end_dialog.h"
#include "frontend/radio_choice.h"
#include "frontend/resources.h"
#include "platform/dos/dos.h"

namespace frontend {

namespace {

using settings::ScanIndicator;

// Each Run function reloads the shared settings record in the front end, then builds one dialog
// over it and executes it. SetUp copies the record into the controls; Store copies the controls
// back and writes the whole record to disk, so fields a dialog does not show go back as they were
// just loaded. The tables here pair control rows or buttons with settings values, and values they
// do not list fall back to a default. The order load, SetUp, Store matters, because every dialog
// works on the same record.
constexpr int kClusterSizes[] = {512, 1024, 2048, 4096, 8192, 16384, 32768, 65536};
// The index is also the row in list 1103, so the order here must match the texts given in SetUp.
constexpr std::string_view kLevels[] = {"LEVEL1", "LEVEL2", "LEVEL3", "LEVEL4"};

class AdvancedSettingsDialog : public FrontEndDialog {
public:
    explicit AdvancedSettingsDialog(FrontEnd& frontEnd)
        : FrontEndDialog(kAdvIni, frontEnd, "Advanced Options (Defaults)") {}

protected:
    void SetUp() override {
        const settings::GlobalSettings& s = frontEnd_.settings;
        CheckRadio(s.clusterSizeCalculation == "MANUAL" ? 1101 : 1100);
        SetItems(1102, {"512", "1024", "2048", "4096", "8192", "16384", "32768", "65536"});
        // Row 3 is 4096, kept when the record's size is not in the table: 8192 gives row 4, but
        // 3000 matches nothing and shows as 4096.
        int cluster = 3;
        for (int i = 0; i < 8; ++i) {
            if (kClusterSizes[i] == s.clusterSize) cluster = i;
        }
        SetSelection(1102, cluster);
        SetItems(1103, {"Level 1", "Level 2", "Level 3", "Level 4"});
        // Row 1 is LEVEL2, the fallback for unknown texts, so the loop has only the three other
        // levels to test.
        int level = 1;
        for (int i : {0, 2, 3}) {
            if (s.accurateFileSizeCalculation == kLevels[i]) level = i;
        }
        SetSelection(1103, level);
        for (const Switch& option : Switches()) SetChecked(option.id, *option.value);
    }
    bool Store() override {
        settings::GlobalSettings& s = frontEnd_.settings;
        s.clusterSizeCalculation = IsChecked(1101) ? "MANUAL" : "AUTO";
        int cluster = Selection(1102);
        // Both lists are range-checked before they index a table: a selection of -1, or one past
        // the end, stores 4096 here and LEVEL2 below.
        s.clusterSize = cluster >= 0 && cluster < 8 ? kClusterSizes[cluster] : 4096;
        int level = Selection(1103);
        s.accurateFileSizeCalculation = std::string(level == 0 || level == 2 || level == 3 ? kLevels[level] : "LEVEL2");
        for (const Switch& option : Switches()) *option.value = IsChecked(option.id);
        // Must follow the loop, which has just put the state of box 1107 into
        // frontEndUseAtomicLockFiles. This is the reverse of the copy made at the end of
        // LoadFrontEndSettings.
        s.useAtomicLockFiles = s.frontEndUseAtomicLockFiles;
        WriteFrontEndSettings(frontEnd_);
        return true;
    }

private:
    struct Switch {
        int id;
        bool* value;
    };
    // Ties each check box to its flag once, so SetUp and Store cannot disagree. The pointers lead
    // into the live record: writing through them in Store changes the settings directly.
    std::vector<Switch> Switches() {
        settings::GlobalSettings& s = frontEnd_.settings;
        return {{1104, &s.manualSubdirectoryCreationUnderOS2}, {1105, &s.sortedExtraction},
                {1106, &s.subdirectoryDeletion},               {1107, &s.frontEndUseAtomicLockFiles},
                {1108, &s.windowedCompression},                {1109, &s.windowedDecompression}};
    }
};

class CompressionPathsDialog : public FrontEndDialog {
public:
    explicit CompressionPathsDialog(FrontEnd& frontEnd)
        : FrontEndDialog(kCompressionPaths, frontEnd, "Compression Paths") {}

protected:
    void SetUp() override {
        SetText(1100, frontEnd_.settings.arjPath);
        SetText(1101, frontEnd_.settings.lhaPath);
        SetText(1102, frontEnd_.settings.zipPath);
    }
    // Leaving any one of the three fields tidies them all. Repeating this is harmless, since
    // NormalisedArchiverPath leaves an empty text or one ending in "\" as it is.
    void FocusLeft(int id) override {
        if (id < 1100 || id > 1102) return;
        for (int field : {1100, 1101, 1102}) SetText(field, NormalisedArchiverPath(Text(field)));
    }
    bool Store() override {
        frontEnd_.settings.arjPath = Upper(Text(1100));
        frontEnd_.settings.lhaPath = Upper(Text(1101));
        frontEnd_.settings.zipPath = Upper(Text(1102));
        WriteFrontEndSettings(frontEnd_);
        return true;
    }

private:
    static std::string Upper(std::string text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a signed char gives for characters above 127.
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

constexpr RadioOption<std::string_view> kInterfaces[] = {
    {1100, "BEGINNER"}, {1101, "INTERMEDIATE"}, {1102, "ADVANCED"},
};

class UserInterfaceDialog : public FrontEndDialog {
public:
    explicit UserInterfaceDialog(FrontEnd& frontEnd) : FrontEndDialog(kInterface, frontEnd, "User Interface") {}

protected:
    void SetUp() override {
        // The value type is spelled out because the compiler cannot deduce it from a plain array
        // passed as a span. A text outside the table checks BEGINNER, and OK then stores that.
        CheckRadioFor<std::string_view>(*this, kInterfaces, frontEnd_.settings.userInterface, "BEGINNER");
    }
    bool Store() override {
        frontEnd_.settings.userInterface = std::string(CheckedRadioValue<std::string_view>(*this, kInterfaces, "BEGINNER"));
        WriteFrontEndSettings(frontEnd_);
        return true;
    }
};

constexpr RadioOption<std::string_view> kScreenWrites[] = {{1102, "AUTO"}, {1103, "BIOS"}, {1104, "DIRECT"}};
constexpr RadioOption<ScanIndicator> kIndicators[] = {
    {1105, ScanIndicator::kFileCount}, {1106, ScanIndicator::kTwirlingBars}, {1107, ScanIndicator::kNone}};

class VideoOptionsDialog : public FrontEndDialog {
public:
    explicit VideoOptionsDialog(FrontEnd& frontEnd) : FrontEndDialog(kVideo, frontEnd, "Video Options") {}

protected:
    void SetUp() override {
        const settings::GlobalSettings& s = frontEnd_.settings;
        // Row 0 stands for ICON and row 1 for USEPIFSETTING in both lists. Any other stored text
        // shows as row 1, and Store turns everything but row 0, even no selection, into
        // USEPIFSETTING.
        for (int list : {1100, 1101}) SetItems(list, {"Icon", "Use varnoprc.pif setting"});
        SetSelection(1100, s.launchCompressAs == "ICON" ? 0 : 1);
        SetSelection(1101, s.launchDecompressAs == "ICON" ? 0 : 1);
        CheckRadioFor<std::string_view>(*this, kScreenWrites, s.screenWrites, "AUTO");
        CheckRadioFor<ScanIndicator>(*this, kIndicators, s.scanActivityIndicator, ScanIndicator::kFileCount);
    }
    bool Store() override {
        settings::GlobalSettings& s = frontEnd_.settings;
        s.launchCompressAs = Selection(1100) == 0 ? "ICON" : "USEPIFSETTING";
        s.launchDecompressAs = Selection(1101) == 0 ? "ICON" : "USEPIFSETTING";
        s.screenWrites = std::string(CheckedRadioValue<std::string_view>(*this, kScreenWrites, "AUTO"));
        s.scanActivityIndicator = CheckedRadioValue<ScanIndicator>(*this, kIndicators, ScanIndicator::kFileCount);
        WriteFrontEndSettings(frontEnd_);
        return true;
    }
};

template <typename DialogType>
void RunWithFreshRecord(FrontEnd& frontEnd) {
    // Loading comes first so that SetUp sees the file's values and not edits left in the record by
    // an earlier dialog.
    LoadFrontEndSettings(frontEnd);
    DialogType dialog(frontEnd);
    dialog.Execute();
}

}  // namespace

void LoadFrontEndSettings(FrontEnd& frontEnd) {
    settings::GlobalSettings& s = frontEnd.settings;
    // The reset keeps values of an earlier load from surviving when the file lacks their keys. The
    // archiver paths then start at the home directory, before the file is read over them.
    s = settings::GlobalSettings{};
    s.arjPath = s.lhaPath = s.zipPath = frontEnd.homeDirectory;
    if (!dos::Exists(frontEnd.settingsPath, dos::Existence::kReadableFile)) {
        ShowError("Information", "The file " + frontEnd.settingsPath + " could not be found!  " +
                                     "VIF Pro will create a new one for you.");
        WriteFrontEndSettings(frontEnd);
        return;
    }
    settings::LoadGlobalSettingsFile(frontEnd.settingsPath, &s);
    // The dialog edits this copy, so it has to be taken after the file has set useAtomicLockFiles.
    s.frontEndUseAtomicLockFiles = s.useAtomicLockFiles;
}

// Returns only on success, so callers need no check. On failure std::exit ends the process without
// destroying the local objects of the calling functions, such as an open dialog.
void WriteFrontEndSettings(FrontEnd& frontEnd) {
    uint16_t error = settings::WriteGlobalSettings(frontEnd.settingsPath, frontEnd.settings);
    if (error == dos::kOk) return;
    ShowError("Error", "Run-time error " + std::to_string(error) + ": the file " + frontEnd.settingsPath +
                           " could not be written.",
              win::BoxIcon::kStop);
    std::exit(1);
}

void RunAdvancedSettings(FrontEnd& frontEnd) { RunWithFreshRecord<AdvancedSettingsDialog>(frontEnd); }
void RunCompressionPaths(FrontEnd& frontEnd) { RunWithFreshRecord<CompressionPathsDialog>(frontEnd); }
void RunUserInterface(FrontEnd& frontEnd) { RunWithFreshRecord<UserInterfaceDialog>(frontEnd); }
void RunVideoOptions(FrontEnd& frontEnd) { RunWithFreshRecord<VideoOptionsDialog>(frontEnd); }

// "C:\ARJ\ARJ.EXE" becomes "C:\ARJ\", "C:\ARJ" gains a final "\" unless it is a readable file, and
// a bare "ARJ.EXE" that is no directory becomes empty.
std::string NormalisedArchiverPath(std::string_view text) {
    std::string path(text);
    if (path.empty()) return path;
    size_t lastPart = path.find_last_of("\\:");
    std::string last = lastPart == std::string::npos ? path : path.substr(lastPart + 1);
    uint8_t attributes = 0;
    // Asked first so that an existing directory with a dot in its name, such as "C:\TOOLS.NEW", is
    // not cut off as a file name.
    bool isDirectory = dos::GetAttributes(path, &attributes) == dos::kOk && (attributes & dos::kAttrDirectory);
    // A readable file counts even without an extension; a name that is not found counts as a file
    // only if its last part has a dot.
    bool namesFile =
        dos::Exists(path, dos::Existence::kReadableFile) || (!isDirectory && last.find('.') != std::string::npos);
    if (namesFile) path = lastPart == std::string::npos ? std::string() : path.substr(0, lastPart + 1);
    if (!path.empty() && path.back() != '\\') path.push_back('\\');
    return path;
}

}  // namespace frontend
