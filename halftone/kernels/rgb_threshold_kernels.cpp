#include "halftone/kernels/kernel_tables.h"

namespace kova::halftone {

constexpr KernelOptions RGB_THRESHOLD{.channels = RGB_CHANNELS, .threshold = ThresholdPolicy::Decaying};

// A row for one ink, without kernels, says that the option leaves one-ink jobs out.
constinit const KernelSet RGB_THRESHOLD_KERNELS =
    MakeKernelSet<RGB_THRESHOLD, Refused<1>, 4, 5, 6, 7, 8, 9, 10, 11, 12>();

}  // namespace kova::halftone
