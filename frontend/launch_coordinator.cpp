// The launch coordinator.
#include "frontend/launch_coordinator.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "common/settings/global_settings.h"
#include "common/settings/program_settings.h"
#include "frontend/file_locks.h"
#include "frontend/handoff_files.h"
#include "frontend/processor_terminal.h"
#include "platform/dos/dos.h"
#include "platform/win/program.h"
#include "platform/win/ui.h"

namespace frontend {

namespace {

// How long a processor started in a terminal program may take to start before its instance
// file, never locked, is taken for one of a processor that could not run.
constexpr std::chrono::seconds kProcessorStartLimit{60};

// The cast to unsigned char matters: std::toupper is undefined for negative values other than EOF,
// and a plain char above 127 can be negative.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One launch, from the checks of the program information file to the end of the process. Run sets
// the order; RunProcessor starts the processor, waits for it and lets ReadResults store the answer
// in compressDecompress_ and failed_, which decide whether the launch goes on. Steps end the
// process themselves through Refuse or Finish instead of handing an error back to Run.
class Coordinator {
public:
    explicit Coordinator(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}

    [[noreturn]] void Run(const std::string& programFilePath, const std::string& option);

private:
    // Exits without the clean-up in Finish, so it belongs before CreateSignalFile, where Run and
    // CheckProgram use it.
    [[noreturn]] void Refuse(const std::string& message) {
        Message(message);
        std::exit(1);
    }
    void Message(const std::string& message) {
        win::ShowMessageBox("Error", message, win::BoxIcon::kNone, win::BoxButtons::kOk);
    }
    [[noreturn]] void Finish(int exitCode = 0);
    void CheckProgram();
    // A new hand-off file with a unique name and `extension` in the home directory.
    HandOffResult CreateNamedFile(const std::string& extension, std::string* name, std::string* path);
    void CreateSignalFile();
    bool CreateInstanceFile();
    // Starts the processor, waits for it and reads its results; a processor that could not
    // run properly ends the launch.
    void RunProcessor(const std::string& mode, bool iconic);
    void ReadResults();
    void RunWindowsProgram();
    void WaitForInstanceFile();
    // Starts and waits; the program's record, or nothing when it could not be started.
    std::optional<win::StartedProgram> StartAndWait(const std::vector<std::string>& arguments,
                                                    const std::string& directory, win::ShowMode show,
                                                    const win::TerminalCommand* terminal);

    FrontEnd& frontEnd_;
    // The name without its directory; the processor receives the home directory as a separate
    // argument.
    std::string programFileName_;
    settings::ProgramSettings program_;
    settings::GlobalSettings global_;
    std::string signalName_, signalPath_;
    std::string instanceName_, instancePath_;
    // Set once the signal file is on disk; Finish erases the file only when this is true.
    bool signalCreated_ = false;
    // std::exit does not destroy the Coordinator temporary, so this member's destructor does not
    // run and the lock is not given up before Finish erases the file.
    FileLock signalLock_;
    std::string compressDecompress_;
    bool failed_ = false;
};

void Coordinator::Run(const std::string& programFilePath, const std::string& option) {
    // A colon counts as a separator too: "C:\VARNOWIN\EDIT.VPF" and "C:EDIT.VPF" both give
    // "EDIT.VPF".
    size_t slash = programFilePath.find_last_of("\\:");
    programFileName_ = slash == std::string::npos ? programFilePath : programFilePath.substr(slash + 1);
    // A test run comes before the file checks and makes no signal file; the processor is started
    // and waited for, but no results are read.
    if (option.find("/TEST") != std::string::npos) {
        std::string processor;
        if (dos::HostPath(frontEnd_.processorPath, dos::Purpose::kRead, &processor) == dos::kOk) {
            StartAndWait({processor, "/TEST", frontEnd_.homeDirectory, programFileName_}, "",
                         win::ShowMode::kShowNormal, nullptr);
        }
        Finish();
    }
    if (!dos::Exists(programFilePath, dos::Existence::kReadableFile)) {
        Refuse("The .VPF file you specified could not be found.");
    }
    settings::LoadProgramSettingsFile(programFilePath, &program_);
    // If either parent field is missing, both are replaced, so drive and directory always belong
    // together. This has to precede CheckProgram, which compares the parent directory as well.
    if (program_.programParentDrive.empty() || program_.programParentDirectory.empty()) {
        program_.programParentDrive = program_.programDrive;
        program_.programParentDirectory = program_.programDirectory;
    }
    CheckProgram();
    if (!dos::Exists(frontEnd_.settingsPath, dos::Existence::kReadableFile)) {
        Refuse("The VARNOWIN.INI file could not be found.");
    }
    // Must be loaded before CreateSignalFile, because useAtomicLockFiles selects how hand-off
    // files are created.
    settings::LoadGlobalSettingsFile(frontEnd_.settingsPath, &global_);
    CreateSignalFile();

    RunProcessor("DECOMPRESS", global_.launchDecompressAs == "ICON");
    // With this answer neither the program nor the COMPRESS run follows. For a DOS program the
    // next line ends the launch here as well, so the steps below serve other application types.
    if (compressDecompress_ == "DECOMPRESSED") Finish();
    if (program_.applicationType == settings::ApplicationType::kDos) Finish();
    // compressDecompressOnly leaves out the program but not the COMPRESS run after it.
    if (!program_.compressDecompressOnly) RunWindowsProgram();

    // With the query option on, ZIP compression and neither selective option set, the COMPRESS run
    // is not minimised even when launchCompressAs is "ICON".
    bool queryShown = program_.queryOption && program_.compressionType == settings::CompressionType::kZip &&
                      !program_.selectiveExtraction && !program_.selectiveExclusion;
    RunProcessor("COMPRESS", global_.launchCompressAs == "ICON" && !queryShown);
    Finish();
}

void Coordinator::CheckProgram() {
    if (program_.programDrive.empty()) Refuse("No program drive was specified in the .VPF file.");
    if (program_.programDirectory.empty()) Refuse("No program directory was specified in the .VPF file.");
    static const std::pair<const char*, const char*> kRefused[] = {
        {"\\", "You cannot compress the root directory."},
        {"\\BIN", "You cannot compress the \\BIN sub-directory."},
        {"\\DOS", "You cannot compress the \\DOS sub-directory."},
        {"\\WINDOWS", "You cannot compress the \\WINDOWS sub-directory."},
        {"\\WINDOWS\\SYSTEM", "You cannot compress the \\WINDOWS\\SYSTEM sub-directory."},
        {"\\VARNOWIN", "You cannot compress the \\VARNOWIN sub-directory."},
    };
    for (const auto& [directory, message] : kRefused) {
        // Either directory is enough for a refusal: program directory "\DOS\EDIT" with parent
        // "\DOS" is refused because of the parent.
        if (program_.programDirectory == directory || program_.programParentDirectory == directory) Refuse(message);
    }
    if (program_.programName.empty()) Refuse("No program name was specified in the .VPF file.");
    if (program_.compressedFileName.empty()) Refuse("No compressed file name was specified in the .VPF file.");
}

HandOffResult Coordinator::CreateNamedFile(const std::string& extension, std::string* name, std::string* path) {
    *name = UniqueHandOffName(frontEnd_.homeDirectory, extension);
    *path = frontEnd_.homeDirectory + *name;
    return CreateHandOffFile(*path, global_.useAtomicLockFiles);
}

void Coordinator::CreateSignalFile() {
    HandOffResult result = CreateNamedFile(".VSF", &signalName_, &signalPath_);
    if (result == HandOffResult::kNotCreated) {
        Message("The VProcessor signal file could not be created.");
        Finish();
    }
    // Set before the kNotClosed case is handled: the file already exists then, and Finish has to
    // erase it.
    signalCreated_ = true;
    if (result == HandOffResult::kNotClosed) {
        Message("Error closing atomic lock file.");
        Finish();
    }
    signalLock_.Take(signalPath_);
}

bool Coordinator::CreateInstanceFile() {
    HandOffResult result = CreateNamedFile(".IID", &instanceName_, &instancePath_);
    if (result != HandOffResult::kCreated) {
        Message(result == HandOffResult::kNotCreated ? "The VProcessor Instance ID file could not be created."
                                                     : "Error closing atomic lock file.");
        return false;
    }
    return true;
}

std::optional<win::StartedProgram> Coordinator::StartAndWait(const std::vector<std::string>& arguments,
                                                             const std::string& directory, win::ShowMode show,
                                                             const win::TerminalCommand* terminal) {
    int error = 0;
    std::optional<win::StartedProgram> started = win::StartProgram(arguments, directory, show, terminal, &error);
    // The record is returned after the wait, so RunProcessor can read the exit status and signal
    // from it.
    if (started) win::WaitForProgram(*started);
    return started;
}

void Coordinator::RunProcessor(const std::string& mode, bool iconic) {
    bool inTerminal = win::HasDesktop();
    // A major version of 10 or more is taken for OS/2, where a run gets an instance file just as
    // it does in a terminal.
    bool os2 = dos::GetDosVersion().major >= 10;
    // Clears what the previous run left. An empty instancePath_ later means there is nothing to
    // wait for, and the empty name is still passed to the processor as its last argument.
    instanceName_.clear();
    instancePath_.clear();
    if ((os2 || inTerminal) && !CreateInstanceFile()) Finish();

    std::string processor;
    std::optional<win::StartedProgram> run;
    if (dos::HostPath(frontEnd_.processorPath, dos::Purpose::kRead, &processor) == dos::kOk) {
        win::TerminalCommand terminal = ReadProcessorTerminal(frontEnd_.homeDirectory);
        run = StartAndWait({processor, mode, frontEnd_.homeDirectory, programFileName_, signalName_, instanceName_},
                           "", iconic ? win::ShowMode::kMinimized : win::ShowMode::kShow,
                           inTerminal ? &terminal : nullptr);
    }
    // run is empty both when the processor's path has no host form and when the start failed;
    // either way the launch stops with exit code 1.
    if (!run) {
        Message("The VProcessor " + frontEnd_.processorPath + " could not be started.");
        Finish(1);
    }
    // In a terminal the record describes the terminal program, so its exit status says nothing
    // reliable about the processor and is not looked at.
    if (!inTerminal && (run->signal != 0 || run->exitStatus != 0)) {
        Message(run->signal != 0 ? "The VProcessor was ended by signal " + std::to_string(run->signal) + "."
                                 : "The VProcessor ended with exit code " + std::to_string(run->exitStatus) + ".");
        Finish(1);
    }
    if (!instancePath_.empty()) WaitForInstanceFile();
    ReadResults();
}

void Coordinator::WaitForInstanceFile() {
    // The processor removes the file when it ends and holds a lock on it from its start; a
    // file left unlocked once locked belongs to a processor that has gone. A terminal program
    // may return before the processor in it has even started, so until the lock is first seen
    // the processor is given kProcessorStartLimit to start.
    const auto startedAt = std::chrono::steady_clock::now();
    bool seenLocked = false;
    while (dos::Exists(instancePath_, dos::Existence::kReadableFile)) {
        // Locked means the processor is running; unlocked after having been locked means it has
        // gone; never locked ends the wait after 60 seconds. The steady clock keeps that limit
        // independent of changes to the system time.
        if (IsFileLocked(instancePath_)) {
            seenLocked = true;
        } else if (seenLocked || std::chrono::steady_clock::now() - startedAt > kProcessorStartLimit) {
            break;
        }
        // Polls every 50 ms until the lock is first seen, then every 200 ms.
        usleep(seenLocked ? 200 * 1000 : 50 * 1000);
    }
}

void Coordinator::ReadResults() {
    if (!dos::Exists(signalPath_, dos::Existence::kReadableFile)) {
        Message("The VProcessor Signal File could not be found.");
        Finish();
    }
    // The attributes are cleared for the reading and put back afterwards, so the next processor
    // run finds the file read-only and hidden again.
    dos::SetAttributes(signalPath_, 0);
    dos::File file;
    std::string text;
    // Reads in blocks of 4096 bytes and stops once the text has reached 1 MiB, which bounds the
    // memory a large file can take.
    if (dos::OpenFile(signalPath_, dos::Access::kRead, &file) == dos::kOk) {
        char buffer[4096];
        size_t got = 0;
        while (text.size() < 1 << 20 && file.Read(buffer, sizeof buffer, &got) == dos::kOk && got > 0) text.append(buffer, got);
        file.Close();
    }
    dos::SetAttributes(signalPath_, dos::kAttrReadOnly | dos::kAttrHidden);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A last line without a line feed is still handled; start then moves to the end of the
        // text and the loop stops.
        start = end == std::string::npos ? text.size() : end + 1;
        // Trims bytes up to 32 at both ends, which also removes the carriage return of a "\r\n"
        // line end. Compared as unsigned char, bytes above 127 are kept.
        size_t first = 0;
        while (first < line.size() && static_cast<unsigned char>(line[first]) <= 32) ++first;
        size_t last = line.size();
        while (last > first && static_cast<unsigned char>(line[last - 1]) <= 32) --last;
        line = line.substr(first, last - first);
        // Matches the key only at the start of the line, so "ExecError=5" is not taken for
        // "Error=". A key with no value gives an empty string, which the callers below ignore.
        auto valueOf = [&line](std::string_view key) -> std::optional<std::string> {
            if (line.rfind(key, 0) != 0) return std::nullopt;
            return line.substr(key.size());
        };
        if (auto value = valueOf("CompressDecompress=")) {
            // Upper-cased because Run compares it with "DECOMPRESSED" exactly; without a value the
            // earlier answer stays.
            if (!value->empty()) compressDecompress_ = Upper(*value);
        }
        // Any non-empty value counts as a failure, whatever it says.
        for (std::string_view key : {"Error=", "ExecError=", "ExitCodeError="}) {
            if (auto value = valueOf(key); value && !value->empty()) failed_ = true;
        }
    }
    // Checked after the whole file has been read. The launch then ends with exit code 0 and
    // without a message here.
    if (failed_) Finish();
}

void Coordinator::RunWindowsProgram() {
    std::string directory = program_.programDrive + program_.programDirectory;
    // The backslash is added only where the directory lacks one: "C:" and "\EDIT" with "EDIT.EXE"
    // give "C:\EDIT\EDIT.EXE", while "C:\EDIT\" is not given a second one.
    std::string file = directory + (directory.empty() || directory.back() != '\\' ? "\\" : "") + program_.programName;
    if (!dos::Exists(file, dos::Existence::kReadableFile)) {
        Message("The program specified in the .VPF file does not exist.");
        Finish();
    }
    uint8_t attributes = 0;
    // The path has to exist, be a directory and become the current one; the order keeps
    // ChangeDirectory from being tried on a plain file.
    if (dos::GetAttributes(directory, &attributes) != dos::kOk || !(attributes & dos::kAttrDirectory) ||
        dos::ChangeDirectory(directory) != dos::kOk) {
        Message("The program directory does not exist.");
        Finish();
    }
    std::string hostProgram, hostDirectory;
    dos::HostPath(file, dos::Purpose::kRead, &hostProgram);
    dos::HostPath(directory, dos::Purpose::kRead, &hostDirectory);
    win::ShowMode show = program_.launchProgramAs == "ICON"         ? win::ShowMode::kMinimized
                         : program_.launchProgramAs == "FULLSCREEN" ? win::ShowMode::kMaximized
                                                                    : win::ShowMode::kShow;
    // Started directly, without a terminal. The program's exit code is not examined, so it does
    // not stop the COMPRESS run.
    StartAndWait({hostProgram}, hostDirectory, show, nullptr);
}

// The common way out once the signal file may exist. The read-only attribute is cleared before the
// deletion, and the current directory moves to the root of the start-up drive, away from the
// program directory RunWindowsProgram may have entered.
void Coordinator::Finish(int exitCode) {
    if (signalCreated_ && dos::Exists(signalPath_, dos::Existence::kReadableFile)) {
        dos::SetAttributes(signalPath_, 0);
        dos::DeleteFile(signalPath_);
    }
    dos::ChangeDirectory(frontEnd_.startupDrive + "\\");
    std::exit(exitCode);
}

}  // namespace

// With an empty name, the parameters "edit /test" give programName "EDIT.VPF" and option "/TEST",
// and the home directory is determined here. With a name given, frontEnd.homeDirectory must
// already be set, and the option stays empty.
void Launch(FrontEnd& frontEnd, const std::string& name, const std::vector<std::string>& commandLine) {
    std::string programName = Upper(name);
    std::string option;
    if (name.empty()) {
        programName = commandLine.empty() ? std::string() : Upper(commandLine[0]);
        option = commandLine.size() > 1 ? Upper(commandLine[1]) : std::string();
        DetermineHomeDirectory(frontEnd);
    }
    // Tested after the upper-casing, so "edit.vpf" is recognised and does not get a second
    // extension.
    if (programName.find(".VPF") == std::string::npos) programName += ".VPF";
    Coordinator(frontEnd).Run(frontEnd.homeDirectory + programName, option);
}

bool LaunchProgramFile(FrontEnd& frontEnd, const std::string& dosPath) {
    std::string path;
    if (dos::FullPath(dosPath, &path) != dos::kOk) path = Upper(dosPath);
    size_t slash = path.rfind('\\');
    std::string home;
    // Home goes through FullPath like the file's path, so that the two are compared in the same
    // form.
    dos::FullPath(frontEnd.homeDirectory, &home);
    if (!home.empty() && home.back() != '\\') home.push_back('\\');
    // Everything up to the last backslash must equal home, so subdirectories are refused too: with
    // home "C:\VARNOWIN\", the file "C:\VARNOWIN\SUB\A.VPF" gives "C:\VARNOWIN\SUB\".
    if (slash == std::string::npos || path.substr(0, slash + 1) != home) {
        win::ShowMessageBox("Error",
                            "The file " + path + " cannot be run: the processor finds program information "
                            "files only in " + frontEnd.homeDirectory + ".",
                            win::BoxIcon::kNone, win::BoxButtons::kOk);
        return false;
    }
    // Run never returns, so no return statement follows. The empty option rules out a "/TEST" run.
    Coordinator(frontEnd).Run(path, "");
}

}  // namespace frontend
