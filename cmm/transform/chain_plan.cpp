/*
 * Splits a chain of profiles into directed conversion steps, builds the element list of each and
 * picks the model that can carry them. The functions are meant to run in that order, each on the
 * result of the one before. Each step remembers the step before it, which is where black point
 * compensation finds its source black.
 */
#include "cmm/transform/chain_plan.h"

#include "cmm/transform/black/black_point.h"

namespace kova::cmm {
namespace {

void CheckPlaceInChain(ProfileClass profile_class, size_t index, bool gamut_check) {
    // Relies on the device classes standing first in the enumeration, up to Output.
    const bool device = profile_class <= ProfileClass::Output;
    Require(profile_class != ProfileClass::NamedColour && (device || !gamut_check), CmmError::UnsupportedProfile);
    Require(profile_class != ProfileClass::DeviceLink || index == 0, CmmError::UnsupportedProfile);
}

std::vector<Direction> DirectionsOfProfile(size_t index, size_t count, const CmmTransformOptions& options) {
    const bool last = index + 1 == count;
    // Tested before the first position, so even a lone profile gets the round trip of a gamut
    // check: out to the device and back.
    if (last && options.HasAny(CMM_OPTION_GAMUT_CHECK)) return {Direction::Output, Direction::Input};
    if (index == 0) return {options.HasAny(CMM_OPTION_FROM_CONNECTION_SPACE) ? Direction::Output : Direction::Input};
    if (last) return {Direction::Output};
    return {Direction::Output, Direction::Input};
}

bool CanJoin(SpaceCode written, SpaceCode read) {
    return written == read || (IsConnectionSpace(written) && IsConnectionSpace(read));
}

std::optional<BlackPointScaling> Compensation(const ConversionStep& step, const CmmTransformOptions& options) {
    if (step.direction != Direction::Output || !options.HasAny(CMM_OPTION_BLACK_POINT_COMPENSATION))
        return std::nullopt;
    // In a first step `previous` is the profile itself, so both black points then come from the
    // same profile and intent.
    return BlackPointScaling{SourceBlackPoint(*step.previous.profile, step.previous.intent),
                             DestinationBlackPoint(*step.current.profile, step.current.intent)};
}

}  // namespace

std::vector<ConversionStep> PlanConversionSteps(std::span<const CmmProfileEntry> chain,
                                                const CmmTransformOptions& options) {
    std::vector<ConversionStep> steps;
    for (size_t index = 0; index < chain.size(); ++index) {
        CmmProfileEntry entry = chain[index];
        const ProfileClass profile_class = ProfileClassCode(*entry.profile);
        CheckPlaceInChain(profile_class, index, options.HasAny(CMM_OPTION_GAMUT_CHECK));
        // These two classes have one table, so an abstract profile in mid-chain is applied twice.
        const bool one_way = profile_class == ProfileClass::DeviceLink || profile_class == ProfileClass::Abstract;
        if (one_way) entry.intent = RenderingIntent::Perceptual;
        // A middle profile adds two steps, and the second has the same profile as its `previous`.
        // Three ordinary profiles thus give four steps: in, out, in, out.
        for (const Direction direction : DirectionsOfProfile(index, chain.size(), options))
            steps.push_back(
                {steps.empty() ? entry : steps.back().current, entry, one_way ? Direction::Input : direction});
    }
    return steps;
}

std::vector<ElementList> BuildElementLists(std::span<const ConversionStep> steps, const CmmTransformOptions& options) {
    std::vector<ElementList> lists;
    for (const ConversionStep& step : steps) {
        ElementList list = BuildElementList(step, Compensation(step, options));
        // XYZ and Lab may meet here, since the change between them is made when the operations
        // run. Other spaces must match exactly.
        Require(lists.empty() || CanJoin(lists.back().output_space, list.input_space), CmmError::UnsupportedProfile);
        lists.push_back(std::move(list));
    }
    return lists;
}

ChainModel ChooseChainModel(std::span<const ElementList> lists) {
    // Needs at least one list. With exactly one, front() and back() are the same, so a single
    // matrix profile still counts as MatrixTrc. Gray is looked for only in the first list; a gray
    // profile at the end of a colour chain leads to Grid.
    if (lists.size() > 2) return ChainModel::Grid;
    if (lists.front().model == ColourModel::GrayTrc) return ChainModel::GrayCurves;
    const bool matrices = lists.front().model == ColourModel::MatrixTrc && lists.back().model == ColourModel::MatrixTrc;
    return matrices ? ChainModel::MatrixTrc : ChainModel::Grid;
}

}  // namespace kova::cmm
