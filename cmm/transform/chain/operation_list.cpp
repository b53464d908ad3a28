/*
 * Derives facts about an operation list from its two ends and its grids, and evaluates single
 * curve channels. The channel counts read front() and back(), so the list must not be empty.
 */
#include "cmm/transform/chain/operation_list.h"

#include "cmm/transform/grid/grid_interpolation.h"

namespace kova::cmm {

int32_t InputChannels(const CmmOperationList& operations) {
    return SpaceChannelCount(operations.front().input_space);
}

int32_t OutputChannels(const CmmOperationList& operations) {
    return SpaceChannelCount(operations.back().output_space);
}

bool FitsMatrixStage(const CmmOperationList& operations) {
    return std::ranges::all_of(operations, [&](const CmmOperation& operation) {
        // Position is told by comparing addresses, so in a list of one operation that operation is
        // both ends and may be curves.
        const bool at_an_end = &operation == &operations.front() || &operation == &operations.back();
        return operation.Is<MatrixOperation>() || (at_an_end && operation.IsCurves());
    });
}

// The search starts at `low`, so a list without grids gives `low`. With bounds 17 and 33, a first
// axis of 65 points gives 33.
int32_t MaxGridPoints(const CmmOperationList& operations, int32_t low, int32_t high) {
    int32_t points = low;
    for (const CmmOperation& operation : operations)
        if (const auto* grid = std::get_if<ColourGrid>(&operation.data))
            points = std::max(points, grid->points.front());
    return std::min(points, high);
}

CmmCurveSet IdentityCurveSet(int32_t channels) {
    std::vector<int32_t> table(UINT8_MAX + 1);
    for (int32_t level = 0; level <= UINT8_MAX; ++level) table[level] = level * BYTE_TO_TABLE;
    return {std::vector(channels, table)};
}

// Only for curve operations: with other data std::get throws std::bad_variant_access.
int32_t EvaluateCurveChannel(const CmmOperation& operation, size_t channel, int32_t value, BitDepths bits) {
    if (const auto* sampled = std::get_if<CmmCurveSet>(&operation.data))
        return EvaluateCurveGrid(sampled->tables[channel], value, bits);
    return EvaluateParametricCurve(std::get<ParametricCurveSet>(operation.data).curves[channel], value, bits);
}

}  // namespace kova::cmm
