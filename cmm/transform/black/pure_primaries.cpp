#include "cmm/transform/black/pure_primaries.h"

#include <cmath>

#include "base/util/arithmetic.h"
#include "cmm/icc/cmm_error.h"
#include "cmm/icc/maths/grid_layout.h"

namespace kova::cmm {
namespace {

constexpr double MAX_SCALE = 1.1;
// In nodes.
constexpr int32_t MAX_REACH = 4;

Cmyk OnAxis(Ink primary, int32_t position) {
    Cmyk index{};
    index[primary] = position;
    return index;
}

void FadeAround(Ink primary, int32_t position, double boost, ColourGrid& link) {
    constexpr std::array<int32_t, 3> NEIGHBOURHOOD = {MAX_REACH + 1, MAX_REACH + 1, MAX_REACH + 1};
    const double reach = std::min(position, MAX_REACH);
    std::array<int32_t, 3> offset{};
    while (NextNode(offset, NEIGHBOURHOOD)) {
        const double distance = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
        // From 0 on the axis to 1 at the edge of the reach.
        const double kept = distance < reach ? distance * (2 * reach - distance) / (reach * reach) : 1;
        Cmyk index = OnAxis(primary, position);
        for (size_t i = 0; i < offset.size(); ++i) index[(primary + 1 + i) % INK_COUNT] = offset[i];
        const InkNode node = NodeAt(link, index);
        for (size_t ink = 0; ink < INK_COUNT; ++ink)
            node[ink] = SaturatingCast<uint16_t>(node[ink] * (ink == primary ? (1 - kept) * boost + 1 : kept));
    }
}

}  // namespace

void PurifyPrimaryAxis(Ink primary, ColourGrid& link) {
    Require(std::ranges::min(link.points) > MAX_REACH, CmmError::UnsupportedElement);
    const int32_t points = link.points[primary];
    const double solid = NodeAt(link, OnAxis(primary, points - 1))[primary] / double{TABLE_MAX};
    const double scale = solid == 0 ? 1 : std::clamp(1 / solid, 1.0, MAX_SCALE);

    for (int32_t position = 0; position < points; ++position) {
        const InkNode node = NodeAt(link, OnAxis(primary, position));
        const double amount = position == 0 ? 0 : scale * node[primary] / TABLE_MAX;
        std::ranges::fill(node, 0);
        node[primary] = SaturatingCast<uint16_t>(TABLE_MAX * amount);
        if (position > 0) FadeAround(primary, position, scale - 1, link);
    }
}

}  // namespace kova::cmm
