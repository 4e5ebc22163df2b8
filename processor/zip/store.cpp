// Stored data (method 0): the input copied into the new archive block by block.
#include <vector>

#include "processor/zip/zip_compress.h"

namespace zip {

namespace {
constexpr size_t kBlockSize = 4096;
}  // namespace

EncodeResult StoreFile(MemberCompression& job) {
    EncodeResult result;
    if ((result.error = job.Restart()) != 0) return result;
    InputSource source = job.Source(/*progressBefore=*/true);
    std::vector<uint8_t> block(kBlockSize);
    for (;;) {
        size_t got = 0;
        if ((result.error = source(block.data(), block.size(), &got)) != 0) return result;
        if (got == 0) break;
        if ((result.error = job.engine.newArchive.Write(block.data(), got)) != 0) return result;
        result.compressedBytes += got;
        if (got < block.size()) break;
    }
    // No byte of an earlier attempt at this member may remain behind the copy.
    result.error = job.engine.newArchive.Truncate();
    return result;
}

}  // namespace zip
