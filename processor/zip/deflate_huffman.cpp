// Length-limited Huffman codes: a two-queue Huffman construction over the sorted leaves, then a
// Kraft-sum repair that keeps the code complete when lengths had to be cut to the limit.
// Every tree is built in fixed arrays on the stack (a deflate block builds three, and most
// members of a tree are a block or two), its leaves sorted by frequency and then symbol.
#include "processor/zip/deflate_huffman.h"

#include <algorithm>
#include <array>

namespace zip::deflate {

namespace {

struct Node {
    uint64_t weight;
    int depth;   // height of the subtree, for tie-breaking
    int parent;  // index of the parent node, -1 for the root
};

// The largest alphabet a tree is built for (literal/length codes).
constexpr int kMaxSymbols = 288;

}  // namespace

void BuildCodeLengths(const uint32_t* frequencies, int symbolCount, int maxBits, uint8_t* lengths) {
    for (int i = kMaxSymbols; i < symbolCount; ++i) lengths[i] = 0;  // beyond any deflate alphabet
    symbolCount = std::min(symbolCount, kMaxSymbols);
    // Symbols that get a code, as (frequency << 16 | symbol): sorted, the leaves come in
    // frequency order and, among equal frequencies, in symbol order.
    std::array<uint64_t, kMaxSymbols> keys;
    int leafCount = 0;
    for (int i = 0; i < symbolCount; ++i) {
        lengths[i] = 0;
        if (frequencies[i] != 0) keys[leafCount++] = uint64_t{frequencies[i]} << 16 | static_cast<uint64_t>(i);
    }
    // Two codes at least: unused low symbols join with weight 0.
    for (int i = 0; leafCount < 2 && i < symbolCount; ++i) {
        if (frequencies[i] == 0) keys[leafCount++] = static_cast<uint64_t>(i);
    }
    if (leafCount < 2) {  // an alphabet of one symbol
        if (leafCount == 1) lengths[keys[0] & 0xFFFF] = 1;
        return;
    }
    std::sort(keys.begin(), keys.begin() + leafCount);
    std::array<int, kMaxSymbols> leaves;
    for (int i = 0; i < leafCount; ++i) leaves[i] = static_cast<int>(keys[i] & 0xFFFF);

    // Nodes 0..n-1 are the leaves in weight order, n.. the internal nodes in creation order.
    std::array<Node, 2 * kMaxSymbols> nodes;
    int nodeCount = 0;
    for (int i = 0; i < leafCount; ++i) nodes[nodeCount++] = {frequencies[leaves[i]], 0, -1};
    int nextLeaf = 0;
    int nextInternal = leafCount;
    auto takeSmallest = [&]() {
        bool leafAvailable = nextLeaf < leafCount;
        bool internalAvailable = nextInternal < nodeCount;
        bool takeLeaf = leafAvailable;
        if (leafAvailable && internalAvailable) {
            const Node& leaf = nodes[nextLeaf];
            const Node& internal = nodes[nextInternal];
            takeLeaf = leaf.weight < internal.weight ||
                       (leaf.weight == internal.weight && leaf.depth <= internal.depth);
        }
        return takeLeaf ? nextLeaf++ : nextInternal++;
    };
    for (int made = 0; made < leafCount - 1; ++made) {
        int a = takeSmallest();
        int b = takeSmallest();
        int index = nodeCount;
        nodes[nodeCount++] = {nodes[a].weight + nodes[b].weight, std::max(nodes[a].depth, nodes[b].depth) + 1, -1};
        nodes[a].parent = index;
        nodes[b].parent = index;
    }

    // Code length of every leaf = its distance from the root (parents are created after children).
    std::array<int, 2 * kMaxSymbols> level;
    level[nodeCount - 1] = 0;
    for (int i = nodeCount - 2; i >= 0; --i) level[i] = level[nodes[i].parent] + 1;

    // Count lengths, cutting those above the limit; the Kraft sum (in units of 2^-maxBits) then
    // exceeds one. Each repair step turns a shorter leaf into a node with two children (itself
    // and one leaf taken from the longest level), lowering the sum by exactly one unit.
    std::array<int, 33> countOfLength{};
    uint64_t kraft = 0;
    for (int i = 0; i < leafCount; ++i) {
        int length = std::min(level[i], maxBits);
        ++countOfLength[length];
        kraft += uint64_t{1} << (maxBits - length);
    }
    const uint64_t complete = uint64_t{1} << maxBits;
    while (kraft > complete) {
        --countOfLength[maxBits];
        for (int length = maxBits - 1; length > 0; --length) {
            if (countOfLength[length] != 0) {
                --countOfLength[length];
                countOfLength[length + 1] += 2;
                break;
            }
        }
        --kraft;
    }

    // Hand the lengths out again: the longest ones to the least frequent symbols.
    int leaf = 0;
    for (int length = maxBits; length > 0; --length) {
        for (int n = 0; n < countOfLength[length]; ++n) lengths[leaves[leaf++]] = static_cast<uint8_t>(length);
    }
}

void AssignCanonicalCodes(const uint8_t* lengths, int symbolCount, uint16_t* codes) {
    std::array<uint16_t, 17> countOfLength{};
    for (int i = 0; i < symbolCount; ++i) ++countOfLength[lengths[i]];
    countOfLength[0] = 0;
    std::array<uint16_t, 17> nextCode{};
    uint32_t code = 0;
    for (int bits = 1; bits <= 16; ++bits) {
        code = (code + countOfLength[bits - 1]) << 1;
        nextCode[bits] = static_cast<uint16_t>(code);
    }
    for (int i = 0; i < symbolCount; ++i) {
        int length = lengths[i];
        if (length == 0) {
            codes[i] = 0;
            continue;
        }
        uint32_t value = nextCode[length]++;
        uint32_t reversed = 0;
        for (int bit = 0; bit < length; ++bit) reversed |= ((value >> bit) & 1u) << (length - 1 - bit);
        codes[i] = static_cast<uint16_t>(reversed);
    }
}

}  // namespace zip::deflate
