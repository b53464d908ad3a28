// The host's colour adjustments, worked into an RGB table: every node takes the inks of the colour that it is
// adjusted to. Black and white stay as they are.
#pragma once

#include <optional>

#include "halftone/common/engine_build.h"
#include "halftone/common/nqm_records.h"
#include "halftone/pipeline/colour/lut/level_table.h"

namespace kova::halftone {

// False, with a detail code, for a value out of range or a colour adjustment of a monochrome job.
bool CheckColorAdjust(const NqmColorAdj& adjust, bool monochrome, EngineBuild build);

// False when the check fails or a colour falls into a cell without extent.
bool AdjustColourLut(LevelTable& grid, std::optional<LevelTable>& gray_axis, const NqmColorAdj& adjust, bool monochrome,
                     EngineBuild build);

}  // namespace kova::halftone
