// The five decoders of extraction, each called with the member's compressed data behind
// `input` and its output going into `output`.
//
// Every decoder stops when its output reaches the output's limit (the member's uncompressed
// size) or when an error is pending, and reports corrupt data as 9964 through output.Fail.
// None reads or writes outside its tables, window or buffers for any input. Tables are taken
// when a decoder starts and freed when it returns; a failed allocation throws std::bad_alloc,
// which the caller turns into error 8.
#pragma once

#include <cstdint>

#include "processor/zip/member_input.h"
#include "processor/zip/member_output.h"

namespace zip {

// Method 0: copies the data in pieces of up to 4096 bytes, straight to the output file.
void CopyStored(MemberInput& input, MemberOutput& output);
// Method 1: dynamic LZW with partial clearing.
void UnShrink(MemberInput& input, MemberOutput& output);
// Methods 2 to 5: reduced with compression factor 1 to 4.
void Expand(MemberInput& input, MemberOutput& output, int factor);
// Method 6: imploded; `flags` bit 1 selects the 8 KB window, bit 2 the literal tree.
void Explode(MemberInput& input, MemberOutput& output, uint16_t flags);
// Method 8: deflated (RFC 1951).
void Inflate(MemberInput& input, MemberOutput& output);

}  // namespace zip
