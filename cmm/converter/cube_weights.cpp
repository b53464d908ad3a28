/*
 * Turns a point's position in a grid cube into corner weights that add up to 1, apart from
 * rounding. The tetrahedral way compares signed volumes and uses four corners; the trilinear way
 * multiplies fractions along the axes and uses all eight. Both give the same type, so a caller
 * blends node values alike.
 */
#include "cmm/converter/cube_weights.h"

#include <algorithm>
#include <cmath>

namespace kova::cmm {
namespace {

constexpr double VOLUME_EPSILON = 1e-16;

using Tetrahedron = std::array<unsigned, 4>;

// The vertices are ordered so that the determinant of each is negative.
constexpr Tetrahedron TETRAHEDRA[] = {
    {0b000, 0b100, 0b101, 0b111}, {0b000, 0b110, 0b100, 0b111}, {0b000, 0b010, 0b110, 0b111},
    {0b000, 0b101, 0b001, 0b111}, {0b000, 0b001, 0b011, 0b111}, {0b000, 0b011, 0b010, 0b111},
};

// Of the matrix with these columns, by the rule of Sarrus.
double Determinant(const Vector3& a, const Vector3& b, const Vector3& c) {
    return a[0] * b[1] * c[2] + b[0] * c[1] * a[2] + c[0] * a[1] * b[2] - c[0] * b[1] * a[2] - b[0] * a[1] * c[2] -
           a[0] * c[1] * b[2];
}

// For each vertex, six times the signed volume that the point encloses with the other three.
std::array<double, 4> SubVolumes(const Cube& cube, const Tetrahedron& vertices, const Vector3& point) {
    std::array<Vector3, 4> to;
    for (size_t vertex = 0; vertex < vertices.size(); ++vertex) {
        for (size_t axis = 0; axis < CUBE_AXES; ++axis)
            to[vertex][axis] = (IsHigh(vertices[vertex], axis) ? cube.high : cube.low)[axis] - point[axis];
    }
    // The swapped arguments give all four results the same sign, negative, for a point inside.
    return {Determinant(to[1], to[2], to[3]), Determinant(to[0], to[3], to[2]), Determinant(to[0], to[1], to[3]),
            Determinant(to[0], to[2], to[1])};
}

}  // namespace

CornerWeights TetrahedralWeights(const Cube& cube, const Vector3& point) {
    CornerWeights blend;
    for (const Tetrahedron& vertices : TETRAHEDRA) {
        const std::array<double, 4> volumes = SubVolumes(cube, vertices, point);
        // One volume of the wrong sign puts the point outside. A point on a face gives 0, which
        // the tolerance lets pass; a point outside the cube finds no tetrahedron and leaves the
        // blend empty.
        if (std::ranges::max(volumes) >= VOLUME_EPSILON) continue;

        double total = 0;
        for (const double volume : volumes) total += std::abs(volume);
        // In a unit cube the point (0.5, 0.125, 0.25) lies in the first tetrahedron and gives
        // corners 000, 100, 101 and 111 the weights 0.5, 0.25, 0.125 and 0.125.
        for (size_t vertex = 0; vertex < vertices.size(); ++vertex)
            blend.terms[blend.count++] = {vertices[vertex], std::abs(volumes[vertex]) / total};
        // On the diagonal all six tetrahedra hold the point, and 24 terms would overrun the array
        // of 8.
        break;
    }
    return blend;
}

CornerWeights TrilinearWeights(const Cube& cube, const Vector3& point) {
    CornerWeights blend;
    for (unsigned corner = 0; corner < CUBE_CORNERS; ++corner) {
        double weight = 1;
        for (size_t axis = 0; axis < CUBE_AXES; ++axis) {
            // The cube must have a width here; LutInterpolator::FindInterval passes over intervals
            // of width 0 on these axes.
            const double fraction = (point[axis] - cube.low[axis]) / (cube.high[axis] - cube.low[axis]);
            weight *= IsHigh(corner, axis) ? fraction : 1 - fraction;
        }
        blend.terms[blend.count++] = {corner, weight};
    }
    return blend;
}

}  // namespace kova::cmm
