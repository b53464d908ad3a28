// The first half of building an RGB or CMYK table, in either engine build: the colour set's grid is read, checked
// against the job's inks, and adjusted as the host asks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "halftone/common/engine_build.h"
#include "halftone/common/ink_set_list.h"
#include "halftone/common/nqm_records.h"
#include "halftone/pipeline/colour/clear_option.h"
#include "halftone/pipeline/colour/conversion_model.h"
#include "halftone/pipeline/colour/lut/duty_factor.h"
#include "halftone/pipeline/colour/lut/level_table.h"
#include "halftone/pipeline/colour/tone/double_gamma.h"
#include "halftone/resources/colour_set.h"

namespace kova::halftone {

struct GridRequest {
    EngineBuild build;
    LutKind kind;
    LutDepth depth = LutDepth::Bytes;
    const NqmHalftone& halftone;
    const InkSetList& ink_set;
    NqmColorAdj color_adj;
    std::span<const int32_t> duty;
    ClearOption clear_option;
    // Turns the ink values of an 8-bit colour set into the amounts of a 16-bit table; else null.
    const ForwardGammaTable* widening = nullptr;
};

struct ResourceGrid {
    LevelTable grid;
    std::optional<LevelTable> gray_axis;  // RGB only
    // The plane that paper white leaves at 0, or -1.
    int spared_plane = -1;
    // A CMYK grid takes its duty factor on the input side, when it is resampled.
    int32_t input_duty_factor = DUTY_FACTOR_ONE;
};

// Each is none when the colour set does not fit the job; most reasons leave a detail code.
std::optional<ResourceGrid> PrepareResourceGrid(const ColourSet& colour_set, const GridRequest& request);
std::optional<GammaTables> BuildGammaTables(const ColourSet& colour_set, const NqmHalftone& halftone,
                                            EngineBuild build);

}  // namespace kova::halftone
