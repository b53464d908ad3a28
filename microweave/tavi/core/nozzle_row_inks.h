#pragma once

#include <cstdint>
#include <span>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/resource/microweave_resource.h"

namespace kova::microweave {

// How the caller's inks come to lie on nozzle rows.
enum class RowMapping {
    OneRowEach,
    Grouped,      // several inks one above the other on a row
    TwoRowsEach,  // the RowGridTable divides each ink between two rows
    SubRows,      // the RowGridTable divides each row between several inks
};

RowMapping ChooseRowMapping(const MicroweaveResource& resource);

// One nozzle row of every head: what a pass sends under one ink code.
struct InkColumn {
    struct Slot {
        size_t page_ink;     // the LogicEngine's
        int32_t buffer_row;  // the RasterBuffer's
    };

    EngineVector<Slot> slots;     // from the top; empty for a row that the page does not use
    EngineVector<uint8_t> codes;  // for each head, and within it for each sub-column
    size_t head_row;              // the row's index in the HeadLayout, 0 when it has none
};

struct NozzleRowInks {
    EngineVector<uint8_t> row_codes;  // of the page inks
    EngineVector<InkColumn> columns;
};

// Also sets up the RowGridTable for RowMapping::SubRows.
NozzleRowInks MapPageInks(MicroweaveResource& resource, std::span<const uint8_t> inks);

}  // namespace kova::microweave
