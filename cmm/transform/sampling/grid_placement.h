// Node positions that make a grid dense where its chain bends and sparse where it is straight.
#pragma once

#include <cstdint>
#include <vector>

#include "cmm/transform/chain/operation_list.h"

namespace kova::cmm {

enum class PlacementMode : int32_t {
    ByCurvature,  // for chains between RGB and SpaceId::LumaChroma
    ByCurve,      // for chains from RGB to RGB
};

struct PlacementRequest {
    EntryFormat format = EntryFormat::Int32;  // Byte gives 8-bit positions, the others 16-bit ones
    int32_t value_bits = TABLE_BITS;
    PlacementMode mode = PlacementMode::ByCurve;
    std::vector<int32_t> points;  // for each input, at least 2
};

struct GridPlacement {
    int32_t value_bits = TABLE_BITS;
    std::vector<std::vector<int32_t>> positions;  // for each input
};

// Chains that the mode does not cover get even positions. Throws UnsupportedElement for an unknown mode or format and
// CannotBuild for lack of memory.
GridPlacement SelectRgbGridNodes(const PlacementRequest& request, const CmmOperationList& operations);

}  // namespace kova::cmm
