// The Shannon-Fano trees of the implode encoder: code lengths from symbol frequencies by
// recursive splitting under fixed length rules, the canonical codes a decoder rebuilds from
// those lengths, the bits a tree saves against a fixed-length code, and the run-length coded
// tree description that goes in front of the codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zip {

struct ImplodeTree {
    int symbols = 0;                  // 256 (literals) or 64 (lengths, distances)
    std::array<uint8_t, 256> length{};  // code length per symbol; 0 = no code was possible
    std::array<uint16_t, 256> code{};   // the code, bit-reversed for LSB-first output

    // True when every symbol has a code of 1..16 bits.
    bool Complete() const;
};

// Builds the tree for `symbols` frequencies (256 or 64) with code lengths in
// [minLength, maxLength]. With `literalTree`, symbol 255 is moved to a code of at least 10 bits
// when it got a shorter one. Returns false when some symbol could not get a code within the
// limits, or the lengths do not form a complete code.
bool BuildImplodeTree(const uint64_t* frequencies, int symbols, int minLength, int maxLength,
                      bool literalTree, ImplodeTree* tree);

// Bits saved against a fixed code of `fixedBits` per symbol (8 for 256 symbols, 6 for 64),
// before the cost of the description: total × fixedBits − Σ frequency × length.
int64_t ImplodeTreeSaving(const ImplodeTree& tree, const uint64_t* frequencies, int fixedBits);

// The tree description: one byte with the number of run bytes − 1, then per run of up to 16
// equal lengths (in symbol order) one byte (run − 1) << 4 | (length − 1). At most 257 bytes.
struct ImplodeTreeDescription {
    std::array<uint8_t, 257> bytes{};
    size_t size = 0;
};
// False when a length lies outside 1..16.
bool DescribeImplodeTree(const ImplodeTree& tree, ImplodeTreeDescription* description);

}  // namespace zip
