// Length-limited Huffman codes: a two-queue Huffman construction over the sorted leaves, then a
// Kraft-sum repair that keeps the code complete when lengths had to be cut to the limit.
#include "processor/zip/deflate_huffman.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zip::deflate {

namespace {

struct Node {
    uint64_t weight;
    int depth;   // height of the subtree, for tie-breaking
    int parent;  // index of the parent node, -1 for the root
};

}  // namespace

void BuildCodeLengths(const uint32_t* frequencies, int symbolCount, int maxBits, uint8_t* lengths) {
    std::vector<int> leaves;  // symbols that get a code
    leaves.reserve(symbolCount);
    for (int i = 0; i < symbolCount; ++i) {
        lengths[i] = 0;
        if (frequencies[i] != 0) leaves.push_back(i);
    }
    // Two codes at least: unused low symbols join with weight 0.
    for (int i = 0; leaves.size() < 2 && i < symbolCount; ++i) {
        if (frequencies[i] == 0) leaves.push_back(i);
    }
    if (leaves.size() < 2) {  // an alphabet of one symbol
        if (!leaves.empty()) lengths[leaves[0]] = 1;
        return;
    }
    std::stable_sort(leaves.begin(), leaves.end(),
                     [&](int a, int b) { return frequencies[a] < frequencies[b]; });

    // Nodes 0..n-1 are the leaves in weight order, n.. the internal nodes in creation order.
    const int leafCount = static_cast<int>(leaves.size());
    std::vector<Node> nodes;
    nodes.reserve(2 * leafCount - 1);
    for (int symbol : leaves) nodes.push_back({frequencies[symbol], 0, -1});
    int nextLeaf = 0;
    int nextInternal = leafCount;
    auto takeSmallest = [&]() {
        bool leafAvailable = nextLeaf < leafCount;
        bool internalAvailable = nextInternal < static_cast<int>(nodes.size());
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
        int index = static_cast<int>(nodes.size());
        nodes.push_back({nodes[a].weight + nodes[b].weight, std::max(nodes[a].depth, nodes[b].depth) + 1, -1});
        nodes[a].parent = index;
        nodes[b].parent = index;
    }

    // Code length of every leaf = its distance from the root (parents are created after children).
    std::vector<int> level(nodes.size(), 0);
    for (int i = static_cast<int>(nodes.size()) - 2; i >= 0; --i) level[i] = level[nodes[i].parent] + 1;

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
