#pragma once

#include <array>
#include <cstdint>

#include "halftone/common/nqm_records.h"
#include "halftone/pipeline/colour/conversion_model.h"

namespace kova::halftone {

// For each gray level, the tone that is printed in its place: 0 is black and 1 white.
using GrayToneCurve = std::array<double, GRAY_TABLE_ROWS>;

GrayToneCurve NeutralGrayToneCurve();

// The adjustments are within their ranges. `table_gamma` is the input gamma that the gray table was made for.
GrayToneCurve BuildGrayToneCurve(const NqmAbwpAdj& adjust, int32_t table_gamma);

}  // namespace kova::halftone
