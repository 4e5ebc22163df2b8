// Deflate throughput and size: the engine's encoder at level 5 beside zlib configured with the
// same parameters (16 KB window, good 8, lazy 64, nice 258, chain 128; with zlib's default hash
// of 2^15 heads and with one of 2^14 heads like the engine's), zlib level 5 and libdeflate
// level 5, on the same data in one run; shrink on the same data for comparison.
//
// Data: text (the files under /usr/share/cmake-3.25) and binaries (/usr/bin), each read up to
// 16 MB in a fixed order. Every benchmark reports bytes per second and a "size" counter (output
// bytes per input byte); deflate_bench --benchmark_filter=... picks some.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "processor/zip/zip_compress.h"
#include "tests/support/memory_source.h"

namespace {

std::vector<uint8_t> ReadTree(const char* root, size_t limit) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<uint8_t> data;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        data.insert(data.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data.size() >= limit) break;
    }
    if (data.size() > limit) data.resize(limit);
    return data;
}

const std::vector<uint8_t>& Text() {
    static const auto data = ReadTree("/usr/share/cmake-3.25", 16 << 20);
    return data;
}
const std::vector<uint8_t>& Binary() {
    static const auto data = ReadTree("/usr/bin", 16 << 20);
    return data;
}
const std::vector<uint8_t>& Data(int kind) { return kind == 0 ? Text() : Binary(); }

void Report(benchmark::State& state, size_t input, size_t output) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input));
    state.counters["size"] = static_cast<double>(output) / static_cast<double>(input);
    state.SetLabel(state.range(0) == 0 ? "text" : "binary");
}

void EngineLevel5(benchmark::State& state) {
    const auto& data = Data(static_cast<int>(state.range(0)));
    size_t written = 0;
    for (auto _ : state) {
        written = 0;
        zip::BitWriter out([&](const uint8_t*, size_t size) {
            written += size;
            return dos::Error(0);
        });
        zip::InputSource source = varno_test::MemorySource(data);
        auto result = zip::DeflateStream(5, source, out);
        if (result.error != 0) state.SkipWithError("engine deflate failed");
    }
    Report(state, data.size(), written);
}

// zlib deflate, raw, with the given window and (when tune) the engine's level-5 parameters.
// memLevel 8 (zlib's default) gives a hash of 2^15 heads, 7 one of 2^14 like the engine's.
size_t ZlibDeflate(const std::vector<uint8_t>& data, int windowBits, bool tune, std::vector<uint8_t>& out,
                   int memLevel = 8) {
    z_stream stream{};
    deflateInit2(&stream, 5, Z_DEFLATED, -windowBits, memLevel, Z_DEFAULT_STRATEGY);
    if (tune) deflateTune(&stream, 8, 64, 258, 128);
    out.resize(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    size_t size = stream.total_out;
    deflateEnd(&stream);
    return size;
}

void ZlibSameParameters(benchmark::State& state) {
    const auto& data = Data(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    size_t size = 0;
    for (auto _ : state) size = ZlibDeflate(data, 14, true, out);
    Report(state, data.size(), size);
}

void ZlibSameParametersHash14(benchmark::State& state) {
    const auto& data = Data(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    size_t size = 0;
    for (auto _ : state) size = ZlibDeflate(data, 14, true, out, 7);
    Report(state, data.size(), size);
}

void ZlibLevel5(benchmark::State& state) {
    const auto& data = Data(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    size_t size = 0;
    for (auto _ : state) size = ZlibDeflate(data, 15, false, out);
    Report(state, data.size(), size);
}

void LibdeflateLevel5(benchmark::State& state) {
    const auto& data = Data(static_cast<int>(state.range(0)));
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(5);
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(compressor, data.size()));
    size_t size = 0;
    for (auto _ : state) size = libdeflate_deflate_compress(compressor, data.data(), data.size(), out.data(), out.size());
    libdeflate_free_compressor(compressor);
    Report(state, data.size(), size);
}

void Shrink(benchmark::State& state) {
    const auto& data = Data(static_cast<int>(state.range(0)));
    size_t written = 0;
    for (auto _ : state) {
        written = 0;
        zip::BitWriter out([&](const uint8_t*, size_t size) {
            written += size;
            return dos::Error(0);
        });
        zip::InputSource source = varno_test::MemorySource(data);
        zip::ShrinkStream(source, out);
    }
    Report(state, data.size(), written);
}

}  // namespace

BENCHMARK(EngineLevel5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ZlibSameParameters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ZlibSameParametersHash14)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ZlibLevel5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LibdeflateLevel5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Shrink)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
