#include "halftone/kernels/kernel_tables.h"

namespace kova::halftone {

constexpr KernelOptions RGB_EXTRA_INK{.channels = 3, .extra_ink = true};

constinit const KernelTable RGB_EXTRA_INK_KERNELS = PLAIN_KERNELS<RGB_EXTRA_INK, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12>;

}  // namespace kova::halftone
