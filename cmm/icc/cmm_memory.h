#pragma once

#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "base/util/arithmetic.h"

namespace kova::cmm {

// A zero-filled array of `per_node` elements for each node of a grid with these axes. A negative count, or more than
// INT32_MAX bytes, fails like any other allocation, so every index into the array fits 32 bits.
template <typename T>
std::vector<T> CmmAllocArray(std::span<const int32_t> axes, int32_t per_node) {
    std::optional<int32_t> bytes = CheckedProduct({per_node, sizeof(T)});
    for (const int32_t points : axes) bytes = bytes ? CheckedProduct({*bytes, points}) : std::nullopt;
    if (!bytes) throw std::bad_alloc();
    return std::vector<T>(static_cast<size_t>(*bytes) / sizeof(T));
}

}  // namespace kova::cmm
