/*
 * Instantiates the CMYK kernels with decaying threshold correction for 4 to 12 inks.
 */
#include "halftone/kernels/kernel_tables.h"

namespace kova::halftone {

constexpr KernelOptions CMYK_THRESHOLD{.channels = CMYK_CHANNELS, .threshold = ThresholdPolicy::Decaying};

constinit const KernelSet CMYK_THRESHOLD_KERNELS =
    MakeKernelSet<CMYK_THRESHOLD, Refused<>, 4, 5, 6, 7, 8, 9, 10, 11, 12>();

}  // namespace kova::halftone
