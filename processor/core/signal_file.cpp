// Signal file lines and reading them back.
#include "processor/core/signal_file.h"

#include <string_view>

#include "processor/core/run_files.h"
#include "processor/core/runtime_failure.h"
#include "processor/core/text_lines.h"

namespace core {
namespace {

constexpr uint8_t kAtRest = dos::kAttrReadOnly | dos::kAttrHidden;

struct PathKey {
    std::string_view key;
    std::string RunContext::*field;
};

constexpr PathKey kPathKeys[] = {
    {"ProgramNumberFile=", &RunContext::programNumberPath},
    {"UserNumberFile=", &RunContext::userNumberPath},
    {"SelectiveExclusionSignalFile=", &RunContext::exclusionListPath},
    {"SelectiveExtractionSignalFile=", &RunContext::extractionListPath},
};

}  // namespace

std::string SignalLine(int kind, const RunContext& context) {
    switch (kind) {
        case kSignalDecompressed: return "CompressDecompress=DECOMPRESSED";
        case kSignalError: return "Error=ERROR";
        case kSignalExecError: return "ExecError=ERROR";
        case kSignalExitCodeError: return "ExitCodeError=ERROR";
        case kSignalProgramNumberFile: return "ProgramNumberFile=" + context.programNumberPath;
        case kSignalExclusionList: return "SelectiveExclusionSignalFile=" + context.exclusionListPath;
        case kSignalExtractionList: return "SelectiveExtractionSignalFile=" + context.extractionListPath;
        case kSignalUserNumberFile: return "UserNumberFile=" + context.userNumberPath;
        default: return "";
    }
}

void AppendSignalLine(const RunContext& context, int kind) {
    const std::string& path = context.signalFilePath;
    dos::File file;
    if (FileExists(path)) {
        CheckDos(dos::SetAttributes(path, 0), "clear signal file attributes");
        CheckDos(dos::OpenFile(path, dos::Access::kWrite, &file), "open signal file");
        CheckDos(file.Seek(0, dos::SeekFrom::kEnd), "seek signal file end");
    } else {
        CheckDos(dos::CreateFile(path, 0, &file), "create signal file");
    }
    std::string line = SignalLine(kind, context);
    if (!line.empty()) {
        line += "\r\n";
        CheckDos(file.Write(line.data(), line.size()), "write signal file");
    }
    CheckDos(file.Close(), "close signal file");
    CheckDos(dos::SetAttributes(path, kAtRest), "set signal file attributes");
}

bool ReadSignalFile(RunContext& context) {
    const std::string& path = context.signalFilePath;
    if (!FileExists(path)) return false;
    CheckDos(dos::SetAttributes(path, 0), "clear signal file attributes");
    {
        dos::File file;
        CheckDos(dos::OpenFile(path, dos::Access::kRead, &file), "open signal file");
        TextLineReader reader(file);
        std::string line;
        while (reader.ReadLine(&line)) {
            std::string trimmed = TrimControls(line);
            for (const PathKey& entry : kPathKeys) {
                if (!trimmed.starts_with(entry.key)) continue;
                std::string value = UpperCase(std::string_view(trimmed).substr(entry.key.size()));
                if (!value.empty()) context.*entry.field = value;
                break;
            }
        }
        CheckDos(file.Close(), "close signal file");
    }
    CheckDos(dos::SetAttributes(path, kAtRest), "set signal file attributes");
    return true;
}

}  // namespace core
