// Shannon-Fano trees for the implode encoder.
//
// The symbols are put in frequency order (used symbols by falling frequency, ties by falling
// symbol, then the unused ones by rising symbol) and the list is split recursively: the
// frequent left part gets a 1 bit, the rest a 0 bit, the cut lies near half of the frequency
// and is moved until both parts fit their length limits. The cut takes entries while their sum
// so far is at most half the total, and gives the last one back when the sum then lies farther
// above half than it would lie below. The path of all zero bits carries the
// longest codes of the canonical form, so a code is held to at most 8 bits when a 1 occurs
// within its first four bits, 12 when the first 1 is its fifth or sixth bit and 14 when it is
// its seventh or eighth. Every symbol gets a code, also the unused ones, since the decoder
// rebuilds the whole code from the list of lengths.
//
// Only the lengths are kept from the split; the codes are then given as a decoder rebuilds
// them: entries sorted by (length, symbol), and from the last entry to the first each takes the
// running value, which grows by 2^(16 − length) of the entry before it.
#include "processor/zip/implode_trees.h"

#include <algorithm>
#include <bit>

namespace zip {
namespace {

struct Entry {
    uint64_t frequency = 0;
    uint16_t symbol = 0;
    uint8_t length = 0;
};

// Longest code allowed for the frequent side of a split on the all-zero path, by depth.
constexpr int kZeroPathLimit[8] = {8, 8, 8, 8, 12, 12, 14, 14};
constexpr int kZeroPathLimitDeep = 16;

uint64_t PowerOfTwo(int exponent) {
    if (exponent < 0) return 0;
    return uint64_t{1} << std::min(exponent, 62);
}

int FloorLog2(uint64_t value) { return std::bit_width(value) - 1; }
int CeilLog2(uint64_t value) { return value <= 1 ? 0 : std::bit_width(value - 1); }

uint64_t SumFrequencies(const Entry* entries, int count) {
    uint64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += entries[i].frequency;
    return sum;
}

// Gives lengths to `count` entries (in frequency order) whose frequencies add up to `total`.
// A group that cannot be split within its limits is left without lengths.
void Split(Entry* entries, int count, uint64_t total, bool onZeroPath, int depth, int minLength,
           int maxLength) {
    if (count <= 0) return;
    if (count == 1) {
        entries[0].length = static_cast<uint8_t>(depth);
        return;
    }
    const uint64_t n = static_cast<uint64_t>(count);

    int leftBound = maxLength;
    if (onZeroPath) leftBound = std::min(maxLength, depth < 8 ? kZeroPathLimit[depth] : kZeroPathLimitDeep);
    if (leftBound < minLength || maxLength < minLength) return;

    const uint64_t leftRoom = std::min(PowerOfTwo(leftBound - depth - 1), n / 2);
    const uint64_t rightRoom = std::min(PowerOfTwo(maxLength - depth - 1), n - 1);
    if (leftRoom + rightRoom < n) return;

    // The cut nearest to half of the frequency.
    uint64_t k = 0;
    if (total == 0) {
        k = n / 2;
    } else {
        uint64_t sum = 0;
        uint64_t last = 0;
        while (k < n / 2 && sum <= total / 2 && entries[k].frequency != 0) {
            last = entries[k].frequency;
            sum += last;
            ++k;
        }
        const int64_t over = static_cast<int64_t>(sum) - static_cast<int64_t>(total / 2);
        const int64_t under = static_cast<int64_t>(total / 2) - static_cast<int64_t>(sum - last);
        if (k >= 2 && over > under) --k;
    }

    // Both sides within the room their lengths give.
    while (k > leftRoom) --k;
    while (n - k > rightRoom) ++k;

    const int leftMin = std::max(depth + 1, minLength);
    int leftMax = 0;
    for (;;) {
        leftMax = depth + 1 + FloorLog2(n - k);
        leftMax = std::min(std::max(leftMax, leftMin), leftBound);
        if (k > 1 && depth + 1 + CeilLog2(k) > leftMax) {
            --k;
            continue;
        }
        break;
    }
    // Enough left entries to reach the minimum length; never past the group's end (a group left
    // without a right part would not be a complete code and fails the final check).
    while (k < n && k < PowerOfTwo(minLength - depth - 1)) ++k;

    const int left = static_cast<int>(k);
    const uint64_t leftTotal = SumFrequencies(entries, left);
    Split(entries, left, leftTotal, false, depth + 1, leftMin, leftMax);
    Split(entries + left, count - left, total - leftTotal, onZeroPath, depth + 1,
          entries[left - 1].length, maxLength);
}

uint16_t ReverseBits(uint16_t value) {
    uint16_t reversed = 0;
    for (int i = 0; i < 16; ++i) {
        reversed = static_cast<uint16_t>((reversed << 1) | (value & 1));
        value >>= 1;
    }
    return reversed;
}

// Codes as the decoder rebuilds them from the lengths; false unless the code is complete.
bool AssignCanonicalCodes(ImplodeTree* tree) {
    std::array<uint16_t, 256> order{};
    for (int s = 0; s < tree->symbols; ++s) order[s] = static_cast<uint16_t>(s);
    std::stable_sort(order.begin(), order.begin() + tree->symbols, [&](uint16_t a, uint16_t b) {
        return tree->length[a] < tree->length[b];
    });
    uint32_t code = 0;
    uint32_t increment = 0;
    for (int i = tree->symbols - 1; i >= 0; --i) {
        const uint16_t symbol = order[i];
        code += increment;
        increment = uint32_t{1} << (16 - tree->length[symbol]);
        if (code + increment > 0x10000) return false;
        tree->code[symbol] = ReverseBits(static_cast<uint16_t>(code));
    }
    return code + increment == 0x10000;
}

}  // namespace

bool ImplodeTree::Complete() const {
    uint32_t space = 0;
    for (int s = 0; s < symbols; ++s) {
        if (length[s] < 1 || length[s] > 16) return false;
        space += uint32_t{1} << (16 - length[s]);
    }
    return space == 0x10000;
}

bool BuildImplodeTree(const uint64_t* frequencies, int symbols, int minLength, int maxLength,
                      bool literalTree, ImplodeTree* tree) {
    std::array<Entry, 256> entries{};
    for (int s = 0; s < symbols; ++s) {
        entries[s].frequency = frequencies[s];
        entries[s].symbol = static_cast<uint16_t>(s);
    }
    std::sort(entries.begin(), entries.begin() + symbols, [](const Entry& a, const Entry& b) {
        if ((a.frequency == 0) != (b.frequency == 0)) return a.frequency != 0;
        if (a.frequency == 0) return a.symbol < b.symbol;
        if (a.frequency != b.frequency) return a.frequency > b.frequency;
        return a.symbol > b.symbol;
    });
    Split(entries.data(), symbols, SumFrequencies(entries.data(), symbols), true, 0, minLength,
          maxLength);

    // Byte 255 never gets a code shorter than 10 bits while a longer one is there to take.
    if (literalTree) {
        int place = 0;
        while (entries[place].symbol != 255) ++place;
        if (entries[place].length < 10) {
            int other = place;
            while (other < symbols && entries[other].length < 10) ++other;
            if (other == symbols) other = symbols - 1;
            std::swap(entries[place].symbol, entries[other].symbol);
            std::swap(entries[place].frequency, entries[other].frequency);
        }
    }

    tree->symbols = symbols;
    tree->length.fill(0);
    tree->code.fill(0);
    for (int i = 0; i < symbols; ++i) tree->length[entries[i].symbol] = entries[i].length;
    if (!tree->Complete()) return false;
    return AssignCanonicalCodes(tree);
}

int64_t ImplodeTreeSaving(const ImplodeTree& tree, const uint64_t* frequencies, int fixedBits) {
    int64_t saving = 0;
    for (int s = 0; s < tree.symbols; ++s) {
        saving += static_cast<int64_t>(frequencies[s]) * (fixedBits - tree.length[s]);
    }
    return saving;
}

bool DescribeImplodeTree(const ImplodeTree& tree, ImplodeTreeDescription* description) {
    size_t runs = 0;
    int s = 0;
    while (s < tree.symbols) {
        const uint8_t length = tree.length[s];
        if (length < 1 || length > 16) return false;
        int run = 1;
        while (run < 16 && s + run < tree.symbols && tree.length[s + run] == length) ++run;
        description->bytes[1 + runs++] = static_cast<uint8_t>(((run - 1) << 4) | (length - 1));
        s += run;
    }
    description->bytes[0] = static_cast<uint8_t>(runs - 1);
    description->size = runs + 1;
    return true;
}

}  // namespace zip
