// Random base names and the temporary-name makers.
#include "processor/core/temporary_names.h"

#include "platform/dos/dos.h"

namespace core {
namespace {

// Draws random base names and stores complete file names in the run context. Each maker passes a
// directory and an extension to UniqueFileName, which keeps calling RandomBaseName until no entry
// has the resulting name. Nothing is created here, so a name is not reserved when a maker returns.
void AppendHex4(std::string& text, uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Shifts of 12, 8, 4 and 0 emit the highest digit first and keep leading zeros, so 0xAB
    // becomes 00AB.
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string RandomBaseName() {
    static bool seeded = false;
    if (!seeded) {
        dos::Randomize();
        seeded = true;
    }
    uint32_t first = dos::Random(65535);
    uint32_t second = dos::Random(65535);
    std::string name;
    // With first 0x00AB and second 0x1234 the name is 123400AB.
    AppendHex4(name, second);
    AppendHex4(name, first);
    return name;
}

std::string UniqueFileName(const std::string& directory, const std::string& extension) {
    for (;;) {
        std::string name = directory + RandomBaseName() + extension;
        if (!dos::Exists(name, dos::Existence::kAnyEntry)) return name;
    }
}

void MakeExclusionListName(RunContext& context) {
    context.exclusionListPath = UniqueFileName(context.homeDirectory, ".SCF");
}

void MakeExtractionListName(RunContext& context) {
    context.extractionListPath = UniqueFileName(context.homeDirectory, ".SXF");
}

void MakeSwapFileName(RunContext& context) {
    context.swapFilePath = UniqueFileName(context.homeDirectory, ".SWF");
}

void MakeBatchFileName(RunContext& context) {
    const settings::ProgramSettings& program = context.programSettings;
    context.batchFilePath =
        UniqueFileName(program.programDrive + program.programDirectory + "\\", ".BAT");
}

void MakeCaptureFileName(RunContext& context) {
    context.captureFilePath = UniqueFileName(context.homeDirectory, ".RND");
}

}  // namespace core
