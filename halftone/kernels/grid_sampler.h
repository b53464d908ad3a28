#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "halftone/kernels/block_strip.h"
#include "halftone/kernels/extra_ink.h"
#include "halftone/kernels/lanes.h"
#include "halftone/kernels/separation_kernel.h"
#include "halftone/pipeline/colour/lut/colour_lut.h"

namespace kova::halftone {

// Looks colours up in the dense grids of the two plane groups. In place of interpolating it averages a few nodes,
// met at equal distances along the grid's diagonal from a random offset: on average that is the interpolated value.
template <int CHANNELS, int INKS, bool EXTRA_INK>
class GridSampler {
public:
    using Inks = InkLanes<INKS>;

    explicit GridSampler(const SeparationArgs& args)
        : m_Luts(args.luts),
          m_Grids{args.luts[0]->nodes.data(), args.luts[1]->nodes.data()},
          m_Coordinates(args.luts[0]->coordinates.data()),
          m_ExtraInk(args.extra_ink) {}

    const GammaTables& Gamma(int group) const { return m_Luts[group]->gamma; }

    // The mean of 2^LOG2_NODES nodes. `offset` is below the distance between two of them.
    template <int LOG2_NODES>
    Inks Sample(Colour colour, int group, uint32_t offset, uint32_t rounding) const {
        std::array<uint32_t, CHANNELS> coordinates;
        for (int axis = 0; axis < CHANNELS; ++axis) coordinates[axis] = m_Coordinates[colour[axis]] + offset;

        Inks sum;
        for (uint32_t distance = 0; distance < NODE_DISTANCE; distance += NODE_DISTANCE >> LOG2_NODES) {
            size_t node = 0;
            for (const uint32_t coordinate : coordinates) {
                node = node << AXIS_BITS | (coordinate + distance) >> DENSE_FRACTION_BITS;
            }
            sum = sum + ReadNode(m_Grids[group] + node * Inks::WORDS, colour, group);
        }
        return sum.Divided(rounding, LOG2_NODES);
    }

    template <int LOG2_NODES>
    Inks Dithered(Colour colour, int group, StepDither dither) const {
        return Sample<LOG2_NODES>(colour, group, dither.offset >> LOG2_NODES, dither.NodeRounding(LOG2_NODES));
    }

private:
    static constexpr int AXIS_BITS =
        std::countr_zero<unsigned>(CHANNELS == RGB_CHANNELS ? RGB_GRID_NODES : CMYK_GRID_NODES);
    static constexpr uint32_t NODE_DISTANCE = 1 << DENSE_FRACTION_BITS;

    Inks ReadNode(const uint32_t* node, Colour colour, int group) const {
        if constexpr (EXTRA_INK) {
            if (m_ExtraInk->flags != 0) {
                const int brightness = std::max({colour[0], colour[1], colour[2]});
                std::array<uint32_t, Inks::WORDS> treated;
                TreatExtraInkNode(*m_ExtraInk, Gamma(group), brightness, INKS, node, treated.data());
                return Inks::FromNode(treated.data());
            }
        }
        return Inks::FromNode(node);
    }

    std::array<const GridLut*, 2> m_Luts;
    std::array<const uint32_t*, 2> m_Grids;
    const uint32_t* m_Coordinates;  // the same for both groups
    const ExtraInk* m_ExtraInk;
};

}  // namespace kova::halftone
