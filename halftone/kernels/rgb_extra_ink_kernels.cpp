/*
 * Builds the one table of RGB kernels that treat the extra ink.
 */
#include "halftone/kernels/kernel_tables.h"

namespace kova::halftone {
namespace {

constexpr KernelOptions RGB_EXTRA_INK{.channels = RGB_CHANNELS, .extra_ink = true};

template <int INKS>
constexpr SeparationKernel RgbKernelExtraInkSingleLine = Separate<RGB_EXTRA_INK, KernelRole::OneRow, INKS>;
template <int INKS>
constexpr SeparationKernel RgbKernelExtraInkTwoLine = Separate<RGB_EXTRA_INK, KernelRole::TwoRow, INKS>;

// The half-scale slot keeps its default, NoSeparation. That is not null, so FindKernelEntry
// accepts a half-scale request here and returns a kernel that writes nothing.
template <int... INKS>
constexpr std::array<KernelTableRow, sizeof...(INKS)> TABLE{
    KernelTableRow{INKS, RgbKernelExtraInkSingleLine<INKS>, RgbKernelExtraInkTwoLine<INKS>}...};

}  // namespace

constinit const KernelTable RGB_EXTRA_INK_KERNELS = TABLE<1, 4, 5, 6, 7, 8, 9, 10, 11, 12>;

}  // namespace kova::halftone
