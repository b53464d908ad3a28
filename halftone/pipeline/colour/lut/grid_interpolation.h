// Tetrahedral interpolation: of the eight corners of a colour's cell, only the four along one path from its lowest
// corner to its highest have a weight. A CMYK colour is interpolated so in two layers of black, and between those.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "halftone/pipeline/colour/lut/grid_positions.h"
#include "halftone/pipeline/colour/tone/double_gamma.h"

namespace kova::halftone {

// A place on one axis: a node that is not the last, and the weight of the next one.
struct AxisPosition {
    uint32_t node = 0;
    uint32_t fraction = 0;
};

constexpr AxisPosition SplitCoordinate(uint32_t coordinate, int fraction_bits, int nodes_per_axis) {
    const uint32_t node = std::min<uint32_t>(coordinate >> fraction_bits, nodes_per_axis - 2);
    return {node, coordinate - (node << fraction_bits)};
}

struct WeightedNode {
    uint32_t node;  // in a grid of three axes
    uint32_t weight;
};
using Tetrahedron = std::array<WeightedNode, 4>;

// The path takes the axes by falling fraction. Between equal ones the corner has no weight, so their order is free.
constexpr Tetrahedron LocateTetrahedron(const std::array<AxisPosition, 3>& position, uint32_t nodes_per_axis,
                                        uint32_t weight_total) {
    struct Edge {
        uint32_t fraction, stride;
    };
    Edge first{position[0].fraction, nodes_per_axis * nodes_per_axis};
    Edge second{position[1].fraction, nodes_per_axis};
    Edge third{position[2].fraction, 1};
    const uint32_t base = position[0].node * first.stride + position[1].node * second.stride + position[2].node;

    if (first.fraction < second.fraction) std::swap(first, second);
    if (second.fraction < third.fraction) std::swap(second, third);
    if (first.fraction < second.fraction) std::swap(first, second);

    return {{{base, weight_total - first.fraction},
             {base + first.stride, first.fraction - second.fraction},
             {base + first.stride + second.stride, second.fraction - third.fraction},
             {base + first.stride + second.stride + third.stride, third.fraction}}};
}

// 8-bit ink values are interpolated as amounts and rounded once, at the end.
struct ByteArithmetic {
    using Value = uint8_t;
    static constexpr int FRACTION_BITS = RESOURCE_FRACTION_BITS;
    static constexpr uint32_t WEIGHT_TOTAL = 1 << FRACTION_BITS;

    const GammaTables& gamma;

    static uint32_t CoordinateOf(const CoordinateTable& table, uint32_t level) { return table[level]; }
    static uint32_t Weigh(uint32_t amount, uint32_t weight) { return amount * weight; }

    uint32_t AmountOf(uint32_t value) const { return gamma.forward[value]; }
    Value ValueOf(uint32_t amount) const { return LookupCurve8(gamma.inverse, amount); }
    Value ValueOfSum(uint32_t sum) const { return ValueOf(sum >> FRACTION_BITS); }
    Value ValueOfLayers(uint32_t lower_sum, uint32_t upper_sum, uint32_t fraction) const {
        return ValueOf((lower_sum * (WEIGHT_TOTAL - fraction) + upper_sum * fraction) >> 2 * FRACTION_BITS);
    }
};

// 16-bit values are amounts already. Each term is cut back to 16 bits before it is added.
struct WordArithmetic {
    using Value = uint16_t;
    static constexpr int FRACTION_BITS = WIDE_FRACTION_BITS;
    static constexpr uint32_t WEIGHT_TOTAL = 1 << FRACTION_BITS;

    static uint32_t CoordinateOf(const CoordinateTable& table, uint32_t level) {
        return CoordinateOfWideLevel(table, level);
    }
    static uint32_t Weigh(uint32_t amount, uint32_t weight) { return amount * weight >> FRACTION_BITS; }

    static uint32_t AmountOf(uint32_t value) { return value; }
    static Value ValueOf(uint32_t amount) { return static_cast<Value>(amount); }
    static Value ValueOfSum(uint32_t sum) { return ValueOf(sum); }
    static Value ValueOfLayers(uint32_t lower_sum, uint32_t upper_sum, uint32_t fraction) {
        return ValueOf((lower_sum * (WEIGHT_TOTAL - fraction) + upper_sum * fraction) >> FRACTION_BITS);
    }
};

}  // namespace kova::halftone
