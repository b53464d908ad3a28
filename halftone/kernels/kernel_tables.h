// Makes the kernel tables of an option set from a list of ink counts. Each set has a source file of its own, since
// its thirty or forty kernels take a while to compile.
#pragma once

#include <array>
#include <utility>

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

template <KernelOptions OPTIONS, int INKS>
constexpr KernelTableRow PlainRow() {
    return {INKS, Separate<OPTIONS, KernelRole::OneRow, INKS>, Separate<OPTIONS, KernelRole::TwoRow, INKS>,
            HalfScaleKernel<OPTIONS, INKS>()};
}

// A set may name ink counts that it has no kernels for; FindKernelEntry refuses them.
template <int... INKS>
using Refused = std::integer_sequence<int, INKS...>;

constexpr KernelTableRow RefusedRow(int ink_count) {
    return {ink_count, nullptr, nullptr, nullptr};
}

// The rows of the ink counts REFUSED, without kernels, come before those of INKS.
template <KernelOptions OPTIONS, typename REFUSED, int... INKS>
struct KernelRows;

template <KernelOptions OPTIONS, int... REFUSED, int... INKS>
struct KernelRows<OPTIONS, std::integer_sequence<int, REFUSED...>, INKS...> {
    static constexpr std::array PLAIN{RefusedRow(REFUSED)..., PlainRow<OPTIONS, INKS>()...};
    static constexpr std::array DIRECT_INK{RefusedRow(REFUSED)...,
                                           DirectInkRow(INKS, Separate<OPTIONS, KernelRole::Direct, INKS>)...};
};

template <KernelOptions OPTIONS, typename REFUSED, int... INKS>
constexpr KernelSet MakeKernelSet() {
    using Rows = KernelRows<OPTIONS, REFUSED, INKS...>;
    return {Rows::PLAIN, Rows::DIRECT_INK};
}

}  // namespace kova::halftone
