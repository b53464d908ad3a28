// One threshold matrix. Points into the bytes it was parsed from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "halftone/common/engine_build.h"

namespace kova::halftone {

// The k-th smallest threshold of a cell, and the rank among the cell's thresholds of the one at its position k.
struct SortedThreshold {
    int32_t threshold;
    int32_t rank;
};

struct ScreenElement {
    enum class Form { Plain12, Plain16, Tiled };

    Form form = Form::Plain16;
    // Both are positive, and their product fits.
    int32_t width = 0;
    int32_t height = 0;
    // How far each tile lies from its neighbour. Neither is negative, and at most one is positive.
    int32_t shift_x = 0;
    int32_t shift_y = 0;
    // 4 x 2, 2 x 4 or 4 x 4 for the tiled form; -1 for the plain ones.
    int32_t cell_width = -1;
    int32_t cell_height = -1;
    std::span<const uint8_t> data;

    bool IsTiled() const { return form == Form::Tiled; }
    int32_t ScreenSetCellColumns() const { return IsTiled() ? width / cell_width : -1; }
    int32_t ScreenSetCellRows() const { return IsTiled() ? height / cell_height : -1; }
    int32_t ScreenSetCellCount() const { return IsTiled() ? ScreenSetCellColumns() * ScreenSetCellRows() : -1; }

    // Twelve bits, or sixteen as they are stored; -1 outside the matrix, though a tiled one repeats to the right.
    int32_t ScreenSetThreshold(int32_t x, int32_t y) const;

    // Sees the matrix as cells of the given size, which fits in it, in row order. A tiled one takes only its own size.
    std::optional<SortedThreshold> ScreenSetSortedThreshold(int32_t cell, int32_t k, int32_t columns,
                                                            int32_t rows) const;
};

std::optional<ScreenElement> ParseScreenElement(std::span<const uint8_t> bytes, EngineBuild build);

}  // namespace kova::halftone
