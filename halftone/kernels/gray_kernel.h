#pragma once

#include "halftone/kernels/separation_kernel.h"

namespace kova::halftone {

// Writes the luminance of RGB lines to plane 0, without dither or attributes. The halftone stage turns it into inks
// through the GrayLut. Not for the half scale.
void SeparateGray(const LinePair& lines, InkPlaneBuffer& ink_buffer);

}  // namespace kova::halftone
