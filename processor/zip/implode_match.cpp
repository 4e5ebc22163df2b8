// Match finding for the implode encoder.
//
// The window is a ring of 12288 positions followed by a mirror of its first 320 bytes, so a
// comparison of up to 320 bytes never wraps. Position p holds data byte p − 320: the first 320
// positions stand for zero bytes before the data, which a decoder also produces for references
// before the start. Input is written 320 positions ahead of the position being decided, so
// the longest possible match is always in the window.
//
// Each position is hashed over its first 2 (binary) or 3 (text) bytes and put at the head of
// its hash chain. A position that falls W − 320 behind the current one is cut off its chain
// through its back link, so no match reaches farther back than 3776 or 7872 bytes and the
// chains never hold a position whose bytes the ring has already overwritten.
//
// Decisions: a match no longer than the lazy length waits one position, and a longer match
// found there replaces it (the waiting one turns into a literal). A match is never written at
// distance 1: a run found there becomes a literal and, one position later, a match at
// distance 2 from the same source. That position takes the carried match as found, without a
// search of its own.
#include "processor/zip/implode_match.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zip {
namespace {

constexpr int kRing = 12288;
constexpr int kWindowBytes = kRing + kImplodeMaxMatch;  // 12608, the mirror included
constexpr int kWordSlack = 8;                          // word-wise compares may read past it
constexpr int kHashSize = 16384;
constexpr uint32_t kHashMask = kHashSize - 1;
constexpr int kHeads = kHashSize;                      // links_ index of the first chain link
constexpr uint16_t kNone = 0xFFFF;
constexpr size_t kBlockSize = 4096;

uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Length of the common prefix of a and b, at most `limit`.
int CommonLength(const uint8_t* a, const uint8_t* b, int limit) {
    int length = 0;
    while (length < limit) {
        const uint64_t difference = Load64(a + length) ^ Load64(b + length);
        if (difference != 0) {
            length += std::countr_zero(difference) / 8;
            break;
        }
        length += 8;
    }
    return std::min(length, limit);
}

void StoreRecord(uint8_t* record, int16_t head, uint8_t byte2, uint8_t byte3) {
    const auto raw = static_cast<uint16_t>(head);
    record[0] = static_cast<uint8_t>(raw);
    record[1] = static_cast<uint8_t>(raw >> 8);
    record[2] = byte2;
    record[3] = byte3;
}

}  // namespace

bool ImplodeLooksBinary(const uint8_t* firstBlock, size_t size) {
    if (size <= 500) return false;
    int unusual = 0;
    for (size_t i = 0; i < 501; ++i) {
        if (firstBlock[i] > 127 || firstBlock[i] < 7) ++unusual;
    }
    return unusual >= 100;
}

ImplodeMatcher::ImplodeMatcher(const ImplodeMatchSettings& settings, ImplodeRecordStore& store)
    : minMatch_(settings.binary ? 2 : 3),
      hashShift_(settings.binary ? 7 : 5),
      lazyLength_(settings.lazyLength),
      searchLimit_(std::max(settings.searchLimit, 1)),
      lowBits_(settings.window8K ? 7 : 6),
      reach_((settings.window8K ? 8192 : 4096) - kImplodeMaxMatch),
      window_(kWindowBytes + kWordSlack, 0),
      links_(kHeads + kRing, kNone),
      back_(kRing, kNone),
      records_(kImplodeRecordsPerBuffer * kImplodeRecordSize),
      store_(store) {}

dos::Error ImplodeMatcher::Feed(const uint8_t* data, size_t size) {
    while (size > 0 && error_ == dos::kOk) {
        const size_t block = std::min(size, kBlockSize);
        CopyIntoWindow(data, block);
        for (size_t i = 0; i < block; ++i) ProcessPosition();
        data += block;
        size -= block;
    }
    return error_;
}

dos::Error ImplodeMatcher::Finish() {
    // The look-ahead runs out: no match may pass the last byte.
    for (int i = 0; i < kImplodeMaxMatch && error_ == dos::kOk; ++i) {
        ProcessPosition();
        --maxMatch_;
    }
    if (error_ == dos::kOk && recordCount_ > 0) {
        error_ = store_.Append(records_.data(), recordCount_ * kImplodeRecordSize);
        recordCount_ = 0;
    }
    return error_;
}

void ImplodeMatcher::CopyIntoWindow(const uint8_t* data, size_t size) {
    while (size > 0) {
        const size_t take = std::min(size, static_cast<size_t>(kWindowBytes - writePosition_));
        std::memcpy(&window_[writePosition_], data, take);
        const int end = writePosition_ + static_cast<int>(take);
        if (end > kRing) {
            // Bytes written into the mirror belong to the start of the ring as well.
            const int from = std::max(writePosition_, kRing);
            std::memcpy(&window_[from - kRing], &window_[from], end - from);
        }
        writePosition_ = end == kWindowBytes ? kImplodeMaxMatch : end;
        data += take;
        size -= take;
    }
}

void ImplodeMatcher::ProcessPosition() {
    const int p = position_;
    hash_ = ((hash_ << hashShift_) ^ window_[p + minMatch_ - 1]) & kHashMask;
    const uint16_t olderHead = links_[hash_];
    links_[kHeads + p] = olderHead;
    if (olderHead != kNone) back_[olderHead] = static_cast<uint16_t>(kHeads + p);
    links_[hash_] = static_cast<uint16_t>(p);
    back_[p] = static_cast<uint16_t>(hash_);

    if (absolutePosition_ == due_) {
        if (carriedLength_ > 0) {
            const int length = carriedLength_;
            carriedLength_ = 0;
            Decide(length, 2);
        } else {
            uint16_t matchPosition = kNone;
            const int length = Search(olderHead, &matchPosition);
            const int distance = length > 1 ? (p - matchPosition + kRing) % kRing : 0;
            Decide(length, distance);
        }
    }

    if (absolutePosition_ >= static_cast<uint64_t>(reach_)) {
        const int oldest = (p - reach_ + kRing) % kRing;
        if (back_[oldest] != kNone) {
            links_[back_[oldest]] = kNone;
            back_[oldest] = kNone;
        }
    }
    position_ = p + 1 == kRing ? 0 : p + 1;
    ++absolutePosition_;
}

// The longest match above the pending length along the chain from `candidate`; 1 when none.
// Candidates are screened by their first two bytes and the two bytes that would extend the
// best match before any byte-wise comparison, and only screened candidates use up the limit.
// Bytes past the end of the data lie beyond the current maximum and are never compared.
int ImplodeMatcher::Search(uint16_t candidate, uint16_t* matchPosition) const {
    const uint8_t* string = &window_[position_];
    const uint16_t head = Load16(string);
    int best = pendingLength_;
    int limit = searchLimit_;
    bool found = false;
    if (best >= maxMatch_) return 1;
    while (candidate != kNone) {
        const uint8_t* other = &window_[candidate];
        if (Load16(other) == head && Load16(other + best - 1) == Load16(string + best - 1)) {
            const int length = CommonLength(other, string, maxMatch_);
            if (length > best) {
                best = length;
                *matchPosition = candidate;
                found = true;
                if (length >= maxMatch_) break;
            }
            if (--limit == 0) break;
        }
        candidate = links_[kHeads + candidate];
    }
    return found ? best : 1;
}

void ImplodeMatcher::Decide(int length, int distance) {
    const int p = position_;
    length = std::min(length, maxMatch_);

    if (length > 1 && distance == 1) {
        if (pendingLength_ > 1) {
            length = 1;
        } else {
            uint8_t* record = TakeRecord();
            StoreRecord(record, 0, window_[p], 0);
            CountLiteral(window_[p]);
            due_ = absolutePosition_ + 1;
            carriedLength_ = length - 1;
            return;
        }
    }

    if (pendingLength_ > 1) {
        if (pendingLength_ >= length) {
            const int pending = pendingLength_;
            FinishPending(pending);
            due_ = absolutePosition_ + pending - 1;
            return;
        }
        // A longer match starts here: the waiting one becomes a literal.
        StoreRecord(pendingRecord_, 0, pendingRecord_[2], 0);
        CountLiteral(pendingRecord_[2]);
        pendingLength_ = 1;
        pendingRecord_ = nullptr;
    }

    uint8_t* record = TakeRecord();
    if (length <= 1) {
        StoreRecord(record, 0, window_[p], 0);
        CountLiteral(window_[p]);
        due_ = absolutePosition_ + 1;
    } else if (length <= lazyLength_) {
        StoreRecord(record, static_cast<int16_t>(distance), window_[p], 0);
        pendingLength_ = length;
        pendingDistance_ = distance;
        pendingRecord_ = record;
        due_ = absolutePosition_ + 1;
    } else {
        StoreRecord(record, static_cast<int16_t>(distance), static_cast<uint8_t>(length),
                    static_cast<uint8_t>(length >> 8));
        CountMatch(length, distance);
        due_ = absolutePosition_ + length;
    }
}

// Completes the match that started one position back.
void ImplodeMatcher::FinishPending(int length) {
    if (length == 2) {
        StoreRecord(pendingRecord_, static_cast<int16_t>(-pendingDistance_), pendingRecord_[2],
                    window_[position_]);
    } else {
        StoreRecord(pendingRecord_, static_cast<int16_t>(pendingDistance_),
                    static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8));
    }
    if (length == 2) {
        ++counts_.literalBytes[pendingRecord_[2]];
        ++counts_.literalBytes[pendingRecord_[3]];
    }
    CountMatch(length, pendingDistance_);
    pendingLength_ = 1;
    pendingRecord_ = nullptr;
}

uint8_t* ImplodeMatcher::TakeRecord() {
    if (recordCount_ == kImplodeRecordsPerBuffer) StoreFullBuffer();
    return &records_[kImplodeRecordSize * recordCount_++];
}

void ImplodeMatcher::StoreFullBuffer() {
    if (error_ == dos::kOk) error_ = store_.Append(records_.data(), records_.size());
    recordCount_ = 0;
}

void ImplodeMatcher::CountLiteral(uint8_t byte) {
    ++counts_.literals;
    ++counts_.literalBytes[byte];
}

void ImplodeMatcher::CountMatch(int length, int distance) {
    const int distanceCode = (distance - 1) >> lowBits_;
    if (length == 2) {
        ++counts_.pairs;
        ++counts_.pairLengths[0];
        ++counts_.pairDistances[distanceCode];
    } else {
        ++counts_.matches;
        ++counts_.matchLengths[std::min(length - 3, 63)];
        ++counts_.matchDistances[distanceCode];
    }
}

}  // namespace zip
