/*
 * Builds the CMYK kernel set without further options, for 4 to 12 and 16.
 */
#include "halftone/kernels/kernel_tables.h"

namespace kova::halftone {

constexpr KernelOptions CMYK_BASIC{.channels = CMYK_CHANNELS};

constinit const KernelSet CMYK_BASIC_KERNELS = MakeKernelSet<CMYK_BASIC, Refused<>, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16>();

}  // namespace kova::halftone
