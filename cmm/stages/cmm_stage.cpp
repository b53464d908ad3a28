/*
 * Binds a stage description to its pixel formats once, then converts rows through the result.
 * CreateCmmStage checks the pair, builds the tables the kernel reads and hands the stage over only
 * on success. RunCmmStage passes rows to RunRow, which readies the source, runs the kernel and
 * finishes the destination in place. Row buffers, dither state and the row counter live in the
 * stage, so one stage cannot serve two calls at the same time.
 */
#include "cmm/stages/cmm_stage.h"

#include "cmm/icc/cmm_memory.h"
#include "cmm/icc/maths/grid_layout.h"
#include "cmm/stages/kernels/kernel_dispatch.h"
#include "cmm/stages/row_steps.h"

namespace kova::cmm {
namespace {

bool ConvertsYcc(const CmmStage& stage, const RowFormat& row) {
    return stage.description.converts_ycc && row.samples.format_class == FormatClass::Ycc && row.samples.bits == 8;
}

StageError PrepareKernelData(CmmStage& stage) {
    const RowFormat& source = stage.pixels.source;
    if (const auto* grid = std::get_if<GridDescription>(&stage.description.kind)) {
        std::optional<InputLookup> lookup = BuildInputLookupTables(*grid, source.samples.bits);
        if (!lookup) return StageError::BadNodePositions;
        stage.lookup = std::move(*lookup);
        stage.node_strides = NodeStrides(grid->grid_points, grid->outputs);
        stage.corner_offsets = BuildCornerOffsets(stage.node_strides);
    } else if (const auto* matrix = std::get_if<MatrixTrcDescription>(&stage.description.kind)) {
        stage.matrix_trc = SetupMatrixTrcStage(*matrix, source.samples.bits);
        // The factor of sizeof(int32_t) leaves room for signed 32-bit samples, which
        // PrepareSourceRow may store here in place of bytes.
        if (ConvertsYcc(stage, source))
            stage.rgb_row = CmmAllocArray<uint8_t>(std::array{source.bytes_per_row}, sizeof(int32_t));
    }
    // Has to follow the branches above: a fast row reads the lookup, strides, corner offsets or
    // matrix block as it is built.
    stage.fast_row = MakeFastRow(stage);
    stage.swap_row = MakeSwapRow(stage.pixels);
    return StageError::None;
}

const uint8_t* PrepareSourceRow(CmmStage& stage, const uint8_t* source) {
    if (stage.rgb_row.empty()) return SourceInHostOrder(source, stage.swap_row);
    (stage.ReadsSignedRgb() ? YccToRgb8<int32_t> : YccToRgb8<uint8_t>)(stage.pixels, source, stage.rgb_row.data());
    return stage.rgb_row.data();
}

StageError RunRow(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    const StagePixelRecord& pixels = stage.pixels;
    source = PrepareSourceRow(stage, source);
    if (const StageError error = RunStageKernel(stage, source, destination); error != StageError::None) return error;
    // A row that finds no kernel has returned by now, so failed rows are not counted.
    ++stage.row_counter;

    CopyAlphaChannel(pixels, source, destination);
    if (stage.HasAll(STAGE_LIMIT_INK) && pixels.destination.samples.format_class == FormatClass::Cmyk)
        LimitInkTotal(stage.description.ink_limits, pixels, destination);
    if (ConvertsYcc(stage, pixels.destination)) RgbToYcc8(pixels, destination);
    // Comes last, because the steps above still work on the samples as the kernel wrote them.
    RestoreDestinationOrder(pixels, destination);
    return StageError::None;
}

}  // namespace

StageError CreateCmmStage(StageDescription description, const StagePixelRecord& pixels, uint32_t flags,
                          std::unique_ptr<CmmStage>& stage) {
    if (const StageError error = CheckStage(description, pixels); error != StageError::None) return error;
    try {
        // The stage is on the heap before its tables are built, so addresses that a fast row keeps
        // into it survive the move of the pointer below.
        auto created = std::make_unique<CmmStage>(CmmStage{std::move(description), pixels, flags});
        const StageError error = PrepareKernelData(*created);
        // On an error the caller's pointer keeps what it held.
        if (error == StageError::None) stage = std::move(created);
        return error;
    } catch (const std::bad_alloc&) {
        return StageError::OutOfMemory;
    }
}

StageError RunCmmStage(CmmStage& stage, int32_t rows, const uint8_t* source, uint8_t* destination) {
    // Zero rows count as a bad argument, not as an empty success.
    if (!source || !destination || rows < 1) return StageError::BadArgument;
    if (rows > stage.pixels.max_rows) return StageError::TooManyRows;
    return ForEachRow(stage.pixels, rows, source, destination,
                      [&](const uint8_t* from, uint8_t* to) { return RunRow(stage, from, to); });
}

}  // namespace kova::cmm
