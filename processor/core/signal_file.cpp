// Signal file lines and reading them back.
#include "processor/core/signal_file.h"

#include <string_view>
#include <utility>

#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"
#include "platform/dos/text_lines.h"
#include "processor/core/runtime_failure.h"

namespace core {
namespace {

constexpr uint8_t kAtRest = dos::kAttrReadOnly | dos::kAttrHidden;

// A name-carrying key and the one form of value a DECOMPRESS run writes for it: a directory or
// base of this run, then a tag, a number of hexadecimal digits and an extension. The COMPRESS
// run removes the files named here, and the signal file sits in the shared home directory, so
// a value of any other form (another directory, another program's files, a host drive) is
// ignored.
struct PathKey {
    std::string_view key;
    std::string RunContext::*field;
    std::string RunContext::*base;
    std::string_view tag;
    size_t hexDigits;
    std::string_view extension;
};

constexpr PathKey kPathKeys[] = {
    {"ProgramNumberFile=", &RunContext::programNumberPath, &RunContext::programBase, ".P", 2, ""},
    {"UserNumberFile=", &RunContext::userNumberPath, &RunContext::programBase, ".U", 2, ""},
    {"SelectiveExclusionSignalFile=", &RunContext::exclusionListPath, &RunContext::homeDirectory, "", 8, ".SCF"},
    {"SelectiveExtractionSignalFile=", &RunContext::extractionListPath, &RunContext::homeDirectory, "", 8, ".SXF"},
};

// The open instance file, locked for as long as the process runs.
dos::File& InstanceFile() {
    static dos::File file;
    return file;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// `value` (upper case) is exactly base + tag + the hexadecimal digits + extension.
bool HasRunForm(const RunContext& context, const PathKey& entry, std::string_view value) {
    const std::string& base = context.*entry.base;
    if (base.empty() || !value.starts_with(base)) return false;
    value.remove_prefix(base.size());
    if (!value.starts_with(entry.tag)) return false;
    value.remove_prefix(entry.tag.size());
    if (value.size() != entry.hexDigits + entry.extension.size()) return false;
    for (size_t i = 0; i < entry.hexDigits; ++i) {
        if (!IsHexDigit(value[i])) return false;
    }
    return value.substr(entry.hexDigits) == entry.extension;
}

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
    if (dos::Exists(path, dos::Existence::kNotDirectory)) {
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
    if (!dos::Exists(path, dos::Existence::kNotDirectory)) return false;
    CheckDos(dos::SetAttributes(path, 0), "clear signal file attributes");
    {
        dos::File file;
        CheckDos(dos::OpenFile(path, dos::Access::kRead, &file), "open signal file");
        dos::TextLineReader reader(file);
        std::string line;
        for (;;) {
            bool got = false;
            CheckDos(reader.ReadLine(&line, &got), "read signal file");
            if (!got) break;
            std::string_view trimmed = dos::TrimControls(line);
            for (const PathKey& entry : kPathKeys) {
                if (!trimmed.starts_with(entry.key)) continue;
                std::string value = dos::AsciiUpper(trimmed.substr(entry.key.size()));
                if (HasRunForm(context, entry, value)) context.*entry.field = value;
                break;
            }
        }
        CheckDos(file.Close(), "close signal file");
    }
    CheckDos(dos::SetAttributes(path, kAtRest), "set signal file attributes");
    return true;
}

void HoldInstanceFile(const RunContext& context) {
    if (context.instancePath.empty()) return;
    dos::File file;
    if (dos::OpenFileNoFollow(context.instancePath, &file) != dos::kOk) return;
    if (dos::LockRegion(file, 0, 1) != dos::kOk) return;
    InstanceFile() = std::move(file);
}

}  // namespace core
