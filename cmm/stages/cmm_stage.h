#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cmm/stages/input_lookup.h"
#include "cmm/stages/kernels/fast_row.h"
#include "cmm/stages/matrix_trc_block.h"
#include "cmm/stages/stage_description.h"

namespace kova::cmm {

// A stage description bound to pixel formats, with all that its kernel needs worked out in advance. It borrows the
// grid's entries and owns the rest. The dither runs on from row to row, so rows are converted one after the other.
struct CmmStage {
    StageDescription description;
    StagePixelRecord pixels;
    uint32_t flags = 0;  // CMM_CONVERT_ and STAGE_ bits

    InputLookup lookup;
    std::vector<int32_t> node_strides;
    std::vector<int32_t> corner_offsets;
    MatrixTrcBlock matrix_trc;
    std::unique_ptr<FastRow> fast_row;  // runs in place of the kernel, when there is one

    uint32_t dither_state = 0;
    uint32_t row_counter = 0;
    std::vector<uint8_t> swap_row;
    std::vector<uint8_t> rgb_row;  // a YCC source as RGB

    bool HasAll(uint32_t mask) const { return (flags & mask) == mask; }
    const GridDescription& Grid() const { return std::get<GridDescription>(description.kind); }

    // Whether the kernel's source row holds signed 32-bit samples in place of the caller's bytes.
    bool ReadsSignedRgb() const { return !rgb_row.empty() && !matrix_trc.negative_input_tables.empty(); }
};

StageError CreateCmmStage(StageDescription description, const StagePixelRecord& pixels, uint32_t flags,
                          std::unique_ptr<CmmStage>& stage);

// Stops at the first row that finds no kernel.
StageError RunCmmStage(CmmStage& stage, int32_t rows, const uint8_t* source, uint8_t* destination);

// Calls `convert_row` with the addresses of each pair of rows, in the order that suits a conversion in place.
template <typename ConvertRow>
StageError ForEachRow(const StagePixelRecord& pixels, int32_t rows, const uint8_t* source, uint8_t* destination,
                      ConvertRow convert_row) {
    StageError error = StageError::None;
    for (int32_t i = 0; i < rows && error == StageError::None; ++i) {
        const size_t row = pixels.RunsBackwards() ? rows - 1 - i : i;
        error = convert_row(source + row * pixels.source.bytes_per_row,
                            destination + row * pixels.destination.bytes_per_row);
    }
    return error;
}

}  // namespace kova::cmm
