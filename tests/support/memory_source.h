// An encoder input over bytes in memory, for tests and benchmarks of the ZIP encoders.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "processor/zip/zip_compress.h"

namespace varno_test {

// Hands out `data` from its start, as a file would; `data` must outlive the source.
inline zip::InputSource MemorySource(const std::vector<uint8_t>& data) {
    auto offset = std::make_shared<size_t>(0);
    return [&data, offset](uint8_t* buffer, size_t size, size_t* got) -> dos::Error {
        size_t take = std::min(size, data.size() - *offset);
        if (take != 0) std::memcpy(buffer, data.data() + *offset, take);
        *offset += take;
        *got = take;
        return 0;
    };
}

}  // namespace varno_test
