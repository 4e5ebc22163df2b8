// In-memory round trips through the ZIP engine's own encoders and decoders, for the encoder
// tests and the encoder fuzz target: a stream is made from bytes in memory and decoded back by
// the decoder extraction uses, so the bytes can be compared.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "processor/zip/bit_writer.h"
#include "processor/zip/member_input.h"
#include "processor/zip/member_output.h"
#include "processor/zip/zip_compress.h"
#include "processor/zip/zip_decoders.h"
#include "processor/zip/zip_engine.h"
#include "tests/support/memory_source.h"

namespace varno_test {

using Bytes = std::vector<uint8_t>;

// A sink that appends what a BitWriter writes to `stream`.
inline zip::ByteSink AppendTo(Bytes* stream) {
    return [stream](const uint8_t* data, size_t size) {
        stream->insert(stream->end(), data, data + size);
        return dos::Error(0);
    };
}

// Deflates `data` at `level`; nothing when the encoder reports an error.
inline std::optional<Bytes> DeflateBytes(const Bytes& data, int level) {
    Bytes stream;
    zip::BitWriter out(AppendTo(&stream));
    if (zip::DeflateStream(level, MemorySource(data), out).error != 0) return std::nullopt;
    return stream;
}

// Shrinks `data`; nothing when the encoder reports an error.
inline std::optional<Bytes> ShrinkBytes(const Bytes& data) {
    Bytes stream;
    zip::BitWriter out(AppendTo(&stream));
    if (zip::ShrinkStream(MemorySource(data), out).error != 0) return std::nullopt;
    return stream;
}

// Decodes a stream of `method` (general-purpose `flags` for implode) that should yield `size`
// bytes, as extraction would; nothing when the decoder reports an error.
inline std::optional<Bytes> DecodeBytes(uint16_t method, uint16_t flags, const Bytes& stream, uint32_t size) {
    zip::MemberInput input;
    zip::MemberOutput output;
    input.StartMemory(stream.data(), static_cast<uint32_t>(stream.size()));
    output.Start(nullptr, size, true, nullptr, 0);
    Bytes decoded;
    output.CaptureTo(&decoded);
    switch (method) {
        case zip::kMethodStored: zip::CopyStored(input, output); break;
        case zip::kMethodShrunk: zip::UnShrink(input, output); break;
        case zip::kMethodImploded: zip::Explode(input, output, flags); break;
        default: zip::Inflate(input, output); break;
    }
    output.Flush();
    if (output.Error() != 0) return std::nullopt;
    return decoded;
}

}  // namespace varno_test
