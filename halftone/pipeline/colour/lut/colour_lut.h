// The colour tables that the separation kernels read, built at job start for each plane group from its colour set.
// They live in the engine's pool, point into no resource, and hold their inks in the LUT order of the ink set.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/nqm_records.h"
#include "halftone/pipeline/colour/conversion_model.h"
#include "halftone/pipeline/colour/lut/grid_positions.h"
#include "halftone/pipeline/colour/tone/double_gamma.h"

namespace kova::halftone {

class MemoryPool;
struct ColourSet;

// An RGB or CMYK table: the colour set's grid, adjusted and resampled so densely that a kernel need not interpolate.
struct GridLut {
    int ink_count = 0;
    // 64^3 or 32^4 nodes as in node_format.h, the first input channel varying slowest.
    std::span<const uint32_t> nodes;
    CoordinateTable coordinates{};
    GammaTables gamma{};

    // The adjusted grid before resampling, and the gray axis if the colour set has one. Both hold one byte per ink,
    // in rows filled up to whole words.
    std::span<const uint8_t> resource_grid;
    CoordinateTable resource_coordinates{};
    std::span<const uint8_t> gray_axis;

    // By plane: the ink value up to which the threshold kernels undo the dither. Compared unsigned.
    std::array<int32_t, MAX_INKS> threshold{};
    std::span<const uint8_t> ink_data;
};

// For each of the 256 gray levels, a row of one value per ink: an ink value with 8 fraction bits.
struct GrayLut {
    std::span<const uint32_t> table;
    int ink_count = 0;
};

struct ColourLut {
    LutKind kind = LutKind::None;
    GridLut* grid = nullptr;  // for Rgb and Cmyk
    GrayLut* gray = nullptr;  // for Gray

    // Each is null for a table of another kind.
    const GridLut* GetRgbGridLut() const { return kind == LutKind::Rgb ? grid : nullptr; }
    const GridLut* GetCmykGridLut() const { return kind == LutKind::Cmyk ? grid : nullptr; }
    const GrayLut* GetGrayLut() const { return gray; }
    const ForwardGammaTable* GetLutForwardGamma() const { return grid ? &grid->gamma.forward : nullptr; }
    const InverseGammaTable* GetLutInverseGamma() const { return grid ? &grid->gamma.inverse : nullptr; }
    const CoordinateTable* GetLutGridCoordTable() const { return grid ? &grid->resource_coordinates : nullptr; }

    // False for a gray table and for a plane that cannot exist.
    bool SetLutInkThreshold(int32_t level, int plane);
};

// Null when the colour set does not fit the job; most reasons leave a detail code. The table has
// GetConversionGridSize(kind) nodes per axis. `clear_option` is the group's own (clear_option.h).
ColourLut* CreateColourLut(const ColourSet& colour_set, LutKind kind, const NqmHalftone& halftone,
                           const NqmOption& option, int32_t clear_option, const InkSetList& ink_set, MemoryPool& pool);

// An RGB table that holds nothing but the double-gamma tables. Null for the two models of the gray intent.
ColourLut* CreateGammaOnlyLut(const ColourSet& colour_set, ConversionModel model, const NqmHalftone& halftone,
                              MemoryPool& pool);

// Keeps a copy of `data`, scaled by the option's duty factor, with a grid table. It must hold `levels` rows of one
// byte per slot: as many slots as inks for one or four inks, else eight.
bool AttachLutInkData(ColourLut& lut, std::span<const uint8_t> data, int levels, const NqmOption& option,
                      const InkSetList& ink_set, MemoryPool& pool);

// Gives a table back before the pool goes. 0, or an engine result code.
int32_t FreeColourLut(ColourLut* lut, MemoryPool& pool);

}  // namespace kova::halftone
