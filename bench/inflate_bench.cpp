// Inflate throughput: the engine's inflater beside zlib's inflate on one raw deflate stream.
//
// The stream is made by zlib at level 6 from a fixed list of real files on the machine (the
// CMake modules, the C++ library headers and three large programs, taken in sorted order up
// to 50 MiB). Both decoders compute the CRC-32 of what they produce: the engine through its
// member output (8193-byte buffer, CRC per write, no file), zlib with crc32() over its output
// buffer. Each runs at least 5 times; the medians are printed in MB/s with their ratio.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "processor/zip/member_input.h"
#include "processor/zip/member_output.h"
#include "processor/zip/zip_decoders.h"

namespace {

// Both benchmarks and main share one corpus, built on the first call to GetCorpus. Each timed pass
// decodes the whole deflated stream from a fresh start and checks the result against the corpus
// CRC, so a wrong decode ends that benchmark with an error instead of a figure. MedianReporter
// picks the medians out of the aggregate runs while they are printed, and main reads them from it
// once the run is over.
constexpr size_t kCorpusLimit = 50u << 20;

// Order matters: sources are used up from the left until the limit is reached, so the last ones
// are cut short or dropped first.
const char* const kSources[] = {
    "/usr/share/cmake-3.25", "/usr/include/c++/12", "/usr/bin/cmake", "/usr/bin/ctest", "/usr/bin/gdb",
};

struct Corpus {
    std::vector<uint8_t> original;
    std::vector<uint8_t> deflated;
    uint32_t crc = 0;
};

// A file that cannot be opened reads as empty and adds nothing.
void Append(std::vector<uint8_t>& out, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The caller must check that out is below the limit, or this unsigned subtraction would wrap.
    // With 49 MiB held, a 3 MiB file gives its first 1 MiB.
    size_t take = std::min(data.size(), kCorpusLimit - out.size());
    out.insert(out.end(), data.begin(), data.begin() + static_cast<long>(take));
}

const Corpus& GetCorpus() {
    static Corpus corpus = [] {
        Corpus c;
        for (const char* source : kSources) {
            std::vector<std::filesystem::path> files;
            std::error_code ec;
            if (std::filesystem::is_regular_file(source, ec)) {
                files.push_back(source);
            } else {
                // A missing directory sets ec and yields an end iterator, so the source is passed
                // over.
                for (auto& e : std::filesystem::recursive_directory_iterator(source, ec)) {
                    if (e.is_regular_file() && !e.is_symlink()) files.push_back(e.path());
                }
                // Directory iteration order is unspecified; sorting makes the same tree give the
                // same stream each time.
                std::sort(files.begin(), files.end());
            }
            for (auto& f : files) {
                if (c.original.size() >= kCorpusLimit) break;
                Append(c.original, f);
            }
        }
        z_stream z{};
        // Negative window bits mean raw deflate with a 32 KB window and no header or trailer, so
        // ZlibInflate has to pass -15 too.
        if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
        // The bound leaves room for the whole stream, which lets the single Z_FINISH call below
        // reach Z_STREAM_END.
        c.deflated.resize(deflateBound(&z, c.original.size()));
        z.next_in = c.original.data();
        z.avail_in = static_cast<uInt>(c.original.size());
        z.next_out = c.deflated.data();
        z.avail_out = static_cast<uInt>(c.deflated.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
        c.deflated.resize(z.total_out);
        deflateEnd(&z);
        c.crc = static_cast<uint32_t>(crc32(0, c.original.data(), static_cast<uInt>(c.original.size())));
        return c;
    }();
    return corpus;
}

void EngineInflate(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    zip::MemberInput input;
    zip::MemberOutput output;
    for (auto _ : state) {
        // The two objects outlive the loop, so each pass restarts both before decoding.
        input.StartMemory(c.deflated.data(), static_cast<uint32_t>(c.deflated.size()));
        output.Start(nullptr, static_cast<uint32_t>(c.original.size()), true, nullptr, 0);
        zip::Inflate(input, output);
        // Bytes may still sit in the output buffer; the CRC and total are compared only after they
        // are flushed.
        output.Flush();
        if (output.Error() != 0 || output.Crc() != c.crc || output.Total() != c.original.size()) {
            state.SkipWithError("engine inflate gave a wrong result");
            break;
        }
    }
    // Throughput counts decompressed bytes, here and in ZlibInflate, so the two rates compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.original.size()));
}

void ZlibInflate(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    std::vector<uint8_t> out(c.original.size());
    for (auto _ : state) {
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = const_cast<Bytef*>(c.deflated.data());
        z.avail_in = static_cast<uInt>(c.deflated.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        int status = inflate(&z, Z_FINISH);
        // Raw inflate checks no CRC itself, so it is computed here, inside the timed loop, to
        // match the engine's work.
        uint32_t crc = static_cast<uint32_t>(crc32(0, out.data(), static_cast<uInt>(z.total_out)));
        inflateEnd(&z);
        if (status != Z_STREAM_END || crc != c.crc) {
            state.SkipWithError("zlib inflate gave a wrong result");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.original.size()));
}

BENCHMARK(EngineInflate)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Keeps the median throughput of each benchmark for the summary line.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                auto it = run.counters.find("bytes_per_second");
                // function_name is the bare name without the repetition suffix, which is why main
                // can look up "EngineInflate".
                if (it != run.counters.end()) medians[run.run_name.function_name] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Building the corpus here keeps file reading and compression out of the timed runs.
    const Corpus& c = GetCorpus();
    std::printf("corpus %zu bytes, deflated (zlib level 6) %zu bytes\n", c.original.size(), c.deflated.size());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark that was filtered out has no entry, so operator[] gives 0 and the summary line
    // is skipped.
    double engine = reporter.medians["EngineInflate"] / 1e6;
    double zlib = reporter.medians["ZlibInflate"] / 1e6;
    if (engine > 0 && zlib > 0) {
        std::printf("median MB/s: engine %.1f, zlib %.1f, ratio engine/zlib %.2f\n", engine, zlib, engine / zlib);
    }
    benchmark::Shutdown();
    return 0;
}
