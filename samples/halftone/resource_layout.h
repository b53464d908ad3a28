// What the writers of binary halftone resources share.
#pragma once

#include <string_view>

#include "base/util/byte_writer.h"

namespace kova::samples {

// Four unused bytes and the signature.
inline ByteWriter BeginResource(std::string_view signature) {
    ByteWriter out(ByteOrder::Little);
    out.Zeros(4).Text(signature);
    return out;
}

// Leaves room for a 32-bit offset, and returns its position for PointHere.
inline size_t ReserveOffset(ByteWriter& out) {
    out.U32(0);
    return out.Size() - sizeof(uint32_t);
}

inline void PointHere(ByteWriter& out, size_t offset_position) {
    out.Patch(offset_position, static_cast<uint32_t>(out.Size()));
}

// A 32-bit offset of what follows it directly.
inline void PointBehind(ByteWriter& out) {
    PointHere(out, ReserveOffset(out));
}

}  // namespace kova::samples
