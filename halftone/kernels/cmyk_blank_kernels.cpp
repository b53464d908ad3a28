/*
 * Builds the CMYK kernel set that has clears_blank on, for 4 to 12 only.
 */
#include "halftone/kernels/kernel_tables.h"

namespace kova::halftone {

constexpr KernelOptions CMYK_BLANK{.channels = CMYK_CHANNELS, .clears_blank = true};

constinit const KernelSet CMYK_BLANK_KERNELS = MakeKernelSet<CMYK_BLANK, Refused<>, 4, 5, 6, 7, 8, 9, 10, 11, 12>();

}  // namespace kova::halftone
