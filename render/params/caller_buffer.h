// The giving side of the two-call size protocol.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "base/util/memory.h"
#include "include/kova/kova.h"

namespace kova::render {

// Hands out `count` elements that occupy `bytes`. `capacity` comes in as the buffer's and goes out as `count`.
inline KovaErrorCode FillBuffer(std::span<const uint8_t> bytes, int32_t count, void* buffer, int32_t& capacity) {
    const int32_t room = std::exchange(capacity, count);
    if (count > (buffer ? room : 0)) return KOVA_ERR_BUFFER;
    MemCopy(buffer, bytes.data(), bytes.size());
    return KOVA_OK;
}

inline KovaErrorCode FillBuffer(std::span<const int32_t> values, void* buffer, int32_t& capacity) {
    const std::span bytes(reinterpret_cast<const uint8_t*>(values.data()), values.size_bytes());
    return FillBuffer(bytes, static_cast<int32_t>(values.size()), buffer, capacity);
}

}  // namespace kova::render
