#include "cmm/transform/black/colorimetric_black.h"

#include <cmath>

#include "base/util/arithmetic.h"
#include "cmm/icc/maths/grid_layout.h"
#include "cmm/transform/black/cmy_search.h"

namespace kova::cmm {
namespace {

constexpr int32_t LAST_NODE = LINK_POINTS - 1;
constexpr int32_t MAX_TRIALS = 20;
// The share of a node's own black follows a logistic curve of its distance from the black axis, which every further
// trial makes steeper.
constexpr double STEEPNESS_PER_TRIAL = 0.4;
constexpr double HALF_SHARE_DISTANCE = 4;
constexpr double WHOLE_SHARE = 0.98;
// The share of its own black that the black ramp's far corner keeps.
constexpr double RAMP_CORNER_SHARE = 0.125;

using InkFractions = std::array<double, INK_COUNT>;
using AxisLightness = std::array<double, LINK_POINTS>;

double ProofLightness(const ColourGrid& proof, const InkFractions& inks) {
    std::array<double, 3> lab{};
    InterpolateGridDouble(proof, inks, lab);
    return lab[0];
}

// The fraction of black that prints as light as `node` does.
double MatchingBlack(const ColourGrid& proof, const AxisLightness& axis, InkNode node) {
    InkFractions inks;
    for (size_t ink = 0; ink < INK_COUNT; ++ink) inks[ink] = node[ink] / double{TABLE_MAX};
    const double lightness = ProofLightness(proof, inks);
    for (int32_t i = 0; i < LAST_NODE; ++i) {
        if (axis[i + 1] >= lightness || lightness > axis[i]) continue;
        const double lighter = (lightness - axis[i + 1]) / (axis[i] - axis[i + 1]);
        return ((1 - lighter) * (i + 1) + lighter * i) / LAST_NODE;
    }
    if (axis.front() < lightness) return 0;
    if (axis.back() > lightness) return 1;
    return (inks[CYAN] + inks[MAGENTA] + inks[YELLOW]) / 3 + inks[BLACK_INK];
}

int32_t MixBlack(int32_t axis_black, int32_t own_black, double own_share) {
    return std::max(SaturatingCast(axis_black * (1 - own_share) + own_black * own_share), 0);
}

void SetInks(InkNode node, const Cmy& inks, int32_t black) {
    std::ranges::copy(inks, node.begin());
    node[BLACK_INK] = black;
}

void SolveAtBlack(const CmySearch& search, InkNode node, int32_t black) {
    SetInks(node, search.SearchCmyForLab(black, search.LabOf(InksOf(node))).inks, black);
}

// Moves the black away from the axis's until the colour can be matched. False when it never could.
bool SolveNode(const CmySearch& search, InkNode node, int32_t axis_black, double distance) {
    const Cmyk plain = InksOf(node);
    const LabValue target = search.LabOf(plain);
    for (int32_t trial = 0; trial < MAX_TRIALS; ++trial) {
        const double own_share =
            1 / (1 + std::exp(-((STEEPNESS_PER_TRIAL * trial + 1) * distance - HALF_SHARE_DISTANCE)));
        if (own_share > WHOLE_SHARE) {
            SetInks(node, {plain[CYAN], plain[MAGENTA], plain[YELLOW]}, std::max(plain[BLACK_INK], 0));
            return true;
        }
        const int32_t black = MixBlack(axis_black, plain[BLACK_INK], own_share);
        const CmySearch::Result result = search.SearchCmyForLab(black, target);
        SetInks(node, result.inks, black);
        if (result.exact) return true;
    }
    return false;
}

void SolveBlackRampCorners(const CmySearch& search, std::span<int32_t> ramp) {
    Cmyk index{};
    while (NextNode(index, BLACK_RAMP_POINTS)) {
        const InkNode node = NodeAt(ramp, BLACK_RAMP_POINTS, index);
        if (IsOnBlackAxis(index) || index[BLACK_INK] == 0 || node[BLACK_INK] <= 0) continue;
        const double own_share = std::sqrt((index[CYAN] + index[MAGENTA] + index[YELLOW]) / 3.0) * RAMP_CORNER_SHARE;
        const int32_t axis_black = NodeAt(ramp, BLACK_RAMP_POINTS, {0, 0, 0, index[BLACK_INK]})[BLACK_INK];
        SolveAtBlack(search, node, MixBlack(axis_black, node[BLACK_INK], own_share));
    }
}

size_t NodeNumber(const Cmyk& index) {
    size_t number = 0;
    for (const int32_t position : index) number = number * LINK_POINTS + position;
    return number;
}

// The nearest solved node from `index` in one direction, or the end of the axis.
Cmyk SolvedNeighbour(const std::vector<bool>& unsolved, Cmyk index, size_t axis, int32_t step) {
    do {
        index[axis] += step;
    } while (index[axis] > 0 && index[axis] < LAST_NODE && unsolved[NodeNumber(index)]);
    return index;
}

bool SmoothNode(ColourGrid& link, const std::vector<bool>& unsolved, const Cmyk& index) {
    Cmy sums{};
    int32_t axes = 0;
    for (size_t axis = 0; axis < INK_COUNT; ++axis) {
        if (index[axis] == 0 || index[axis] == LAST_NODE) continue;
        const Cmyk low = SolvedNeighbour(unsolved, index, axis, -1);
        const Cmyk high = SolvedNeighbour(unsolved, index, axis, 1);
        const int32_t width = high[axis] - low[axis];
        for (size_t ink = 0; ink < sums.size(); ++ink)
            sums[ink] += (NodeAt(link, high)[ink] * (index[axis] - low[axis]) +
                          NodeAt(link, low)[ink] * (high[axis] - index[axis]) + width / 2) /
                         width;
        ++axes;
    }
    if (axes == 0) return false;
    for (size_t ink = 0; ink < sums.size(); ++ink) NodeAt(link, index)[ink] = (sums[ink] + axes / 2) / axes;
    return true;
}

}  // namespace

void RebuildBlackRamp(const ColourGrid& proof, CmmGrid& link) {
    AxisLightness axis;
    for (int32_t i = 0; i < LINK_POINTS; ++i) axis[i] = ProofLightness(proof, {0, 0, 0, i / double{LAST_NODE}});

    std::array<int32_t, LINK_POINTS> blacks{};
    for (int32_t i = 0; i < LINK_POINTS; ++i) {
        const InkNode node = NodeAt(link, {0, 0, 0, i});
        if (i > 0) blacks[i] = SaturatingCast<uint16_t>(MatchingBlack(proof, axis, node) * TABLE_MAX);
        SetInks(node, {}, blacks[i]);
    }
    for (int32_t i = 0; i < BLACK_RAMP_POINTS[BLACK_INK]; ++i)
        SetInks(NodeAt(link.black_ramp, BLACK_RAMP_POINTS, {0, 0, 0, i}), {},
                (blacks[i / 2] + blacks[(i + 1) / 2]) / 2);
}

void PreserveBlackInLinkGrid(const ColourGrid& proof, CmmGrid& link, const DarkestNode& darkest) {
    const CmySearch search(proof, darkest.sum);
    std::vector<bool> unsolved(link.entries.size() / INK_COUNT);
    Cmyk index{};
    while (NextNode(index, link.points)) {
        if (IsOnBlackAxis(index)) continue;
        const auto [c, m, y, k] = index;
        if (k == 0) {
            SolveAtBlack(search, NodeAt(link, index), 0);
        } else {
            const int32_t axis_black = NodeAt(link, {0, 0, 0, k})[BLACK_INK];
            unsolved[NodeNumber(index)] =
                !SolveNode(search, NodeAt(link, index), axis_black, std::sqrt(c * c + m * m + y * y));
        }
    }
    SmoothUnsolvedNodes(link, std::move(unsolved));
    SolveBlackRampCorners(search, link.black_ramp);
}

void SmoothUnsolvedNodes(ColourGrid& link, std::vector<bool> unsolved) {
    Cmyk index{};
    while (NextNode(index, link.points))
        if (unsolved[NodeNumber(index)] && SmoothNode(link, unsolved, index)) unsolved[NodeNumber(index)] = false;
}

}  // namespace kova::cmm
