// The swapping runner: the place of the image, the swap file, and the image itself.
#include "processor/core/swapping_runner.h"

#include <termios.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "processor/core/child_runner.h"
#include "processor/core/run_files.h"
#include "processor/core/temporary_names.h"

namespace core {
namespace {

// How often a swap file name is drawn again when another file took the drawn name first.
constexpr int kSwapFileAttempts = 8;
constexpr char kImageHeader[] = "VARNOPRC IMAGE\r\n";

// What a child must not disturb (see swapping_runner.h): the terminal modes.
class ProcessorImage {
public:
    static ProcessorImage Take() {
        ProcessorImage image;
        image.terminal_ = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &image.modes_) == 0;
        return image;
    }

    void PutBack() const {
        if (terminal_) tcsetattr(STDIN_FILENO, TCSANOW, &modes_);
    }

    // The image as it is written to its place.
    std::string Bytes() const {
        std::string bytes = kImageHeader;
        bytes += terminal_ ? '\1' : '\0';
        if (terminal_) bytes.append(reinterpret_cast<const char*>(&modes_), sizeof modes_);
        return bytes;
    }

private:
    bool terminal_ = false;
    termios modes_{};
};

// Makes a new swap file holding `image` and leaves its name in swapFilePath; false (and no
// file, and no name) when none can be made and written.
bool WriteSwapFile(RunContext& context, const std::string& image) {
    for (int attempt = 0; attempt < kSwapFileAttempts; ++attempt) {
        MakeSwapFileName(context);
        dos::File file;
        dos::Error error = dos::CreateNewFile(context.swapFilePath, 0, &file);
        if (error == dos::kErrFileExists) continue;
        if (error != dos::kOk) break;
        bool written = file.Write(image.data(), image.size()) == dos::kOk;
        written = file.Close() == dos::kOk && written;
        if (written) return true;
        RemoveRunFile(context.swapFilePath);
        break;
    }
    context.swapFilePath.clear();
    return false;
}

}  // namespace

SwapPlace ChooseSwapPlace(const settings::GlobalSettings& global, std::optional<uint32_t> emsFree,
                          std::optional<uint32_t> xmsFree, size_t imageSize) {
    auto gives = [imageSize](std::optional<uint32_t> free) { return free && *free >= imageSize; };
    bool xmsGives = global.useXMSForExecSwap && gives(xmsFree);
    bool emsFirst = global.swappingPriorityEMS || !xmsGives;
    if (global.useEMSForExecSwap && emsFirst && gives(emsFree)) return SwapPlace::kEms;
    if (xmsGives) return SwapPlace::kXms;
    return SwapPlace::kSwapFile;
}

void RunSwapped(RunContext& context, std::string_view program, std::vector<std::string> arguments,
                const dos::ChildOptions& output) {
    ProcessorImage image = ProcessorImage::Take();
    std::string bytes = image.Bytes();
    SwapPlace place = ChooseSwapPlace(context.globalSettings, dos::EmsFreeBytes(),
                                      dos::XmsFreeBytes(), bytes.size());
    if (place == SwapPlace::kSwapFile && !WriteSwapFile(context, bytes)) {
        context.childErrorCode = kRunnerNoSwapPlace;
        context.childExitCode = 0;
        return;
    }
    dos::ChildResult result = dos::RunChild(program, std::move(arguments), output);
    image.PutBack();
    RemoveRunFile(context.swapFilePath);
    context.swapFilePath.clear();
    context.childErrorCode = static_cast<int16_t>(result.startError);
    context.childExitCode = result.exitWord;
}

}  // namespace core
