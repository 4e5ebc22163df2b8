// The first pass of the implode encoder: the sliding window, the hash chains and the lazy
// match decisions, which become 4-byte records in the record store, and the symbol counts the
// trees of both format variants are built from.
//
// Record layout (little-endian):
//   literal                  bytes 0-1 = 0,          byte 2 = the byte
//   match of length 2        bytes 0-1 = −distance,  bytes 2-3 = the two bytes of the match
//   match of length 3 or more bytes 0-1 = distance,  bytes 2-3 = the length
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/implode_store.h"

namespace zip {

inline constexpr size_t kImplodeRecordSize = 4;
inline constexpr size_t kImplodeRecordsPerBuffer = 512;
inline constexpr int kImplodeMaxMatch = 320;

// What the records add up to, for both variants.
struct ImplodeCounts {
    uint64_t literals = 0;      // literal records
    uint64_t pairs = 0;         // matches of length 2
    uint64_t matches = 0;       // matches of length 3 or more
    std::array<uint64_t, 256> literalBytes{};  // literals and both bytes of each pair
    std::array<uint64_t, 64> pairLengths{};    // code 0: the pairs
    std::array<uint64_t, 64> matchLengths{};   // code min(length − 3, 63)
    std::array<uint64_t, 64> pairDistances{};  // (distance − 1) >> low bits, of the pairs
    std::array<uint64_t, 64> matchDistances{}; // the same, of the longer matches
};

struct ImplodeMatchSettings {
    bool window8K = true;     // window of 8192 (7 low distance bits) or 4096 (6)
    bool binary = false;      // shortest match 2 and hash shift 7, else 3 and 5
    int lazyLength = 4;       // matches this long or shorter wait for a longer one
    int searchLimit = 4;      // candidates examined per search
};

// Binary data: a first block of more than 500 bytes of whose first 501 at least 100 are above
// 127 or below 7.
bool ImplodeLooksBinary(const uint8_t* firstBlock, size_t size);

class ImplodeMatcher {
public:
    // Allocates the tables (std::bad_alloc when memory is short).
    ImplodeMatcher(const ImplodeMatchSettings& settings, ImplodeRecordStore& store);

    // Takes the next input bytes. A DOS error from the record store stops the pass.
    dos::Error Feed(const uint8_t* data, size_t size);
    // Decides the last positions and stores the last records.
    dos::Error Finish();

    const ImplodeCounts& counts() const { return counts_; }
    int lowDistanceBits() const { return lowBits_; }

private:
    void CopyIntoWindow(const uint8_t* data, size_t size);
    void ProcessPosition();
    int Search(uint16_t candidate, uint16_t* matchPosition) const;
    void Decide(int length, int distance);
    uint8_t* TakeRecord();
    void FinishPending(int length);
    void CountLiteral(uint8_t byte);
    void CountMatch(int length, int distance);
    void StoreFullBuffer();

    // Settings.
    int minMatch_;
    int hashShift_;
    int lazyLength_;
    int searchLimit_;
    int lowBits_;
    int reach_;  // positions behind the current one that stay matchable: window − 320

    // Window ring with its mirror, and the chains: links_[hash] is the newest position of a
    // hash, links_[kHeads + position] the next older one; back_[position] the link that holds it.
    std::vector<uint8_t> window_;
    std::vector<uint16_t> links_;
    std::vector<uint16_t> back_;
    int writePosition_ = kImplodeMaxMatch;
    int position_ = 0;
    uint64_t absolutePosition_ = 0;
    uint64_t due_ = kImplodeMaxMatch;
    uint32_t hash_ = 0;
    int maxMatch_ = kImplodeMaxMatch;

    // Lazy evaluation: the match started one position back, and a run continued at distance 2.
    int pendingLength_ = 1;
    int pendingDistance_ = 0;
    uint8_t* pendingRecord_ = nullptr;
    int carriedLength_ = 0;

    std::vector<uint8_t> records_;
    size_t recordCount_ = 0;
    ImplodeRecordStore& store_;
    dos::Error error_ = dos::kOk;
    ImplodeCounts counts_;
};

}  // namespace zip
