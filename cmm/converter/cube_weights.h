// How much each corner of a grid cube contributes to a point inside it.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace kova::cmm {

inline constexpr size_t CUBE_AXES = 3;
inline constexpr size_t CUBE_CORNERS = 8;

using Vector3 = std::array<double, CUBE_AXES>;

// It has a width along each axis.
struct Cube {
    Vector3 low;
    Vector3 high;
};

// A corner is three binary digits, the first for axis 0; 1 is the high end.
constexpr bool IsHigh(unsigned corner, size_t axis) {
    return (corner >> (CUBE_AXES - 1 - axis) & 1) != 0;
}

struct CornerWeights {
    struct Term {
        unsigned corner;
        double weight;
    };

    std::array<Term, CUBE_CORNERS> terms;
    size_t count = 0;

    std::span<const Term> Used() const { return std::span(terms).first(count); }
};

// The corners of the first of the six tetrahedra around the cube's diagonal that holds the point.
CornerWeights TetrahedralWeights(const Cube& cube, const Vector3& point);

CornerWeights TrilinearWeights(const Cube& cube, const Vector3& point);

}  // namespace kova::cmm
