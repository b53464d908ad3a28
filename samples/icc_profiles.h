// Ready-made ICC profiles of imaginary devices. Each comes as a builder, so that tags can still be changed.
#pragma once

#include <string_view>

#include "samples/icc_profile_builder.h"

namespace kova::samples {

// Matrix/TRC, version 4, with the primaries and the curve of sRGB.
IccProfileBuilder StandardRgbProfile();

// Matrix/TRC, version 2, with a wider gamut and a gamma of 2.25.
IccProfileBuilder WideRgbProfile();

// Version 4, with a gamma of 2, to "XYZ " or "Lab ".
IccProfileBuilder GrayProfile(std::string_view connection_space = "XYZ ");

struct PrinterModel {
    int major_version = 2;  // 2 stores "mft2" tables, 4 "mAB " and "mBA "
    std::string_view connection_space = "Lab ";
    double black_lightness = 15;  // L* of the darkest print
    double dot_gain = 2.2;        // the exponent of the tone response
    double black_start = 0.3;     // the darkness at which the separation begins to use black
    int input_points = 17;
    int output_points = 33;
};

// A CMYK printer on slightly yellow paper, with one pair of tables for all intents.
IccProfileBuilder PrinterProfile(const PrinterModel& model = {});

// A gentle CMYK-to-CMYK correction with some cross-talk between the inks.
UnitColour SmoothInkCorrection(const UnitColour& inks);

}  // namespace kova::samples
