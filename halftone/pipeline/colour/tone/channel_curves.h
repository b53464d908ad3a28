// The tone curves that the host's colour adjustments lay over the three input channels of an RGB table.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "halftone/common/engine_build.h"
#include "halftone/common/nqm_records.h"
#include "halftone/pipeline/colour/lut/level_table.h"

namespace kova::halftone {

// NqmColorAdj::gamma when the input has the gamma that the table was made for.
inline constexpr int32_t GAMMA_OF_TABLE = -1;

using RgbLevels = std::array<uint32_t, 3>;

class ChannelCurves {
public:
    // `table_gamma` is the input gamma that the table was made for. The adjustments have passed CheckColorAdjust.
    ChannelCurves(const NqmColorAdj& adjust, int32_t table_gamma, LutDepth depth, EngineBuild build);

    // Levels are on the scale of the depth.
    uint32_t Map(int channel, uint32_t level) const;

    // The colour that the table is to print in place of `colour`: saturated, then mapped channel by channel.
    RgbLevels Adjust(RgbLevels colour) const;

private:
    LutDepth m_Depth;
    int32_t m_Saturation;
    // One entry for each 8-bit level; for 16-bit levels, sixteen.
    std::array<std::vector<int32_t>, 3> m_Curves;
};

}  // namespace kova::halftone
