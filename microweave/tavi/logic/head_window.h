#pragma once

#include <cstdint>
#include <span>

#include "microweave/tavi/logic/pass_record.h"
#include "microweave/tavi/tables/ink_tables.h"
#include "microweave/tavi/tables/row_grid_table.h"

namespace kova::microweave {

// What one head prints of one ink in the current pass. Nozzles count from the head's first. It points into the
// LogicEngine, and is good until the next pass is built.
struct HeadWindow {
    int64_t position;  // the page raster under nozzle 0
    int64_t pitch;
    NozzleRange nozzles;  // those that are over the page and within the pass's scan
    PassLabels labels;
    int32_t edge_width;

    NozzleRange overlap;  // with the head before, which prints all of it that the two do not share
    SharedNozzles with_previous;
    SharedNozzles with_next;

    const PassRecord* pass;
    int32_t pass_offset;                         // from a nozzle to its place in the pass
    std::span<const RowGridTable::Nozzle> grid;  // by that place; empty without a RowGridTable
    const HeadGroupTable* head_groups;           // null unless it holds back nozzles
    uint8_t ink_code;

    // These take a nozzle within `nozzles`.
    int64_t Raster(int32_t nozzle) const { return position + nozzle * pitch; }
    const PassNozzle& At(int32_t nozzle) const { return pass->nozzles[Place(nozzle)]; }
    int32_t SubRow(int32_t nozzle) const { return grid.empty() ? 0 : grid[Place(nozzle)].sub_row; }
    bool IsCeded(int32_t nozzle) const { return overlap.Contains(nozzle) && !with_previous.nozzles.Contains(nozzle); }

    bool Prints(int32_t nozzle) const {
        if (At(nozzle).kind == NozzleKind::Off || IsCeded(nozzle)) return false;
        return !head_groups || !head_groups->Allows(ink_code, grid[Place(nozzle)].column);
    }

private:
    size_t Place(int32_t nozzle) const { return static_cast<size_t>(nozzle) + static_cast<size_t>(pass_offset); }
};

}  // namespace kova::microweave
