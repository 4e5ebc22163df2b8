// Loading and saving the editor's program record: composing the whole paths from the file's
// drive, directory and name keys, and splitting them again for the writer.
#include "frontend/editor_record.h"

#include <algorithm>
#include <cctype>

#include "platform/dos/dos.h"

namespace frontend {

namespace {

// Turns a program information file into an EditorRecord and back. LoadEditorRecord lays the file's
// values over the defaults of NewFileRecord and joins its drive, directory and name keys into
// whole paths; SaveEditorRecord splits those paths into a copy of the settings and hands it to the
// writer. While a record is being edited, the whole paths are the ones that count, and the split
// keys are replaced on saving. The path and list helpers at the end also serve the dialogs.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// drive + directory, with "\" between them and a name when one is given.
std::string ComposePath(const std::string& drive, const std::string& directory, const std::string& name) {
    std::string path = drive + directory;
    if (name.empty()) return path;
    if (path.empty() || path.back() != '\\') path.push_back('\\');
    return path + name;
}

struct SplitPath {
    std::string drive;
    std::string directory;  // starting with "\", "\" for the root, else without a trailing "\"
    std::string name;
};

// Only the drive is separated: "C:\APPS\WORD.EXE" gives "C:" and the directory "\APPS\WORD.EXE",
// with the name left empty for SplitFilePath to cut off. The pieces are copies, so they outlive
// the temporary string that Upper returns to the callers.
SplitPath SplitDrive(std::string_view path) {
    SplitPath split;
    if (path.size() >= 2 && path[1] == ':') {
        split.drive = std::string(path.substr(0, 2));
        path.remove_prefix(2);
    }
    split.directory = std::string(path);
    return split;
}

// Gives a directory one leading "\" and no trailing one: "APPS\" becomes "\APPS". The loop stops
// at one character, so the root stays "\".
std::string NormalDirectory(std::string directory) {
    if (directory.empty()) return "\\";
    if (directory.front() != '\\') directory.insert(directory.begin(), '\\');
    while (directory.size() > 1 && directory.back() == '\\') directory.pop_back();
    return directory;
}

// "C:\APPS\WORD.EXE" -> C:, \APPS, WORD.EXE.
SplitPath SplitFilePath(std::string_view path) {
    SplitPath split = SplitDrive(Upper(path));
    size_t slash = split.directory.rfind('\\');
    // Without a "\" the whole rest is the name: "WORD.EXE" gives no drive and no directory.
    if (slash == std::string::npos) {
        split.name = split.directory;
        split.directory.clear();
    } else {
        split.name = split.directory.substr(slash + 1);
        split.directory = split.directory.substr(0, slash);
    }
    // For "C:\WORD.EXE" the cut leaves an empty directory, which becomes "\" here. When drive and
    // directory are both empty they stay so, and a bare name does not turn into a path at the
    // root.
    if (!split.drive.empty() || !split.directory.empty()) split.directory = NormalDirectory(split.directory);
    return split;
}

// "C:\APPS" -> C:, \APPS; "C:" and "C:\" -> C:, \.
SplitPath SplitDirectoryPath(std::string_view path) {
    SplitPath split = SplitDrive(Upper(path));
    // An empty path stays empty instead of becoming the root.
    if (!split.drive.empty() || !split.directory.empty()) split.directory = NormalDirectory(split.directory);
    return split;
}

// Cuts at the last dot, so "WORD." gives "WORD" and a name without a dot is unchanged.
std::string WithoutExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// These values also stand behind every loaded file: a key that the loader does not set keeps the
// value given here. Changing one therefore affects existing files that lack the key, not just new
// ones.
EditorRecord NewFileRecord() {
    EditorRecord record;
    settings::ProgramSettings& p = record.program;
    p.programConcurrentAccess = "1";
    p.applicationType = settings::ApplicationType::kWindows;
    p.launchProgramAs = "WINDOW";
    p.programSwap = settings::SwapMode::kDefault;
    p.programTripPoint = 550000;
    p.useCommandProcessorForProgram = true;
    p.compressionType = settings::CompressionType::kIntZip;
    p.compressionOptions = "en";
    p.intZipCompressionMode = settings::IntZipCompressionMode::kBestMethod;
    p.intZipDeflateLevel = 5;
    p.intZipMatchLength = 4;
    p.intZipRepetitions = 4;
    p.floppyFormat = settings::FloppyFormat::kErase;
    p.floppyDosVerify = true;
    p.updateOption = true;
    p.queryOption = false;
    p.inFileSwap = settings::SwapMode::kDefault;
    p.inFileTripPoint = 400000;
    p.outFileSwap = settings::SwapMode::kDefault;
    p.outFileTripPoint = 400000;
    return record;
}

bool LoadEditorRecord(std::string_view path, EditorRecord* record) {
    *record = NewFileRecord();
    // The record already holds the defaults, so the caller can go on with it after a false.
    if (!dos::Exists(path, dos::Existence::kReadableFile)) return false;
    settings::ProgramSettings& p = record->program;
    // The file's own lines replace the defaults that the loader would only add to.
    settings::ProgramSettings loaded = p;
    // Loading goes into a separate copy, so a failed load leaves the defaults whole and not half
    // overwritten.
    if (settings::LoadProgramSettingsFile(path, &loaded) != 0) return false;
    p = loaded;

    record->executablePath = ComposePath(p.programDrive, p.programDirectory, p.programName);
    // SaveEditorRecord stores the compressed name without its extension, so "C:\APPS\WORD" may
    // come back here; the editor's DeriveNames adds the extension of the checked type.
    record->compressedFilePath = ComposePath(p.compressedFileDrive, p.compressedFileDirectory, p.compressedFileName);
    record->parentDirectory = p.programParentDrive + p.programParentDirectory;
    std::string executableDirectory = DirectoryWithoutSlash(p.programDrive + p.programDirectory);
    record->launchDirectory = p.useAlternateEXELaunchDirectory
                                  ? p.alternateEXELaunchDrive + p.alternateEXELaunchDirectory
                                  : executableDirectory;
    // The flag is worked out by comparison and not read from a key. Both sides lose a trailing "\"
    // first, so "C:\APPS\" and "C:\APPS" count as the same directory; the comparison is
    // case-sensitive.
    record->useAlternateParent = DirectoryWithoutSlash(record->parentDirectory) != executableDirectory;
    // A missing key means that the commands are in use, while a key present in the file keeps its
    // value, even when that is off.
    if (!p.useINCommandsKeyPresent) p.useINCommands = true;
    if (!p.useOUTCommandsKeyPresent) p.useOUTCommands = true;
    if (!p.useTSRPreCommandsKeyPresent) p.useTSRPreCommands = true;
    if (!p.useTSRPostCommandsKeyPresent) p.useTSRPostCommands = true;
    return true;
}

// Works on a copy, so the caller's record keeps its whole paths. The split pieces are written in
// upper case.
uint16_t SaveEditorRecord(std::string_view path, const EditorRecord& record) {
    settings::ProgramSettings p = record.program;
    SplitPath executable = SplitFilePath(record.executablePath);
    p.programDrive = executable.drive;
    p.programDirectory = executable.directory;
    p.programName = executable.name;
    SplitPath parent = SplitDirectoryPath(record.parentDirectory);
    p.programParentDrive = parent.drive;
    p.programParentDirectory = parent.directory;
    // The launch directory is stored even when the alternate flag is off; loading then ignores it
    // and takes the executable's directory.
    SplitPath launch = SplitDirectoryPath(record.launchDirectory);
    p.alternateEXELaunchDrive = launch.drive;
    p.alternateEXELaunchDirectory = launch.directory;
    SplitPath compressed = SplitFilePath(record.compressedFilePath);
    p.compressedFileDrive = compressed.drive;
    p.compressedFileDirectory = compressed.directory;
    // "WORD.ARJ" is stored as "WORD"; the compression type decides the extension when the file is
    // edited again.
    p.compressedFileName = WithoutExtension(compressed.name);
    return settings::WriteProgramSettings(path, p);
}

// Only "\" ends a directory, so "C:WORD.EXE" gives an empty text.
std::string DirectoryWithSlash(std::string_view path) {
    size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// ":" also ends the directory part here, so "C:WORD.EXE" gives "WORD" and not "C:WORD".
std::string BaseName(std::string_view path) {
    size_t slash = path.find_last_of("\\:");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return WithoutExtension(name);
}

std::string DirectoryWithoutSlash(std::string_view directory) {
    std::string result(directory);
    // A root is exactly three characters, such as "C:\"; without its "\" it would mean the current
    // directory of the drive. "C:\APPS\" becomes "C:\APPS".
    bool root = result.size() == 3 && result[1] == ':' && result[2] == '\\';
    if (!root && !result.empty() && result.back() == '\\') result.pop_back();
    return result;
}

bool IsFullPath(std::string_view text) {
    return text.find('.') != std::string_view::npos && text.find(':') != std::string_view::npos &&
           text.find('\\') != std::string_view::npos;
}

std::string ListText(const std::vector<std::string>& entries) {
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The break goes between entries only, so one entry gives no line break and an empty list
        // gives an empty text.
        if (i > 0) text += "\r\n";
        text += entries[i];
    }
    return text;
}

std::vector<std::string> ListEntries(std::string_view text) {
    // An empty text means no entries, the counterpart of ListText for an empty list.
    if (text.empty()) return {};
    return settings::SplitListText(text);
}

}  // namespace frontend
