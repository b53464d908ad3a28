#include "halftone/kernels/kernel_tables.h"

namespace kova::halftone {

constexpr KernelOptions RGB_BASIC{.channels = 3};

constinit const KernelSet RGB_BASIC_KERNELS = MakeKernelSet<RGB_BASIC, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16>();

}  // namespace kova::halftone
