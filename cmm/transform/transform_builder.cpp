/*
 * Builds a transform from a chain of profiles and can add black preservation to it afterwards. The
 * chain is planned into element lists, turned into graphs and flattened into one operation list,
 * which is then kept as the stage or sampled into a grid. Identity curves have to be in the
 * transform before sampling, which may replace them by the chain's own end curves.
 * AttachBlackPreservation needs a transform that holds a grid and rewrites that grid with the help
 * of further transforms.
 */
#include "cmm/transform/black/black_preservation.h"
#include "cmm/transform/chain/pipeline_graph.h"
#include "cmm/transform/chain_plan.h"
#include "cmm/transform/cmm_transform.h"
#include "cmm/transform/sampling/grid_sampler.h"

namespace kova::cmm {
namespace {

// Points on each axis.
constexpr int32_t COARSE_GRID = 9;
constexpr int32_t STANDARD_GRID = 17;
constexpr int32_t FINE_GRID = 33;
constexpr int32_t FINEST_GRID = 65;
constexpr int32_t FINEST_GAMUT_GRID = 66;

// One list for the whole chain, with the facts that the choice of stage and grid needs. Maps reads
// the first and last operation, so it must not be called once the operations have been moved into
// a transform.
struct FlatChain {
    size_t profiles;
    ChainModel model;
    size_t second_step;  // the index of its first operation; 0 for a lone profile
    CmmOperationList operations;

    bool Maps(SpaceId space) const {
        return operations.front().input_space == space && operations.back().output_space == space;
    }
};

void SetEndSpaces(CmmTransform& transform, std::span<const ElementList> lists, size_t profiles) {
    const CmmTransformOptions& options = transform.options;
    const auto lab_on = [&](uint32_t side) {
        return options.HasAny(side) && options.HasAny(CMM_OPTION_LAB_CONNECTION);
    };
    const auto as_lab_if = [](bool lab, SpaceCode space) {
        Require(!lab || ChannelCountOfSpaceCode(space) == 3, CmmError::UnsupportedProfile);
        return lab ? SpaceId::Lab : SpaceCodeToSpaceId(space);
    };
    const bool gamut_check = options.HasAny(CMM_OPTION_GAMUT_CHECK);
    // A gamut check on a lone profile starts from Lab. It ends in Gray below, because its grid
    // holds a single distance.
    transform.source_space = as_lab_if(lab_on(CMM_OPTION_FROM_CONNECTION_SPACE) || (gamut_check && profiles == 1),
                                       lists.front().input_space);
    transform.destination_space =
        gamut_check ? SpaceId::Gray : as_lab_if(lab_on(CMM_OPTION_TO_CONNECTION_SPACE), lists.back().output_space);
}

FlatChain FlattenChain(std::span<const ElementList> lists, size_t profiles) {
    std::vector<PipelineGraph> graphs = BuildPipelineGraphs(lists);
    // Read before FlattenPipelineGraphs consumes the graphs: with 5 nodes in the first graph, the
    // second step starts at operation 5.
    const size_t second_step = profiles > 1 ? graphs.front().nodes.size() : 0;
    return {profiles, ChooseChainModel(lists), second_step, FlattenPipelineGraphs(std::move(graphs))};
}

// None when the chain has to be sampled into a grid.
std::optional<OperationStage::Kind> ChooseOperationStage(const CmmTransform& transform, const FlatChain& chain) {
    // Comes before the quality test because the distance is only worked out while sampling a grid.
    // At Unsampled quality a gamut check therefore goes on to ChooseGridPoints and ends there with
    // BadArgument.
    if (transform.options.HasAny(CMM_OPTION_GAMUT_CHECK)) return std::nullopt;
    if (transform.quality == CmmQuality::Unsampled) return OperationStage::Kind::Unsampled;
    if (chain.model == ChainModel::MatrixTrc && FitsMatrixStage(chain.operations))
        return OperationStage::Kind::MatrixTrc;
    if (chain.model == ChainModel::GrayCurves && InputChannels(chain.operations) == 1)
        return OperationStage::Kind::GrayCurves;
    return std::nullopt;
}

// Nodes grow with the power of the inputs: 17 points make 4,913 nodes for RGB but 83,521 for CMYK,
// where 9 points make 6,561. At High, a gamut check or a one-sided transform falls through to the
// sizes of Finest.
int32_t ChooseGridPoints(const CmmTransform& transform, const CmmOperationList& operations) {
    const bool gamut_check = transform.options.HasAny(CMM_OPTION_GAMUT_CHECK);
    const bool one_sided = transform.options.HasAny(ONE_SIDED_OPTIONS);
    const bool cmyk = operations.front().input_space == SpaceId::Cmyk;
    const int32_t native = MaxGridPoints(operations, STANDARD_GRID, FINEST_GRID);
    switch (transform.quality) {
        case CmmQuality::Draft: return cmyk && !gamut_check ? COARSE_GRID : STANDARD_GRID;
        case CmmQuality::Normal:
            if (gamut_check) return FINE_GRID;
            return cmyk && !one_sided ? COARSE_GRID : STANDARD_GRID;
        case CmmQuality::High:
            if (!gamut_check && !one_sided) return cmyk ? STANDARD_GRID : std::min(native, FINE_GRID);
            [[fallthrough]];
        case CmmQuality::Finest: return gamut_check ? FINEST_GAMUT_GRID : native;
        default: throw CmmException(CmmError::BadArgument);
    }
}

void SetIdentityCurves(CmmTransform& transform, const CmmOperationList& operations) {
    if (transform.options.HasAny(CMM_OPTION_INPUT_CURVES))
        transform.input_curves = IdentityCurveSet(InputChannels(operations));
    if (transform.options.HasAny(CMM_OPTION_OUTPUT_CURVES))
        transform.output_curves = IdentityCurveSet(OutputChannels(operations));
}

// Replaces the identity in `outside` by the operation's tables, if it has one for each of those channels.
bool MoveOutOfGrid(const CmmOperation& operation, std::optional<CmmCurveSet>& outside) {
    // An empty `outside` means that these curves were not asked for. On true the caller has to
    // skip the operation in the grid, or the curves would apply twice.
    const auto* curves = std::get_if<CmmCurveSet>(&operation.data);
    if (!outside || !curves || curves->tables.size() != outside->tables.size()) return false;
    outside = *curves;
    return true;
}

// Curves can only stand outside the grid when nothing else lies between them and the pixels.
void KeepEndCurvesOutside(CmmTransform& transform, const CmmOperationList& operations, EvaluationOptions& evaluation) {
    const OperationEvaluator ends(operations, evaluation);
    evaluation.skip_first_curves = !ends.ConvertsSource() && MoveOutOfGrid(operations.front(), transform.input_curves);
    // A lone operation is both first and last; moving it out at both ends would apply it twice.
    if (evaluation.skip_first_curves && operations.size() == 1) return;
    evaluation.skip_last_curves =
        !ends.ConvertsDestination() && MoveOutOfGrid(operations.back(), transform.output_curves);
}

GridRequest MakeGridRequest(CmmTransform& transform, const FlatChain& chain) {
    const CmmTransformOptions& options = transform.options;
    const CmmQuality quality = transform.quality;
    const int32_t points = ChooseGridPoints(transform, chain.operations);
    GridRequest request = UniformRequest(chain.operations, points);
    // Only grids up to 33 points get chosen nodes; a 65-point one stays uniform. Draft is left
    // out, and ResampleForDraft later puts its grid on even nodes.
    if (chain.Maps(SpaceId::Rgb) && quality != CmmQuality::Draft && points <= MAX_PLACED_POINTS)
        request.nodes = SelectRgbGridNodes({.points = std::get<UniformNodes>(request.nodes).points}, chain.operations);

    // Has to precede KeepEndCurvesOutside, which consults these conversions and writes its skip
    // flags into the same options.
    request.evaluation = transform.EndConversions();
    if (!PreservesBlack(chain.profiles, options)) KeepEndCurvesOutside(transform, chain.operations, request.evaluation);
    request.neutral_gray_axis = quality >= CmmQuality::High && !options.HasAny(CMM_OPTION_TETRAHEDRAL);
    request.black_ramp = options.HasAny(CMM_OPTION_PRESERVE_BLACK) && chain.profiles == 2 && chain.Maps(SpaceId::Cmyk);
    if (options.HasAny(CMM_OPTION_GAMUT_CHECK)) {
        // For a lone profile this is 0, so the distance is measured from the list's own input;
        // otherwise from the colour entering the second step.
        request.gamut_reference = chain.second_step;
        request.evaluation.restore_sign = false;
    }
    return request;
}

// The draft kernels do not interpolate, so they need more nodes than were worth evaluating.
CmmGrid ResampleForDraft(CmmGrid grid) {
    CmmOperationList operations;
    operations.push_back({grid.input_space, grid.output_space});
    operations.front().data.emplace<ColourGrid>(std::move(grid));
    // Going from 17 points to 33, every second new node coincides with an old one; from 9, every
    // fourth.
    return SampleOperationGrid(UniformRequest(operations, FINE_GRID), operations);
}

GridStage BuildGridStage(CmmTransform& transform, const FlatChain& chain) {
    GridRequest request = MakeGridRequest(transform, chain);
    GridStage stage = {SampleOperationGrid(request, chain.operations)};
    if (auto* placement = std::get_if<GridPlacement>(&request.nodes)) stage.placement = std::move(*placement);
    if (request.black_ramp) stage.darkest = FindDarkestGridNode(chain.operations);
    if (transform.quality == CmmQuality::Draft) stage.grid = ResampleForDraft(std::move(stage.grid));
    return stage;
}

}  // namespace

std::unique_ptr<CmmTransform> BuildCmmTransform(std::span<CmmProfileEntry> chain, CmmQuality quality,
                                                const CmmTransformOptions& options) {
    // Without an option for one side, a lone profile gets relative instead of absolute
    // colorimetric. The change is made in the caller's entry and stays there.
    if (chain.size() == 1 && !options.HasAny(ONE_SIDED_OPTIONS) &&
        chain[0].intent == RenderingIntent::AbsoluteColorimetric)
        chain[0].intent = RenderingIntent::RelativeColorimetric;

    auto transform = std::make_unique<CmmTransform>();
    transform->options = options;
    // Draft holds for at most two profiles; three or more get Normal, and the choices of stage and
    // grid read this stored quality.
    transform->quality = quality == CmmQuality::Draft && chain.size() > 2 ? CmmQuality::Normal : quality;
    transform->lab_encoding = ProfileLabEncoding(*chain.back().profile);
    const std::vector<ElementList> lists = BuildElementLists(PlanConversionSteps(chain, options), options);
    SetEndSpaces(*transform, lists, chain.size());

    FlatChain flat = FlattenChain(lists, chain.size());
    if (quality != CmmQuality::Unsampled) SetIdentityCurves(*transform, flat.operations);
    if (const auto kind = ChooseOperationStage(*transform, flat)) {
        transform->stage = OperationStage{*kind, std::move(flat.operations)};
    } else {
        transform->stage = BuildGridStage(*transform, flat);
    }
    return transform;
}

void AttachBlackPreservation(std::span<CmmProfileEntry> chain, CmmTransform& transform) {
    const CmmTransformOptions& options = transform.options;
    // Keeps just the black point bit, so the helper transforms get no end curves, one-sided form
    // or black preservation of their own.
    const CmmTransformOptions plain = {options.bits & CMM_OPTION_BLACK_POINT_COMPENSATION};
    auto proof = BuildCmmTransform(chain.last(1), CmmQuality::High, plain);
    auto second_profile = BuildCmmTransform(chain.last(1), CmmQuality::Unsampled, plain);
    auto both_profiles = BuildCmmTransform(chain, CmmQuality::Unsampled, plain);
    auto* link_stage = std::get_if<GridStage>(&transform.stage);
    auto* proof_stage = std::get_if<GridStage>(&proof->stage);
    // A last profile that fits a matrix or gray stage yields no grid, and the call fails here
    // before `transform` has changed.
    Require(link_stage && proof_stage, CmmError::Other);

    // Both steps work on this copy, the second on the result of the first. A CMM error from either
    // becomes BadArgument, and the transform keeps its old grid.
    CmmGrid link = link_stage->grid;
    const CmmError error = CatchCmmErrors([&] {
        if (options.HasAny(CMM_OPTION_PRESERVE_BLACK))
            PreserveBlackLinks(options.black_preservation, proof_stage->grid, link, link_stage->darkest,
                               proof->lab_encoding);
        if (options.HasAny(PURE_PRIMARY_OPTIONS))
            PreserveBlackPlane(options.bits, proof_stage->grid, link, proof->lab_encoding);
    });
    Require(error == CmmError::None, CmmError::BadArgument);

    link_stage->grid = std::move(link);
    transform.proof = std::move(proof);
    // Without this option second_profile and both_profiles are not stored, so they give StageFlags
    // no reason to report black as preserved; the proof is kept in either case.
    if (!options.HasAny(CMM_OPTION_PRESERVE_BLACK)) return;
    transform.second_profile = std::move(second_profile);
    transform.both_profiles = std::move(both_profiles);
}

}  // namespace kova::cmm
