// Shrinking (ZIP method 1): dynamic LZW with codes of 9 to 13 bits, written LSB first.
//
// Codes 0..255 are the single bytes, 256 is the escape, 257..8191 are handed out from a free
// list in ascending order. Each string is a child of its prefix with one suffix byte; children
// are kept in the order they were made. When a new code would not fit the current code size,
// "256, 1" announces the next size (up to 13). When all 7935 codes are in use, the next byte
// writes the current code, then "256, 2": every code of 257 or above that has no children at
// that moment is freed (a code whose children are all freed stays), and the freed codes are
// handed out again from the lowest. The code size never falls.
//
// The clear only ever happens right after a code was added, when the current string is a
// single byte; so no code in use loses its prefix, and a reader that frees every code no other
// code names as its prefix frees exactly the same set.
#include <vector>

#include "processor/zip/zip_compress.h"

namespace zip {

namespace {

constexpr int kCodeCount = 8192;
constexpr int kFirstFreeCode = 257;
constexpr unsigned kEscape = 256;
constexpr unsigned kMaxCodeSize = 13;
constexpr int16_t kNone = -1;
constexpr size_t kBlockSize = 4096;
constexpr size_t kTextProbe = 100;

class Shrinker {
public:
    Shrinker(const InputSource& input, BitWriter& out)
        : input_(input), out_(out), firstChild_(kCodeCount, kNone), nextSibling_(kCodeCount, kNone),
          suffix_(kCodeCount, 0), freeList_(kCodeCount - kFirstFreeCode) {
        for (int code = 0; code < 256; ++code) suffix_[code] = static_cast<uint8_t>(code);
        for (int i = 0; i < kCodeCount - kFirstFreeCode; ++i) freeList_[i] = static_cast<uint16_t>(kFirstFreeCode + i);
        freeCount_ = freeList_.size();
    }

    EncodeResult Run();

private:
    void Write(unsigned code) { out_.PutBits(code, codeSize_); }
    // The child of `prefix` with suffix `byte`, or kNone; `*last` is the last child looked at.
    int16_t FindChild(int prefix, uint8_t byte, int16_t* last) const {
        *last = kNone;
        for (int16_t child = firstChild_[prefix]; child != kNone; child = nextSibling_[child]) {
            if (suffix_[child] == byte) return child;
            *last = child;
        }
        return kNone;
    }
    int16_t LastChild(int prefix) const {
        int16_t last = kNone;
        for (int16_t child = firstChild_[prefix]; child != kNone; child = nextSibling_[child]) last = child;
        return last;
    }
    void Add(int prefix, uint8_t byte, int16_t lastChild);
    void PartialClear();

    const InputSource& input_;
    BitWriter& out_;
    std::vector<int16_t> firstChild_;
    std::vector<int16_t> nextSibling_;
    std::vector<uint8_t> suffix_;
    std::vector<uint16_t> freeList_;
    size_t freeCount_ = 0;  // entries of freeList_ in use
    size_t nextFree_ = 0;   // index of the next entry to hand out
    bool tableFull_ = false;
    unsigned codeSize_ = 9;
    unsigned largestCode_ = 511;
};

void Shrinker::Add(int prefix, uint8_t byte, int16_t lastChild) {
    const int16_t code = static_cast<int16_t>(freeList_[nextFree_++]);
    firstChild_[code] = kNone;
    nextSibling_[code] = kNone;
    suffix_[code] = byte;
    if (lastChild == kNone) firstChild_[prefix] = code;
    else nextSibling_[lastChild] = code;
    if (nextFree_ == freeCount_) tableFull_ = true;
}

void Shrinker::PartialClear() {
    // Every code from 257 is in use here; those without children go.
    std::vector<bool> freed(kCodeCount, false);
    for (int code = kFirstFreeCode; code < kCodeCount; ++code) freed[code] = firstChild_[code] == kNone;
    for (int code = 0; code < kCodeCount; ++code) {
        if (freed[code]) continue;
        int16_t* link = &firstChild_[code];
        while (*link != kNone) {
            if (freed[*link]) *link = nextSibling_[*link];
            else link = &nextSibling_[*link];
        }
    }
    freeCount_ = 0;
    for (int code = kFirstFreeCode; code < kCodeCount; ++code) {
        if (freed[code]) freeList_[freeCount_++] = static_cast<uint16_t>(code);
    }
    nextFree_ = 0;
    tableFull_ = freeCount_ == 0;
}

EncodeResult Shrinker::Run() {
    EncodeResult result;
    std::vector<uint8_t> block(kBlockSize);
    size_t got = 0;
    if ((result.error = input_(block.data(), block.size(), &got)) != 0) return result;
    if (got == 0) {  // nothing to shrink
        result.error = out_.Flush();
        return result;
    }
    result.textFlagKnown = true;
    result.looksLikeText = true;
    for (size_t i = 0; i < got && i < kTextProbe; ++i) {
        if (block[i] & 0x80) result.looksLikeText = false;
    }

    int current = block[0];
    size_t index = 1;
    while (true) {
        if (index == got) {
            if (got < block.size()) break;
            if ((result.error = input_(block.data(), block.size(), &got)) != 0) return result;
            if (got == 0) break;
            index = 0;
        }
        const uint8_t byte = block[index++];
        if (tableFull_) {
            Write(static_cast<unsigned>(current));
            Write(kEscape);
            Write(2);
            PartialClear();
            Add(current, byte, LastChild(current));
            current = byte;
            continue;
        }
        int16_t lastChild = kNone;
        const int16_t child = FindChild(current, byte, &lastChild);
        if (child != kNone) {
            current = child;
            continue;
        }
        Write(static_cast<unsigned>(current));
        Add(current, byte, lastChild);
        current = byte;
        if (!tableFull_ && freeList_[nextFree_] > largestCode_ && codeSize_ < kMaxCodeSize) {
            Write(kEscape);
            Write(1);
            ++codeSize_;
            largestCode_ = (1u << codeSize_) - 1;
        }
    }
    Write(static_cast<unsigned>(current));
    result.error = out_.Flush();
    result.compressedBytes = out_.BytesWritten();
    return result;
}

}  // namespace

EncodeResult ShrinkStream(const InputSource& input, BitWriter& out) {
    Shrinker shrinker(input, out);
    return shrinker.Run();
}

}  // namespace zip
