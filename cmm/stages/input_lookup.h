// The tables that take a grid kernel from a sample to its place in the grid without a division.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cmm/stages/stage_description.h"

namespace kova::cmm {

struct CellPosition {
    uint16_t cell = 0;
    uint16_t fraction = 0;  // up to the highest source level, which is the cell's far node

    bool operator==(const CellPosition&) const = default;
};

// One table for each input, in the form that the grid's method needs. A one-input grid with a node for every source
// level needs neither.
struct InputLookup {
    // Indexed by the sample's high byte: its position in 255ths of a cell.
    std::vector<std::vector<uint32_t>> nearest;
    // Indexed by the sample.
    std::vector<std::vector<CellPosition>> cells;
};

// None when two nodes fall on the same source level or an axis has more than 256.
std::optional<InputLookup> BuildInputLookupTables(const GridDescription& grid, int32_t source_bits);

}  // namespace kova::cmm
