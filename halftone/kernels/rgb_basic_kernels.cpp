/*
 * Builds the RGB kernels that have neither threshold correction nor extra ink. Each role has a
 * named template, and Tables expands one list of ink counts into the rows of both tables, so that
 * they cover the same counts.
 */
#include "halftone/kernels/kernel_tables.h"

namespace kova::halftone {
namespace {

constexpr KernelOptions RGB_BASIC{.channels = RGB_CHANNELS};

template <int INKS>
constexpr SeparationKernel RgbKernelSingleLine = Separate<RGB_BASIC, KernelRole::OneRow, INKS>;
template <int INKS>
constexpr SeparationKernel RgbKernelTwoLine = Separate<RGB_BASIC, KernelRole::TwoRow, INKS>;
template <int INKS>
constexpr SeparationKernel RgbKernelHalfScale = Separate<RGB_BASIC, KernelRole::Half, INKS>;
template <int INKS>
constexpr SeparationKernel RgbKernelDirectInk = Separate<RGB_BASIC, KernelRole::Direct, INKS>;

template <int... INKS>
struct Tables {
    static constexpr std::array PLAIN{
        KernelTableRow{INKS, RgbKernelSingleLine<INKS>, RgbKernelTwoLine<INKS>, RgbKernelHalfScale<INKS>}...};
    static constexpr std::array DIRECT_INK{DirectInkRow(INKS, RgbKernelDirectInk<INKS>)...};
};
using RgbBasicTables = Tables<1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16>;

}  // namespace

// The set holds spans, so the arrays behind them must be static members that live as long as the
// program.
constinit const KernelSet RGB_BASIC_KERNELS{RgbBasicTables::PLAIN, RgbBasicTables::DIRECT_INK};

}  // namespace kova::halftone
