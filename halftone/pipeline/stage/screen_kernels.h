// Halftoning with a threshold matrix alone.
#pragma once

#include "halftone/pipeline/stage/halftone_row.h"

namespace kova::halftone {

// Writes the bytes that hold the run. Pixels before it keep their codes; those after it in its last byte become 0.
using ScreenKernel = void (*)(const HalftoneRow& row);

// Both forms write the same bytes. Without a vector unit they are the same code.
enum class KernelForm { Plain, Vector };

// The kernel for samples of 1 or 2 bytes and dots of 1 or 2 bits, or null. An aligned group of four zero samples gets
// no dots whatever level 0 of the table holds, except from the 8-bit kernels that `full_range` selects.
ScreenKernel SelectScreenKernel(int sample_bytes, int bits, bool full_range, KernelForm form = KernelForm::Vector);

}  // namespace kova::halftone
