/*
 * Takes one row of pixels to the code that converts it. RunStageKernel prefers the stage's own
 * fast_row converter and otherwise goes by the kind of the description to the grid, matrix or
 * curve dispatcher. Grids are divided once more, by entry type and method. RunMember serves the
 * dispatchers as a search through a table of kernels.
 */
#include "cmm/stages/kernels/kernel_dispatch.h"

namespace kova::cmm {

bool RunMember(std::span<const KernelMember> family, CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    const int32_t inputs = InputChannels(stage.description);
    const int32_t outputs = OutputChannels(stage.description);
    // All four keys must match exactly and the first match runs; no conversion between depths is
    // tried.
    for (const KernelMember& member : family) {
        if (member.inputs != inputs || member.outputs != outputs) continue;
        if (member.source_bits != stage.pixels.source.samples.bits) continue;
        if (member.destination_bits != stage.pixels.destination.samples.bits) continue;
        member.run(stage, source, destination);
        return true;
    }
    return false;
}

StageError RunStageKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    if (stage.fast_row) {
        stage.fast_row->Convert(source, destination);
        return StageError::None;
    }
    const auto& kind = stage.description.kind;
    if (std::holds_alternative<GridDescription>(kind)) return DispatchGridKernel(stage, source, destination);
    if (std::holds_alternative<MatrixTrcDescription>(kind)) return DispatchMatrixTrcKernel(stage, source, destination);
    return DispatchCurveKernel(stage, source, destination);
}

StageError DispatchGridKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    const GridDescription& grid = stage.Grid();
    // Byte entries are taken for the trilinear method alone. With another method they fall through
    // to the next test and end as BadGrid.
    if (std::holds_alternative<std::span<const uint8_t>>(grid.entries) && grid.method == GridMethod::Trilinear)
        return DispatchByteGridKernel(stage, source, destination);
    if (!std::holds_alternative<std::span<const int32_t>>(grid.entries)) return StageError::BadGrid;
    switch (grid.method) {
        case GridMethod::Nearest: return DispatchNearestGridKernel(stage, source, destination);
        case GridMethod::Tetrahedral: return DispatchTetrahedralKernel(stage, source, destination);
        case GridMethod::Trilinear: return DispatchTrilinearKernel(stage, source, destination);
    }
    return StageError::BadGrid;
}

}  // namespace kova::cmm
