// zlib as an independent peer for the writer's tests: raw inflate of deflated data.
// The library is loaded at run time, so the engine's test programs need no link to it (the
// product never links a compression library).
#pragma once

#include <dlfcn.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace varno_test {

class ZlibPeer {
public:
    ZlibPeer() {
        handle_ = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw std::runtime_error("libz.so.1 not found");
        init_ = reinterpret_cast<InitFn>(dlsym(handle_, "inflateInit2_"));
        inflate_ = reinterpret_cast<InflateFn>(dlsym(handle_, "inflate"));
        end_ = reinterpret_cast<EndFn>(dlsym(handle_, "inflateEnd"));
        if (!init_ || !inflate_ || !end_) throw std::runtime_error("zlib symbols missing");
    }
    ~ZlibPeer() { dlclose(handle_); }
    ZlibPeer(const ZlibPeer&) = delete;
    ZlibPeer& operator=(const ZlibPeer&) = delete;

    // Inflates raw deflated data with a window of 2^windowBits bytes; nothing when zlib
    // rejects the data or it does not end exactly at the end of the input.
    std::optional<std::vector<uint8_t>> Inflate(const std::vector<uint8_t>& data, int windowBits = 15) const {
        z_stream stream{};
        if (init_(&stream, -windowBits, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) != Z_OK) return {};
        std::vector<uint8_t> output;
        std::vector<uint8_t> chunk(1 << 16);
        stream.next_in = const_cast<Bytef*>(data.data());
        stream.avail_in = static_cast<uInt>(data.size());
        int status = Z_OK;
        while (status == Z_OK) {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            status = inflate_(&stream, Z_NO_FLUSH);
            output.insert(output.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
            if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
        }
        bool complete = status == Z_STREAM_END && stream.avail_in == 0;
        end_(&stream);
        if (!complete) return {};
        return output;
    }

private:
    using InitFn = int (*)(z_streamp, int, const char*, int);
    using InflateFn = int (*)(z_streamp, int);
    using EndFn = int (*)(z_streamp);
    void* handle_ = nullptr;
    InitFn init_ = nullptr;
    InflateFn inflate_ = nullptr;
    EndFn end_ = nullptr;
};

}  // namespace varno_test
