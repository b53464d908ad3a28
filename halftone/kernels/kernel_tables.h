// Makes the kernel tables of an option set from a list of ink counts. Each set has a source file of its own, since
// its thirty or forty kernels take a while to compile.
#pragma once

#include <array>

#include "halftone/kernels/separation_kernel.h"
#include "halftone/kernels/separator.h"

namespace kova::halftone {

// One kernel serves identical and different lines, and none the half scale.
constexpr KernelTableRow DirectInkRow(int ink_count, SeparationKernel kernel) {
    return {ink_count, kernel, kernel};
}

// Job start refuses the half scale together with blank clearing.
template <KernelOptions OPTIONS, int INKS>
constexpr SeparationKernel HalfScaleKernel() {
    if constexpr (OPTIONS.clears_blank) {
        return NoSeparation;
    } else {
        return Separate<OPTIONS, KernelRole::Half, INKS>;
    }
}

template <KernelOptions OPTIONS, int... INKS>
inline constexpr std::array<KernelTableRow, sizeof...(INKS)> PLAIN_KERNELS{
    KernelTableRow{INKS, Separate<OPTIONS, KernelRole::OneRow, INKS>, Separate<OPTIONS, KernelRole::TwoRow, INKS>,
                   HalfScaleKernel<OPTIONS, INKS>()}...};

template <KernelOptions OPTIONS, int... INKS>
inline constexpr std::array<KernelTableRow, sizeof...(INKS)> DIRECT_INK_KERNELS{
    DirectInkRow(INKS, Separate<OPTIONS, KernelRole::Direct, INKS>)...};

template <KernelOptions OPTIONS, int... INKS>
constexpr KernelSet MakeKernelSet() {
    return {PLAIN_KERNELS<OPTIONS, INKS...>, DIRECT_INK_KERNELS<OPTIONS, INKS...>};
}

}  // namespace kova::halftone
