// How the nodes of a colour grid are addressed: the last input varies fastest and a node's outputs lie together.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kova::cmm {

// The distance in entries between neighbouring nodes along each input.
inline std::vector<int32_t> NodeStrides(std::span<const int32_t> points, int32_t outputs) {
    std::vector<int32_t> strides(points.size(), outputs);
    for (size_t axis = points.size(); axis-- > 1;) strides[axis - 1] = strides[axis] * points[axis];
    return strides;
}

// The distance of each corner of a cell from its first. Bit k of a corner's number is one step along input k.
inline std::vector<int32_t> BuildCornerOffsets(std::span<const int32_t> strides) {
    std::vector<int32_t> offsets(size_t{1} << strides.size());
    for (size_t axis = 0; axis < strides.size(); ++axis) {
        const size_t bit = size_t{1} << axis;
        for (size_t corner = 0; corner < bit; ++corner) offsets[bit + corner] = offsets[corner] + strides[axis];
    }
    return offsets;
}

// Steps to the next node; false after the last.
inline bool NextNode(std::span<int32_t> index, std::span<const int32_t> points) {
    for (size_t axis = index.size(); axis-- > 0;) {
        if (++index[axis] < points[axis]) return true;
        index[axis] = 0;
    }
    return false;
}

inline constexpr int FAR_CUBE_CORNER = 7;

// The sixth of a cube that holds a point: corner 0, `first`, `second` and the far corner, with the point's three
// fractions in falling order.
struct Tetrahedron {
    int first;
    int second;
    int32_t high;
    int32_t middle;
    int32_t low;
};

inline Tetrahedron SelectTetrahedron(int32_t f0, int32_t f1, int32_t f2) {
    // Sign bits and a table in place of branches, which photographs would mispredict.
    static constexpr std::array<uint8_t, 8> FIRST = {1, 1, 4, 4, 2, 2, 2, 4};
    static constexpr std::array<uint8_t, 8> SECOND = {3, 5, 5, 5, 3, 3, 6, 6};
    const auto less = [](int32_t a, int32_t b) { return static_cast<uint32_t>(a - b) >> 31; };
    const uint32_t order = 4 * less(f0, f1) + 2 * less(f0, f2) + less(f1, f2);
    const int32_t high = std::max(std::max(f0, f1), f2);
    const int32_t low = std::min(std::min(f0, f1), f2);
    return {FIRST[order], SECOND[order], high, f0 + f1 + f2 - high - low, low};
}

}  // namespace kova::cmm
