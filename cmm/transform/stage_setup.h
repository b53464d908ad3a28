// Translates a transform into the description and the flags of a converter stage.
#pragma once

#include "cmm/stages/stage_description.h"
#include "cmm/transform/cmm_transform.h"

namespace kova::cmm {

// From the converter flags and the transform's options.
uint32_t StageFlags(const CmmTransform& transform, uint32_t converter_flags);

// For any quality but Unsampled. The description borrows its grid from the transform or, for a gray source, from
// `gray_grid`, which this fills.
StageDescription SetupStage(const CmmTransform& transform, int32_t source_bits, uint32_t stage_flags,
                            CmmGrid& gray_grid);

}  // namespace kova::cmm
