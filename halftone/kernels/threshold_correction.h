#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "halftone/kernels/block_strip.h"
#include "halftone/kernels/lanes.h"
#include "halftone/kernels/separation_kernel.h"
#include "halftone/pipeline/colour/lut/colour_lut.h"

namespace kova::halftone {

enum class ThresholdPolicy {
    None,
    // The offset of the undithered look-up shrinks with every use in a call, down to 0. A run of one colour shares one
    // look-up, and so one offset: the cache decides values, it is not there for speed.
    Decaying,
    // Always the first of those offsets.
    Fixed,
};

// Dither shows as grain where an ink prints only a few dots. So wherever planes 0 and 2 come out above 0 and at most at
// their threshold, they take the value of a look-up without dither or smoothing.
template <ThresholdPolicy POLICY, int LOG2_NODES>
class ThresholdCorrection {
public:
    explicit ThresholdCorrection(const SeparationArgs& args) {
        for (size_t group = 0; group < args.luts.size(); ++group) {
            for (size_t i = 0; i < PLANES.size(); ++i) {
                // Unsigned, so that a level of -1 covers every value.
                const auto level = static_cast<uint32_t>(args.luts[group]->threshold[PLANES[i]]);
                m_Levels[group] |= Lanes{std::min(level, 0xFFu)} << LANE_BITS * PLANES[i];
            }
        }
    }

    // Corrects the first four inks of a similar block.
    template <typename Sampler>
    Lanes Correct(Lanes inks, const Sampler& sampler, const BlockStrip& strip, int step) {
        const int group = strip.GroupAt(step);
        const Lanes carries = LightInks(inks, group);
        const bool cache_valid = std::exchange(m_CacheValid, carries != 0);
        if (carries == 0) return inks;

        if (POLICY == ThresholdPolicy::Fixed || !cache_valid || !strip.IsRepeated(step)) {
            m_Undithered = sampler.template Sample<LOG2_NODES>(strip.MeanAt(step), group, m_Offset, 0).words[0];
            if constexpr (POLICY == ThresholdPolicy::Decaying) m_Offset >>= LOG2_NODES;
        }
        const Lanes light = carries - (carries >> 8);
        return (inks & ~light) | (m_Undithered & light);
    }

private:
    static constexpr std::array PLANES{0, 2};
    // For the two nodes of RGB and the four of CMYK.
    static constexpr uint32_t FIRST_OFFSET = LOG2_NODES == 1 ? 96 : 16;

    // Bit 8 of each lane with 0 < ink <= level: either comparison carries into it.
    Lanes LightInks(Lanes inks, int group) const {
        const Lanes not_zero = inks + InEveryLane(0xFF);
        const Lanes not_above = m_Levels[group] + InEveryLane(0x100) - inks;
        return not_zero & not_above & InEveryLane(0x100);
    }

    std::array<Lanes, 2> m_Levels{};  // by plane group; 0 for the planes that are never corrected
    uint32_t m_Offset = FIRST_OFFSET;
    Lanes m_Undithered = 0;
    bool m_CacheValid = false;
};

}  // namespace kova::halftone
