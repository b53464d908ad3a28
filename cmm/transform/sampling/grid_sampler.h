// Evaluates an operation list at every node of a grid.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "cmm/transform/chain/operation_evaluator.h"
#include "cmm/transform/sampling/grid_placement.h"

namespace kova::cmm {

inline constexpr int32_t MAX_PLACED_POINTS = 33;

struct UniformNodes {
    std::vector<int32_t> points;  // for each input of the list
};

// Any colours of the connection space, one for each node.
struct ListedNodes {
    std::vector<int32_t> points;
    SpaceId grid_space = SpaceId::Lab;   // what the grid calls its input
    SpaceId value_space = SpaceId::Lab;  // Lab or XYZ
    int32_t value_bits = TABLE_BITS;
    std::vector<std::array<int32_t, 3>> colours;
};

struct GridRequest {
    std::variant<UniformNodes, GridPlacement, ListedNodes> nodes;
    EntryFormat format = EntryFormat::Int32;
    int32_t value_bits = TABLE_BITS;

    EvaluationOptions evaluation;
    bool black_ramp = false;
    bool neutral_gray_axis = false;  // takes effect from RGB to RGB
    // Makes the grid hold one value: the Lab distance between the input of this operation and the list's output.
    std::optional<size_t> gamut_reference;
};

GridRequest UniformRequest(const CmmOperationList& operations, int32_t points);

// Throws UnsupportedElement for a request that does not fit the list, CannotBuild for a grid that is too large.
CmmGrid SampleOperationGrid(const GridRequest& request, const CmmOperationList& operations);

}  // namespace kova::cmm
