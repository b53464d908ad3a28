#pragma once

#include <cstdint>
#include <span>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/resource/microweave_resource.h"

namespace kova::microweave {

// Where one ink of the page sits on the head.
struct PageInk {
    uint8_t code;
    size_t grid_row;  // its nozzle row, counted from the last
    int64_t offset;   // rasters from a pass's position to this row's nozzle 0; at most 0
    int32_t shift;    // with ink grouping: the ink's first nozzle
    int32_t order;    // rank of the row's position among the page's rows, from 0
};

struct PageInkLayout {
    EngineVector<PageInk> inks;
    int64_t smallest_offset = 0;
    size_t topmost_ink = 0;      // the one whose first nozzle prints the smallest raster
    int64_t start_position = 0;  // where the paper stands, counted like the passes' positions
};

// `codes` are nozzle-row codes; `correction` is the skew in micrometres. Throws ERR_PAGE_SETUP for an
// ink that the head does not have.
PageInkLayout LayOutPageInks(const MicroweaveResource& resource, int32_t correction, std::span<const uint8_t> codes);

}  // namespace kova::microweave
