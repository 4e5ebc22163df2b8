// Fuzzes the signal-file reader: the input is written as the signal file of a run on a
// temporary drive C: and read back into a run context. A refused file operation is reported
// by the reader as a run-time failure, which is caught here. Whatever the bytes, the reader
// must keep every path it takes within the run's 255-character texts or leave it alone, and
// touch no memory it does not own.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"
#include "processor/core/run_context.h"
#include "processor/core/runtime_failure.h"
#include "processor/core/signal_file.h"

namespace {

// A drive C: of our own under the temporary directory, made once.
const std::string& DriveRoot() {
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "signal-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        setenv("VARNO_DRIVES", ("C=" + pattern).c_str(), 1);
        dos::ResetNamespace();
        return pattern;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string host = DriveRoot() + "/0000ABCD.VSF";
    // The reader leaves the file read-only; make room to write the next input.
    std::filesystem::remove(host);
    {
        std::ofstream out(host, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    core::RunContext context;
    context.homeDirectory = "C:\\";
    context.programBase = "C:\\APP";
    context.signalFilePath = "C:\\0000ABCD.VSF";
    try {
        if (!core::ReadSignalFile(context)) std::abort();
    } catch (const core::RunTimeFailure&) {
    }
    for (const std::string* path : {&context.programNumberPath, &context.userNumberPath,
                                    &context.exclusionListPath, &context.extractionListPath}) {
        // Only names of this run's own files in the home directory are ever taken.
        if (path->size() > 255) std::abort();
        if (!path->empty() && path->rfind("C:\\", 0) != 0) std::abort();
        if (path->find('\\', 3) != std::string::npos) std::abort();
    }
    return 0;
}
