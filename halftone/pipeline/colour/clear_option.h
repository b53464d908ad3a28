// The clear option of a plane group decides where the clear ink (INK_CLEAR) prints. The colour grid, the direct-ink
// table and ink input each follow a rule of their own.
#pragma once

#include <cstdint>

#include "halftone/resources/colour_set.h"

namespace kova::halftone {

// Any other value counts as All.
enum class ClearOption : int32_t {
    All = 0,
    WithoutInGrid = 1,  // no clear ink from the colour grid
    Without = 2,        // no clear ink at all
    AllButPaper = 3,    // every ink, but paper white takes no clear ink
    Only = 4,           // nothing but the clear ink
    OnlyButPaper = 5,   // the same, and none on paper white
};

// `clear_plane` is -1 for an ink set without a clear ink.
constexpr ChannelMask GridChannelMask(ClearOption option, int clear_plane) {
    switch (option) {
        case ClearOption::WithoutInGrid:
        case ClearOption::Without: return {ChannelMask::Type::Without, clear_plane};
        case ClearOption::Only:
        case ClearOption::OnlyButPaper: return {ChannelMask::Type::Only, clear_plane};
        default: return {};
    }
}

constexpr ChannelMask DirectInkChannelMask(ClearOption option, int clear_plane) {
    if (clear_plane < 0 || option == ClearOption::WithoutInGrid) return {};
    return GridChannelMask(option, clear_plane);
}

constexpr bool SparesPaper(ClearOption option) {
    return option == ClearOption::AllButPaper || option == ClearOption::OnlyButPaper;
}

// These options cannot be applied to ink input.
constexpr bool NeedsColourGrid(ClearOption option) {
    return option == ClearOption::WithoutInGrid || SparesPaper(option);
}

constexpr ChannelMask InkInputChannelMask(ClearOption option, int clear_plane) {
    return NeedsColourGrid(option) ? ChannelMask{} : GridChannelMask(option, clear_plane);
}

}  // namespace kova::halftone
