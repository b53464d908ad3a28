// Interpolation of a grid or a curve at one point, in integers with 16-bit coordinates and 15-bit weights.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cmm/transform/grid/colour_grid.h"

namespace kova::cmm {

// Borrows the grid. Both methods replace the inputs by the outputs, allocate nothing, and take a negative input as 0.
class GridInterpolator {
public:
    explicit GridInterpolator(const ColourGrid& grid);

    void InterpolateMultilinear(ColourValues& values, BitDepths bits);
    // For a grid of three inputs.
    void InterpolateTetrahedral(ColourValues& values, BitDepths bits) const;

private:
    struct Cell {
        const int32_t* first_node;
        ColourValues fractions;
    };

    Cell Locate(const ColourValues& coordinates) const;
    int32_t Widen(int32_t entry) const { return entry * m_EntryScale; }

    const ColourGrid& m_Grid;
    int32_t m_EntryScale;
    std::vector<int32_t> m_Strides;
    std::vector<int32_t> m_CornerOffsets;
    std::vector<int32_t> m_CornerValues;
};

// The table has at least two 16-bit entries.
int32_t EvaluateCurveGrid(std::span<const int32_t> table, int32_t value, BitDepths bits);

}  // namespace kova::cmm
