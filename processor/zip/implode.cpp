// ImplodeFile: the two passes of the implode encoder, the choice of the format variant by exact
// size, and the writing of the trees and codes.
//
// The search limit for text is the repetitions setting itself; binary data uses a quarter of
// it. Only candidates that pass the two 16-bit screens count against the limit, and text is
// hashed over three bytes, so its chains are short: on a tree of 3135 text files every limit
// from 4 to 960 gave sizes within 0.1 % of each other at the same speed, and the setting is
// used as given. All sizes and bit counts are 64-bit: a member's count of output bits passes
// 2^32 at 512 MiB, which a 32-bit count would wrap.
//
// Progress: the first pass reports the bytes read against the input size plus the record bytes
// stored so far; the second pass reports the input size plus the record bytes read back against
// the input size plus all record bytes, so the figure only grows and ends at its total.
#include "processor/zip/implode.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "processor/zip/crc32.h"
#include "processor/zip/implode_match.h"
#include "processor/zip/implode_store.h"
#include "processor/zip/implode_trees.h"

namespace zip {
namespace {

constexpr uint16_t kErrorNoMemory = 8;
constexpr uint16_t kErrorStopped = 2926;
constexpr uint16_t kErrorNoTree = 19960;
constexpr size_t kReadBlock = 4096;
constexpr uint64_t kWindow8KFrom = 5632;

// The trees of both variants and what each variant costs.
struct VariantPlan {
    ImplodeTree literals, pairLengths, matchLengths, pairDistances, matchDistances;
    ImplodeTreeDescription literalsText, pairLengthsText, matchLengthsText, pairDistancesText,
        matchDistancesText;
    uint64_t twoTreeBytes = 0;
    uint64_t threeTreeBytes = 0;
    bool threeTrees = false;
};

// Builds one tree and its description; the saving is net of the description's bytes.
bool BuildTree(const std::array<uint64_t, 256>& frequencies, int symbols, int maxLength,
               bool literalTree, ImplodeTree* tree, ImplodeTreeDescription* description,
               int64_t* saving) {
    if (!BuildImplodeTree(frequencies.data(), symbols, 1, maxLength, literalTree, tree)) return false;
    if (!DescribeImplodeTree(*tree, description)) return false;
    *saving = ImplodeTreeSaving(*tree, frequencies.data(), symbols == 256 ? 8 : 6) -
              8 * static_cast<int64_t>(description->size);
    return true;
}

std::array<uint64_t, 256> Widen(const std::array<uint64_t, 64>& table) {
    std::array<uint64_t, 256> wide{};
    std::copy(table.begin(), table.end(), wide.begin());
    return wide;
}

uint16_t PlanVariants(const ImplodeCounts& c, int lowBits, VariantPlan* plan) {
    // The two-tree variant codes lengths from 2 up and merges the distances of all matches.
    std::array<uint64_t, 256> twoTreeLengths{};
    twoTreeLengths[0] = c.pairLengths[0];
    for (int k = 1; k < 64; ++k) twoTreeLengths[k] = c.matchLengths[k - 1];
    twoTreeLengths[63] += c.matchLengths[63];
    std::array<uint64_t, 256> twoTreeDistances{};
    for (int k = 0; k < 64; ++k) twoTreeDistances[k] = c.pairDistances[k] + c.matchDistances[k];
    std::array<uint64_t, 256> literalBytes{};
    std::copy(c.literalBytes.begin(), c.literalBytes.end(), literalBytes.begin());

    int64_t saveLiterals = 0, savePairLengths = 0, saveMatchLengths = 0, savePairDistances = 0,
            saveMatchDistances = 0;
    if (!BuildTree(literalBytes, 256, 16, true, &plan->literals, &plan->literalsText, &saveLiterals) ||
        !BuildTree(twoTreeLengths, 64, 16, false, &plan->pairLengths, &plan->pairLengthsText,
                   &savePairLengths) ||
        !BuildTree(Widen(c.matchLengths), 64, 16, false, &plan->matchLengths,
                   &plan->matchLengthsText, &saveMatchLengths) ||
        !BuildTree(twoTreeDistances, 64, 8, false, &plan->pairDistances, &plan->pairDistancesText,
                   &savePairDistances) ||
        !BuildTree(Widen(c.matchDistances), 64, 8, false, &plan->matchDistances,
                   &plan->matchDistancesText, &saveMatchDistances)) {
        return kErrorNoTree;
    }

    const int64_t L = static_cast<int64_t>(c.literals);
    const int64_t T = static_cast<int64_t>(c.pairs);
    const int64_t M = static_cast<int64_t>(c.matches);
    const int64_t b = lowBits;
    const int64_t lengthsFrom65 = static_cast<int64_t>(c.matchLengths[62] + c.matchLengths[63]);
    const int64_t lengthsFrom66 = static_cast<int64_t>(c.matchLengths[63]);

    const int64_t bits2 = (L + T + M) + 8 * L + (6 * (T + M) - savePairLengths) +
                          8 * lengthsFrom65 + ((b + 6) * (T + M) - savePairDistances);
    const int64_t bits3 = (L + 2 * T + M) + (8 * (L + 2 * T) - saveLiterals) +
                          (6 * M - saveMatchLengths) + 8 * lengthsFrom66 +
                          ((b + 6) * M - saveMatchDistances);
    plan->twoTreeBytes = static_cast<uint64_t>((bits2 + 7) / 8);
    plan->threeTreeBytes = static_cast<uint64_t>((bits3 + 7) / 8);
    // Byte 255 must not have a short literal code; where it kept one, two trees are written.
    if (plan->literals.length[255] < 10) plan->threeTreeBytes = plan->twoTreeBytes;
    plan->threeTrees = plan->twoTreeBytes > plan->threeTreeBytes;
    return 0;
}

class CodeWriter {
public:
    CodeWriter(BitWriter& out, const VariantPlan& plan, int lowBits)
        : out_(out),
          threeTrees_(plan.threeTrees),
          literals_(plan.literals),
          lengths_(plan.threeTrees ? plan.matchLengths : plan.pairLengths),
          distances_(plan.threeTrees ? plan.matchDistances : plan.pairDistances),
          lowBits_(lowBits),
          minMatch_(plan.threeTrees ? 3 : 2) {}

    void Descriptions(const VariantPlan& plan) {
        if (threeTrees_) Description(plan.literalsText);
        Description(threeTrees_ ? plan.matchLengthsText : plan.pairLengthsText);
        Description(threeTrees_ ? plan.matchDistancesText : plan.pairDistancesText);
    }

    void Record(const uint8_t* record) {
        const auto head = static_cast<int16_t>(record[0] | (record[1] << 8));
        if (head == 0) {
            Literal(record[2]);
        } else if (head < 0) {
            if (threeTrees_) {
                Literal(record[2]);
                Literal(record[3]);
            } else {
                Match(-head, 2);
            }
        } else {
            Match(head, record[2] | (record[3] << 8));
        }
    }

private:
    void Description(const ImplodeTreeDescription& text) {
        for (size_t i = 0; i < text.size; ++i) out_.PutBits(text.bytes[i], 8);
    }
    void Code(const ImplodeTree& tree, int symbol) { out_.PutBits(tree.code[symbol], tree.length[symbol]); }

    void Literal(uint8_t byte) {
        if (threeTrees_) {
            out_.PutBits(1, 1);
            Code(literals_, byte);
        } else {
            out_.PutBits(1u | (static_cast<uint32_t>(byte) << 1), 9);
        }
    }

    void Match(int distance, int length) {
        const uint32_t back = static_cast<uint32_t>(distance - 1);
        out_.PutBits((back & ((1u << lowBits_) - 1)) << 1, 1 + lowBits_);
        Code(distances_, static_cast<int>(back >> lowBits_));
        const int lengthValue = length - minMatch_;
        if (lengthValue < 63) {
            Code(lengths_, lengthValue);
        } else {
            Code(lengths_, 63);
            out_.PutBits(static_cast<uint32_t>(lengthValue - 63), 8);
        }
    }

    BitWriter& out_;
    bool threeTrees_;
    const ImplodeTree& literals_;
    const ImplodeTree& lengths_;
    const ImplodeTree& distances_;
    int lowBits_;
    int minMatch_;
};

bool Report(const ImplodeProgress& progress, uint64_t done, uint64_t total) {
    return !progress || progress(done, total);
}

ImplodeResult Implode(dos::File& input, uint64_t inputSize, const ImplodeLimits& limits,
                      BitWriter& output, const ImplodeProgress& progress) {
    ImplodeResult result;
    ImplodeRecordStore store;
    ImplodeMatchSettings settings;
    settings.window8K = inputSize >= kWindow8KFrom;
    settings.lazyLength = limits.matchLength;
    std::unique_ptr<ImplodeMatcher> matcher;
    std::vector<uint8_t> block(kReadBlock);
    uint32_t crc = kCrc32Preset;

    // First pass: read, find matches, store records, count.
    if ((result.error = input.Seek(0, dos::SeekFrom::kStart))) return result;
    for (;;) {
        size_t got = 0;
        if ((result.error = input.Read(block.data(), block.size(), &got))) return result;
        if (!matcher) {
            settings.binary = ImplodeLooksBinary(block.data(), got);
            settings.searchLimit = settings.binary ? limits.repetitions / 4 : limits.repetitions;
            matcher = std::make_unique<ImplodeMatcher>(settings, store);
        }
        if (got == 0) break;
        crc = Crc32Update(crc, block.data(), got);
        result.uncompressedSize += got;
        if (!Report(progress, result.uncompressedSize, inputSize + store.BytesStored())) {
            result.error = kErrorStopped;
            return result;
        }
        if ((result.error = matcher->Feed(block.data(), got))) return result;
    }
    if ((result.error = matcher->Finish())) return result;
    result.crc32 = Crc32Final(crc);
    result.text = !settings.binary;

    VariantPlan plan;
    if ((result.error = PlanVariants(matcher->counts(), matcher->lowDistanceBits(), &plan))) {
        return result;
    }
    result.flags = static_cast<uint16_t>((settings.window8K ? kImplodeFlagWindow8K : 0) |
                                         (plan.threeTrees ? kImplodeFlagThreeTrees : 0));
    result.compressedSize = plan.threeTrees ? plan.threeTreeBytes : plan.twoTreeBytes;

    // Second pass: the trees, then the code of every stored record.
    CodeWriter writer(output, plan, matcher->lowDistanceBits());
    matcher.reset();
    writer.Descriptions(plan);
    if ((result.error = store.Rewind())) return result;
    const uint64_t recordBytes = store.BytesStored();
    uint64_t recordsRead = 0;
    for (;;) {
        size_t got = 0;
        if ((result.error = store.Read(block.data(), kImplodeRecordsPerBuffer * kImplodeRecordSize, &got))) {
            return result;
        }
        if (got == 0) break;
        recordsRead += got;
        if (!Report(progress, inputSize + recordsRead, inputSize + recordBytes)) {
            result.error = kErrorStopped;
            return result;
        }
        for (size_t i = 0; i + kImplodeRecordSize <= got; i += kImplodeRecordSize) {
            writer.Record(&block[i]);
        }
        if ((result.error = output.error())) return result;
    }
    result.error = output.Flush();
    return result;
}

}  // namespace

ImplodeResult ImplodeFile(dos::File& input, uint64_t inputSize, const ImplodeLimits& limits,
                          BitWriter& output, const ImplodeProgress& progress) {
    try {
        return Implode(input, inputSize, limits, output, progress);
    } catch (const std::bad_alloc&) {
        ImplodeResult result;
        result.error = kErrorNoMemory;
        return result;
    }
}

}  // namespace zip
