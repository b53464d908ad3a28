// Inverts a proof grid at a fixed amount of black.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cmm/transform/black/link_grid.h"

namespace kova::cmm {

using LabValue = std::array<int32_t, 3>;
using Cmy = std::array<int32_t, 3>;

// Proportional to the volumes that a point cuts a tetrahedron into.
struct BarycentricWeights {
    std::array<int64_t, 4> weights{};
    int64_t total = 0;  // above 0
    bool inside = false;
};

// A tetrahedron with two equal vertices holds no point.
BarycentricWeights TetrahedronWeights(const LabValue& point, const std::array<LabValue, 4>& vertices);

// Borrows a proof grid of PROOF_POINTS points that holds Lab.
class CmySearch {
public:
    struct Result {
        Cmy inks{};
        bool exact = false;  // whether the target lies within the grid; else the inks come as close as was found
    };

    // The search starts from the nodes whose total ink is below `ink_limit`.
    CmySearch(const ColourGrid& proof, int32_t ink_limit);

    LabValue LabOf(const Cmyk& inks) const { return InterpolateGrid4to3Fixed(m_Proof, inks); }

    Result SearchCmyForLab(int32_t black, const LabValue& target) const;

private:
    class Attempt;

    CornerOffsetTable m_Proof;
    int32_t m_InkLimit;
    // The proof grid with black as its slowest axis, so that one search stays within two slices.
    std::vector<LabValue> m_Slices;
};

}  // namespace kova::cmm
