#include "cmm/transform/sampling/grid_placement.h"

#include "cmm/icc/cmm_error.h"
#include "cmm/transform/chain/operation_evaluator.h"
#include "cmm/transform/sampling/node_levels.h"

namespace kova::cmm {
namespace {

using Response = std::vector<int32_t>;
using Responses = std::vector<Response>;

// Gives the levels of one input channel.
using Placer = NodeLevels (*)(const Responses& responses, size_t channel, int32_t count);

Response AverageResponse(const Responses& responses) {
    Response average(RESPONSE_SAMPLES);
    for (size_t i = 0; i < average.size(); ++i) {
        for (const Response& response : responses) average[i] += response[i];
        average[i] /= static_cast<int32_t>(responses.size());
    }
    return average;
}

NodeLevels PlaceGridNodesRgbRgb(const Responses& responses, size_t channel, int32_t count) {
    return PlaceNodesByCurvature(count, responses[channel]);
}

NodeLevels PlaceGridNodesRgb5(const Responses& responses, size_t, int32_t count) {
    return PlaceNodesByCurvature(count, responses.front());
}

NodeLevels PlaceGridNodes5Rgb(const Responses& responses, size_t channel, int32_t count) {
    return channel == 0 ? PlaceNodesByCurvature(count, AverageResponse(responses)) : UniformLevels256(count);
}

NodeLevels PlaceGridNodes55(const Responses& responses, size_t channel, int32_t count) {
    return channel == 0 ? PlaceNodesByCurvature(count, responses.front()) : UniformLevels256(count);
}

NodeLevels PlaceGridNodesRgbAveraged(const Responses& responses, size_t, int32_t count) {
    const bool rising = std::ranges::all_of(responses, std::ranges::is_sorted);
    return rising ? PlaceNodesByCurve(count, AverageResponse(responses)) : UniformLevels256(count);
}

NodeLevels PlaceGridNodesUniform(const Responses&, size_t, int32_t count) {
    return UniformLevels256(count);
}

constexpr struct {
    PlacementMode mode;
    SpaceId from;
    SpaceId to;
    Placer place;
} PLACERS[] = {
    {PlacementMode::ByCurvature, SpaceId::Rgb, SpaceId::Rgb, PlaceGridNodesRgbRgb},
    {PlacementMode::ByCurvature, SpaceId::Rgb, SpaceId::LumaChroma, PlaceGridNodesRgb5},
    {PlacementMode::ByCurvature, SpaceId::LumaChroma, SpaceId::Rgb, PlaceGridNodes5Rgb},
    {PlacementMode::ByCurvature, SpaceId::LumaChroma, SpaceId::LumaChroma, PlaceGridNodes55},
    {PlacementMode::ByCurve, SpaceId::Rgb, SpaceId::Rgb, PlaceGridNodesRgbAveraged},
};

Placer ChoosePlacer(PlacementMode mode, const CmmOperationList& operations) {
    for (const auto& row : PLACERS)
        if (row.mode == mode && row.from == operations.front().input_space && row.to == operations.back().output_space)
            return row.place;
    return PlaceGridNodesUniform;
}

std::vector<int32_t> StoreGridPlacement(NodeLevels levels, EntryFormat format) {
    if (format == EntryFormat::Byte) return levels;
    for (int32_t& level : levels) level <<= 8;
    levels.back() = TABLE_MAX;
    return levels;
}

}  // namespace

GridPlacement SelectRgbGridNodes(const PlacementRequest& request, const CmmOperationList& operations) {
    Require(request.mode == PlacementMode::ByCurvature || request.mode == PlacementMode::ByCurve,
            CmmError::UnsupportedElement);
    Require(request.format >= EntryFormat::Byte && request.format <= EntryFormat::Int32, CmmError::UnsupportedElement);
    return ReportingNoMemoryAs(CmmError::CannotBuild, [&] {
        const Placer place = ChoosePlacer(request.mode, operations);
        const Responses responses =
            place == PlaceGridNodesUniform ? Responses{} : SampleOperationRamp(operations, RESPONSE_SAMPLES);
        GridPlacement placement = {request.value_bits};
        for (size_t channel = 0; channel < request.points.size(); ++channel)
            placement.positions.push_back(
                StoreGridPlacement(place(responses, channel, request.points[channel]), request.format));
        return placement;
    });
}

}  // namespace kova::cmm
