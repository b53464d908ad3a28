// Raw memory for the engines' service tables, which trade in plain blocks. Everything else uses containers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>

namespace kova {

// Null for a size of 0 or less, and when memory runs out. The block is not cleared.
inline void* MemAlloc(ptrdiff_t size) {
    return size > 0 ? ::operator new(static_cast<size_t>(size), std::nothrow) : nullptr;
}

// 1 when a block was freed, 0 for null.
inline int MemFree(void* block) {
    const int freed = block ? 1 : 0;
    ::operator delete(block);
    return freed;
}

// Unlike their standard counterparts, these accept null pointers with a size of 0.
inline void* MemCopy(void* destination, const void* source, size_t size) {
    return size ? std::memcpy(destination, source, size) : destination;
}

inline void* MemFill(void* destination, int byte, size_t size) {
    return size ? std::memset(destination, byte, size) : destination;
}

inline void* MemZero(void* destination, size_t size) {
    return MemFill(destination, 0, size);
}

inline void MemOr(uint8_t* destination, const uint8_t* source, size_t size) {
    for (size_t i = 0; i < size; ++i) destination[i] |= source[i];
}

// -1, 0 or 1, by the first bytes that differ.
inline int MemCompare(const void* a, const void* b, size_t size) {
    return size ? std::clamp(std::memcmp(a, b, size), -1, 1) : 0;
}

// The first index of `id`, -1 when it is not in the list.
inline int FindIdIndex(std::span<const int32_t> list, int32_t id) {
    const auto found = std::ranges::find(list, id);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace kova
