#pragma once

#include <cstdint>
#include <vector>

#include "halftone/frontend/adapter/nqm_engine.h"

namespace kova::halftone {

// ConvertColor for gray printing, where the engine gives 16-bit ink values: the band's `inks` output lines per row
// get them rounded to bytes. `scratch` grows to hold the wide lines and is best kept from call to call.
int32_t ConvertGrayToBytes(NqmEngine& engine, const EngineBand& band, int32_t inks, std::vector<uint8_t>& scratch);

}  // namespace kova::halftone
