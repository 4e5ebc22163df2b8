// Archive facts shared by the compress and decompress runs (archive_files.h).
#include "processor/archivers/archive_files.h"

namespace archivers {

// Names a program's archive file from its path and compression type, and decides from the
// program's settings whether a ZIP archive outlives its extraction.
std::string ArchiveFileOf(const core::RunContext& context) {
    switch (context.programSettings.compressionType) {
        case settings::CompressionType::kArj: return context.archivePath + ".ARJ";
        case settings::CompressionType::kLha: return context.archivePath + ".LZH";
        case settings::CompressionType::kIntZip:
        case settings::CompressionType::kZip: return context.archivePath + ".ZIP";
        case settings::CompressionType::kNone: break;
    }
    return "";
}

bool ZipArchiveKeptAfterExtraction(const settings::ProgramSettings& program) {
    // The order sets the precedence: floppy wins over compressDecompressOnly, which in turn wins
    // over the three options below.
    if (program.floppy) return true;
    if (program.compressDecompressOnly) return false;
    return program.updateOption || program.selectiveExtraction || program.selectiveExclusion;
}

}  // namespace archivers
