// The second half of building an RGB or CMYK table: the resource grid is resampled at the levels of the dense grid.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "halftone/pipeline/colour/ink_plane_buffer.h"
#include "halftone/pipeline/colour/lut/grid_positions.h"
#include "halftone/pipeline/colour/lut/resource_grid.h"

namespace kova::halftone {

class MemoryPool;

// Nodes are packed as in node_format.h, and in the pool.
struct DenseGrid {
    int node_words;
    std::span<uint32_t> nodes;
    std::span<uint32_t> gray_axis;  // the nodes of the diagonal again, if they come from a gray axis
    CoordinateTable coordinates;
    CoordinateTable resource_coordinates;
};

// `levels` rise on the scale of the resource's depth; `gamma` is read at the 8-bit depth only. A duty factor above 1
// moves CMYK levels beyond the resource grid, where the `boosted` planes go on growing. None for a grid too large.
std::optional<DenseGrid> BuildDenseGrid(const ResourceGrid& resource, std::span<const uint32_t> levels,
                                        const GammaTables& gamma, PlaneMask boosted, MemoryPool& pool);

}  // namespace kova::halftone
