// The words of the shared codes, as the settings files hold them and the /TEST displays show them.
#include "common/settings/settings_codes.h"

namespace settings {

// Turns each settings code into its fixed word. The switches have no default label: the enumerator
// that breaks shares the return after the switch with any number that matches no enumerator, so a
// stray code still yields a word. The internal ZIP words take two steps, in which one function
// names the four concrete methods and two public ones add their own word for the best method. The
// results view string literals and stay valid for the whole run.
std::string_view SwapModeWord(SwapMode mode) {
    switch (mode) {
        case SwapMode::kAuto: return "AUTO";
        case SwapMode::kYes: return "YES";
        case SwapMode::kNo: return "NO";
        case SwapMode::kDefault: break;
    }
    return "DEFAULT";
}

std::string_view CompressionTypeWord(CompressionType type) {
    switch (type) {
        case CompressionType::kArj: return "ARJ";
        case CompressionType::kIntZip: return "INTZIP";
        case CompressionType::kLha: return "LHA";
        case CompressionType::kZip: return "ZIP";
        case CompressionType::kNone: break;
    }
    return "NONE";
}

// Only the internal archiver is shown differently from the way it is written; kZip still reads
// "ZIP" in both places.
std::string_view CompressionTypeDisplayWord(CompressionType type) {
    return type == CompressionType::kIntZip ? "Internal ZIP" : CompressionTypeWord(type);
}

std::string_view ScanIndicatorWord(ScanIndicator indicator) {
    switch (indicator) {
        case ScanIndicator::kNone: return "NONE";
        case ScanIndicator::kTwirlingBars: return "TWIRLINGBARS";
        case ScanIndicator::kFileCount: break;
    }
    return "FILECOUNT";
}

// Empty stands for the best method or an unlisted number. Both callers test for it, so a new
// method without a case here would be written as "BEST".
static std::string_view IntZipMethodWord(IntZipCompressionMode mode) {
    switch (mode) {
        case IntZipCompressionMode::kStore: return "STORE";
        case IntZipCompressionMode::kShrink: return "SHRINK";
        case IntZipCompressionMode::kImplode: return "IMPLODE";
        case IntZipCompressionMode::kDeflate: return "DEFLATE";
        case IntZipCompressionMode::kBestMethod: break;
    }
    return "";
}

std::string_view IntZipModeFileWord(IntZipCompressionMode mode) {
    std::string_view word = IntZipMethodWord(mode);
    return word.empty() ? "BEST" : word;
}

std::string_view IntZipModeDisplayWord(IntZipCompressionMode mode) {
    std::string_view word = IntZipMethodWord(mode);
    return word.empty() ? "BESTMETHOD" : word;
}

std::string_view FloppyFormatWord(FloppyFormat format) {
    switch (format) {
        case FloppyFormat::kQuick: return "QUICK";
        case FloppyFormat::kFull: return "FULL";
        case FloppyFormat::kLdQuick: return "LDQUICK";
        case FloppyFormat::kLdFull: return "LDFULL";
        case FloppyFormat::kErase: break;
    }
    return "ERASE";
}

}  // namespace settings
