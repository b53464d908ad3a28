#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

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

    // Corrects the first four inks of `colour`. `repeated`: the step before had this colour and group.
    template <typename Sampler>
    Lanes Correct(Lanes inks, const Sampler& sampler, Lanes colour, int group, bool repeated) {
        const Lanes light = LightInks(inks, group);
        const bool cached = POLICY == ThresholdPolicy::Decaying && m_CacheValid && repeated;
        m_CacheValid = light != 0;
        if (light == 0) return inks;

        if (!cached) {
            m_Undithered = sampler.template Sample<LOG2_NODES>(colour, group, m_Offset, 0).words[0];
            if constexpr (POLICY == ThresholdPolicy::Decaying) m_Offset >>= LOG2_NODES;
        }
        return (inks & ~light) | (m_Undithered & light);
    }

private:
    static constexpr std::array PLANES{0, 2};
    static constexpr uint32_t FIRST_OFFSET = LOG2_NODES == 1 ? 96 : 16;

    // 0xFF in each lane with 0 < ink <= level. Either comparison carries into bit 8.
    Lanes LightInks(Lanes inks, int group) const {
        const Lanes not_zero = inks + InEveryLane(0xFF);
        const Lanes not_above = m_Levels[group] + InEveryLane(0x100) - inks;
        const Lanes both = not_zero & not_above & InEveryLane(0x100);
        return both - (both >> 8);
    }

    std::array<Lanes, 2> m_Levels{};  // by plane group; 0 for the planes that are never corrected
    uint32_t m_Offset = FIRST_OFFSET;
    Lanes m_Undithered = 0;
    bool m_CacheValid = false;
};

}  // namespace kova::halftone
