#pragma once

#include <cstdint>
#include <span>

#include "cmm/colourset/colour_set_document.h"
#include "cmm/converter/converter_error.h"

namespace kova::cmm {

// Gives each node of a CMYK colour LUT the inks that the LUT had at the place to which the calibration moves that
// node. The calibration is an ICC profile, packed or not. A failure leaves the document as it was.
ConverterError ApplyCalibration(std::span<const uint8_t> calibration, ColourSetDocument& document);

}  // namespace kova::cmm
