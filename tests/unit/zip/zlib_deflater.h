// zlib's deflate as a peer that makes raw deflate streams for the reading tests. Loaded at run
// time, so the engine's test programs link no compression library.
#pragma once

#include <dlfcn.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

namespace varno_test {

// Raw deflate of `data` at `level` (0..9) with `strategy` (Z_DEFAULT_STRATEGY, Z_FIXED, ...).
inline std::string ZlibDeflate(const std::string& data, int level, int strategy = Z_DEFAULT_STRATEGY) {
    static void* handle = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("libz.so.1 not found");
    using InitFn = int (*)(z_streamp, int, int, int, int, int, const char*, int);
    using DeflateFn = int (*)(z_streamp, int);
    using BoundFn = uLong (*)(z_streamp, uLong);
    using EndFn = int (*)(z_streamp);
    auto init = reinterpret_cast<InitFn>(dlsym(handle, "deflateInit2_"));
    auto deflate = reinterpret_cast<DeflateFn>(dlsym(handle, "deflate"));
    auto bound = reinterpret_cast<BoundFn>(dlsym(handle, "deflateBound"));
    auto end = reinterpret_cast<EndFn>(dlsym(handle, "deflateEnd"));
    if (!init || !deflate || !bound || !end) throw std::runtime_error("zlib symbols missing");
    z_stream z{};
    if (init(&z, level, Z_DEFLATED, -15, 8, strategy, ZLIB_VERSION, static_cast<int>(sizeof z)) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::string out(bound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&z, Z_FINISH);
    end(&z);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(z.total_out);
    return out;
}

}  // namespace varno_test
