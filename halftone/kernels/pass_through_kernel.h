#pragma once

#include "halftone/kernels/separation_kernel.h"

namespace kova::halftone {

// Copies lines that already hold one channel for each plane of the buffer, and their attributes. Disabled rows are
// skipped, and masked planes are written as 0. Not for the half scale.
void PassInksThrough(const LinePair& lines, InkPlaneBuffer& ink_buffer);

}  // namespace kova::halftone
