/*
 * Derives from a finished transform what a converter stage runs on. SetupStage describes a sampled
 * grid as it stands, tabulates a matrix chain, or samples a gray chain into the caller's grid; it
 * then adds the curves that stay outside the grid, where the stage flags ask for them. StageFlags
 * works out such flags, and its black flag depends on AttachBlackPreservation having run first.
 * Descriptions point into the grids they were made from, so those grids have to outlive them.
 */
#include "cmm/transform/stage_setup.h"

#include "cmm/transform/sampling/grid_sampler.h"

namespace kova::cmm {
namespace {

constexpr int32_t COMBINED_MATRIX_BITS = 14;
// 16-bit XYZ has its 1.0 at 15 bits.
constexpr int32_t XYZ_BITS = 15;
constexpr size_t RGB_CHANNELS = 3;

// Draft takes the nearest node for three or four inputs and interpolates for other counts.
// Tetrahedral needs RGB input along with Normal quality or the option, so a CMYK grid at Normal
// quality gets Trilinear.
GridMethod ChooseGridMethod(const CmmTransform& transform, const CmmGrid& grid) {
    if (transform.quality == CmmQuality::Draft)
        return grid.points.size() == 3 || grid.points.size() == 4 ? GridMethod::Nearest : GridMethod::Trilinear;
    const bool tetrahedral =
        transform.quality == CmmQuality::Normal || transform.options.HasAny(CMM_OPTION_TETRAHEDRAL);
    return tetrahedral && grid.input_space == SpaceId::Rgb ? GridMethod::Tetrahedral : GridMethod::Trilinear;
}

GridDescription DescribeGrid(const CmmGrid& grid, GridMethod method) {
    return {.method = method, .grid_points = grid.points, .outputs = grid.outputs, .entries = std::span(grid.entries)};
}

GridDescription SetupGridStage(const CmmTransform& transform, const GridStage& stage) {
    GridDescription description = DescribeGrid(stage.grid, ChooseGridMethod(transform, stage.grid));
    description.node_positions = stage.placement.positions;
    if (transform.proof) {
        description.black_ramp = stage.grid.black_ramp;
        // AttachBlackPreservation stores a proof only after checking that it holds a grid, so this
        // get finds one.
        description.proof_entries = std::get<GridStage>(transform.proof->stage).grid.entries;
    }
    return description;
}

// One node for each source level.
GridDescription SetupGrayStage(const CmmTransform& transform, const CmmOperationList& operations, int32_t source_bits,
                               CmmGrid& grid) {
    // 8 source bits give 256 nodes, so each source level falls on a node and nothing is left to
    // interpolate.
    GridRequest request = UniformRequest(operations, 1 << source_bits);
    request.evaluation = transform.EndConversions();
    grid = SampleOperationGrid(request, operations);
    return DescribeGrid(grid, GridMethod::Trilinear);
}

// The curves of `end` at all levels of `index_bits`, or the identity when that operation is not curves.
StageTables TabulateCurves(const CmmOperation& end, int32_t index_bits, BitDepths bits) {
    StageTables set = {index_bits, TABLE_BITS,
                       std::vector(RGB_CHANNELS, std::vector<int32_t>(size_t{1} << index_bits))};
    for (size_t channel = 0; channel < RGB_CHANNELS; ++channel) {
        for (int32_t level = 0; level < 1 << index_bits; ++level)
            set.tables[channel][level] = ClampToTable(end.IsCurves() ? EvaluateCurveChannel(end, channel, level, bits)
                                                                     : EvaluateParametricCurve({}, level, bits));
    }
    return set;
}

MatrixTrcDescription SetupMatrixTrcDescription(const CmmTransform& transform, const CmmOperationList& operations,
                                               int32_t source_bits) {
    // Expects one matrix for a lone profile or two for a pair; a third would not enter the result.
    std::vector<RationalMatrix> matrices;
    for (const CmmOperation& operation : operations)
        if (const auto* data = std::get_if<MatrixOperation>(&operation.data)) matrices.push_back(data->matrix);

    // With one matrix, one side is XYZ and the linear values on the other have to share its scale.
    const bool one_profile = matrices.size() == 1;
    const bool from_xyz = transform.options.HasAny(CMM_OPTION_FROM_CONNECTION_SPACE);
    // A lone matrix towards XYZ gets input curves that end at 15 bits and output curves that read
    // TABLE_BITS; from XYZ the input curves end at TABLE_BITS and the output curves read 15 bits.
    // Two matrices without that option use TABLE_BITS on both sides.
    const int32_t linear_input_bits = one_profile && !from_xyz ? XYZ_BITS : TABLE_BITS;
    const int32_t linear_output_bits = from_xyz ? XYZ_BITS : TABLE_BITS;
    return {
        .input_curves = TabulateCurves(operations.front(), source_bits, {source_bits, linear_input_bits}),
        .matrix = one_profile ? matrices[0] : CombineColorantMatrices(COMBINED_MATRIX_BITS, matrices[0], matrices[1]),
        .output_curves = TabulateCurves(operations.back(), TABLE_BITS, {linear_output_bits, TABLE_BITS})};
}

// `stretch_lightness` is for a first channel that holds the L* of version 2.
CurveTableSet BuildCurveTables(const CmmCurveSet& curves, int32_t bits, bool stretch_lightness) {
    const int32_t levels = 1 << bits;
    CurveTableSet tables(curves.tables.size(), std::vector<uint16_t>(levels));
    for (size_t channel = 0; channel < tables.size(); ++channel) {
        // The shift brings the curve's values down to the depth of the index, so an 8-bit table
        // leads from 8-bit levels to 8-bit levels; at TABLE_BITS it shifts by 0.
        for (int32_t level = 0; level < levels; ++level)
            tables[channel][level] =
                ResampleCurveAt(curves.tables[channel], levels, level, stretch_lightness && channel == 0) >>
                (TABLE_BITS - bits);
    }
    return tables;
}

SpaceId StageInputSpace(const CmmTransformStage& stage) {
    if (const auto* grid = std::get_if<GridStage>(&stage)) return grid->grid.input_space;
    return std::get<OperationStage>(stage).operations.front().input_space;
}

}  // namespace

// The first matching option decides, so a gamut check wins over the connection-space options and
// returns without curve flags. In the ordinary case the converter's flags pass through whole.
// Black counts as preserved once both_profiles is set, which AttachBlackPreservation does only for
// CMM_OPTION_PRESERVE_BLACK.
uint32_t StageFlags(const CmmTransform& transform, uint32_t converter_flags) {
    const CmmTransformOptions& options = transform.options;
    const uint32_t lab = options.HasAny(CMM_OPTION_LAB_CONNECTION) ? STAGE_LAB_CONNECTION : 0;
    const uint32_t curves = converter_flags & (CMM_CONVERT_INPUT_CURVES | CMM_CONVERT_OUTPUT_CURVES);
    // These three do without dither and ink limit.
    if (options.HasAny(CMM_OPTION_GAMUT_CHECK)) return STAGE_CHECKS_GAMUT;
    if (options.HasAny(CMM_OPTION_TO_CONNECTION_SPACE)) return STAGE_TO_CONNECTION_SPACE | lab | curves;
    if (options.HasAny(CMM_OPTION_FROM_CONNECTION_SPACE)) return STAGE_FROM_CONNECTION_SPACE | lab | curves;
    return converter_flags | (options.HasAny(CMM_OPTION_INK_LIMIT) ? STAGE_LIMIT_INK : 0) |
           (transform.both_profiles ? STAGE_PRESERVES_BLACK : 0);
}

StageDescription SetupStage(const CmmTransform& transform, int32_t source_bits, uint32_t stage_flags,
                            CmmGrid& gray_grid) {
    StageDescription description = {.ink_limits = transform.options.ink_limits,
                                    .gamut_check_value = transform.options.gamut_check_value,
                                    .lab_encoding = transform.lab_encoding};
    const auto* kept = std::get_if<OperationStage>(&transform.stage);
    if (!kept) {
        description.kind = SetupGridStage(transform, std::get<GridStage>(transform.stage));
    } else if (kept->kind == OperationStage::Kind::MatrixTrc) {
        description.kind = SetupMatrixTrcDescription(transform, kept->operations, source_bits);
    } else {
        // Takes each kind but MatrixTrc, so an Unsampled stage would end here as well; callers
        // have to keep it out. `gray_grid` must stay unchanged while the description is in use.
        description.kind = SetupGrayStage(transform, kept->operations, source_bits, gray_grid);
    }

    const bool version_2_lab =
        StageInputSpace(transform.stage) == SpaceId::Lab && transform.lab_encoding == LabEncoding::Version2;
    // Tables need both the curves in the transform and the flag. Input curves are indexed by
    // source levels, output curves by values at TABLE_BITS, and only the input side may need the
    // version 2 stretch.
    if (transform.input_curves && (stage_flags & CMM_CONVERT_INPUT_CURVES))
        description.input_curve_tables = BuildCurveTables(*transform.input_curves, source_bits, version_2_lab);
    if (transform.output_curves && (stage_flags & CMM_CONVERT_OUTPUT_CURVES))
        description.output_curve_tables = BuildCurveTables(*transform.output_curves, TABLE_BITS, false);
    return description;
}

}  // namespace kova::cmm
