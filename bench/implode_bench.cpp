// Implode beside shrink and deflate: throughput and size, by data kind, each file compressed as
// a member of its own (as an archive holds it, a member that would not shrink counted stored).
//
// Implode runs with the limits `-L 28 -R 960`; deflate at level 5, the engine's default. Text is
// every file under /usr/share/cmake-3.25 that the implode encoder judges to be text; binaries
// are the files under /usr/bin in name order, up to 16 MB, that it judges binary. Other trees:
// implode_bench [TEXT_TREE [BINARY_TREE]]. All methods read their input through the DOS layer.
// Each benchmark reports bytes per second and "size" (output bytes per input byte); a table of
// sizes relative to deflate follows the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/implode.h"
#include "processor/zip/implode_match.h"
#include "processor/zip/zip_compress.h"

namespace {

std::string gTextTree = "/usr/share/cmake-3.25";
std::string gBinaryTree = "/usr/bin";
constexpr uint64_t kBinaryLimit = 16 << 20;

struct Member {
    std::string dosPath;
    uint64_t size = 0;
};

// Regular files of a tree in name order whose data kind is `binary`, up to `limit` bytes.
std::vector<Member> CollectTree(const std::string& root, bool binary, uint64_t limit) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<Member> members;
    uint64_t total = 0;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> head(4096);
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        if (zip::ImplodeLooksBinary(head.data(), static_cast<size_t>(in.gcount())) != binary) continue;
        const uint64_t size = std::filesystem::file_size(path, ec);
        if (ec || total + size > limit) continue;
        members.push_back({dos::DosPathOf(path), size});
        total += size;
    }
    return members;
}

const std::vector<Member>& Members(int kind) {
    static const auto text = CollectTree(gTextTree, false, ~uint64_t{0});
    static const auto binary = CollectTree(gBinaryTree, true, kBinaryLimit);
    return kind == 0 ? text : binary;
}

enum Method { kImplode, kShrink, kDeflate };
const char* const kMethodNames[] = {"implode -L 28 -R 960", "shrink", "deflate level 5"};
const char* const kKindNames[] = {"text", "binaries"};

// Output bytes of one member, at most its size (the stored fallback).
uint64_t CompressMember(Method method, const Member& member) {
    dos::File file;
    if (dos::OpenFile(member.dosPath, dos::Access::kRead, &file) != 0) return member.size;
    uint64_t written = 0;
    zip::BitWriter out([&](const uint8_t*, size_t size) {
        written += size;
        return dos::Error(0);
    });
    uint64_t compressed = member.size;
    if (method == kImplode) {
        const zip::ImplodeResult result = zip::ImplodeFile(file, member.size, {28, 960}, out);
        if (result.error == 0) compressed = result.compressedSize;
    } else {
        zip::InputSource source = [&](uint8_t* buffer, size_t size, size_t* got) {
            return file.Read(buffer, size, got);
        };
        const zip::EncodeResult result = method == kShrink ? zip::ShrinkStream(source, out)
                                                           : zip::DeflateStream(5, source, out);
        out.Flush();
        if (result.error == 0) compressed = written;
    }
    return std::min(compressed, member.size);
}

struct Totals {
    uint64_t input = 0;
    uint64_t output = 0;
};
std::map<std::pair<int, int>, Totals> gTotals;  // (kind, method)

void CompressTree(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const auto method = static_cast<Method>(state.range(1));
    const std::vector<Member>& members = Members(kind);
    Totals totals;
    for (auto _ : state) {
        totals.input = totals.output = 0;
        for (const Member& member : members) {
            totals.input += member.size;
            totals.output += CompressMember(method, member);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totals.input));
    state.counters["size"] = static_cast<double>(totals.output) / static_cast<double>(totals.input);
    state.counters["members"] = static_cast<double>(members.size());
    state.SetLabel(std::string(kKindNames[kind]) + ", " + kMethodNames[method]);
    gTotals[{kind, method}] = totals;
}

BENCHMARK(CompressTree)
    ->ArgsProduct({{0, 1}, {kImplode, kShrink, kDeflate}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) gTextTree = argv[1];
    if (argc > 2) gBinaryTree = argv[2];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nSizes relative to deflate level 5 (per-member, stored fallback counted):\n");
    for (int kind = 0; kind < 2; ++kind) {
        const auto deflate = gTotals.find({kind, kDeflate});
        if (deflate == gTotals.end() || deflate->second.output == 0) continue;
        for (int method : {kImplode, kShrink}) {
            const auto found = gTotals.find({kind, method});
            if (found == gTotals.end()) continue;
            std::printf("  %-8s %-22s %12llu of %12llu bytes, %.4f of deflate's %llu\n",
                        kKindNames[kind], kMethodNames[method],
                        static_cast<unsigned long long>(found->second.output),
                        static_cast<unsigned long long>(found->second.input),
                        static_cast<double>(found->second.output) /
                            static_cast<double>(deflate->second.output),
                        static_cast<unsigned long long>(deflate->second.output));
        }
    }
    return 0;
}
