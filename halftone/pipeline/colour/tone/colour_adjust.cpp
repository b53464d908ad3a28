/*
 * Rewrites an RGB table so that each node holds the inks of the colour that the host's adjustments
 * move it to. AdjustColourLut first checks the ranges, then builds ChannelCurves for the grid and
 * resamples it, and does the same for a gray axis with curves of its own. Both resamplings read
 * from a copy and write in place, so a failure on the way leaves a table partly rewritten and the
 * caller must drop it.
 */
#include "halftone/pipeline/colour/tone/colour_adjust.h"

#include <algorithm>

#include "halftone/pipeline/colour/lut/grid_interpolation.h"
#include "halftone/pipeline/colour/tone/channel_curves.h"

namespace kova::halftone {
namespace {

constexpr DetailCode ADJUSTMENT_OUT_OF_RANGE{9031, 2040001};
constexpr DetailCode GAMMA_OUT_OF_RANGE{9032, 2040002};
constexpr DetailCode COLOUR_IN_MONOCHROME{9033, 2040003};

// Also keeps the divisor behind the curve slopes between 50 and 100.
constexpr int32_t MAX_ADJUSTMENT = 50;

std::optional<DetailCode> FindFault(const NqmColorAdj& adjust, bool monochrome) {
    const auto in_range = [](int32_t value) { return value >= -MAX_ADJUSTMENT && value <= MAX_ADJUSTMENT; };
    const std::array colour{adjust.saturation, adjust.r_strength, adjust.g_strength, adjust.b_strength};
    if (!in_range(adjust.brightness) || !in_range(adjust.contrast)) return ADJUSTMENT_OUT_OF_RANGE;
    if (!std::ranges::all_of(colour, in_range)) return ADJUSTMENT_OUT_OF_RANGE;
    if (adjust.gamma != GAMMA_OF_TABLE && !IsInputGamma(adjust.gamma)) return GAMMA_OUT_OF_RANGE;
    // A monochrome job may change brightness, contrast and gamma, but saturation and all three
    // channel strengths must be 0.
    if (monochrome && colour != decltype(colour){}) return COLOUR_IN_MONOCHROME;
    return std::nullopt;
}

// Interpolates the values themselves, not their amounts, with weights in units of the cell's red edge.
bool InterpolateValues(const LevelTable& grid, RgbLevels colour, std::span<uint16_t> inks) {
    std::array<AxisPosition, 3> position;
    uint32_t weight_total = 0;
    for (size_t axis = 0; axis < position.size(); ++axis) {
        const LevelCell cell = grid.FindCell(colour[axis]);
        // A cell without extent would divide by zero just below.
        if (cell.size == 0) return false;
        if (axis == 0) weight_total = cell.size;
        // Cells may differ in size between axes, so offsets are brought to the red edge before
        // they are compared as weights. Offset 8 in a cell of 32 becomes 4 when the red cell is
        // 16.
        position[axis] = {cell.lower, cell.offset * weight_total / cell.size};
    }

    const Tetrahedron tetrahedron = LocateTetrahedron(position, grid.LevelCount(), weight_total);
    // The two depths round differently. With weights 1 and 2 of 3 on two nodes of value 100,
    // dividing each term gives 33 + 66 = 99, dividing the sum gives 100.
    const bool divides_each_term = grid.depth == LutDepth::Words;
    for (size_t ink = 0; ink < inks.size(); ++ink) {
        uint32_t sum = 0;
        for (const auto& [node, weight] : tetrahedron) {
            const uint32_t term = weight * grid.Row(node)[ink];
            sum += divides_each_term ? term / weight_total : term;
        }
        inks[ink] = static_cast<uint16_t>(divides_each_term ? sum : sum / weight_total);
    }
    return true;
}

bool ResampleGrid(LevelTable& grid, const ChannelCurves& curves) {
    // The copy is needed because an adjusted colour may fall among nodes that the loop has already
    // overwritten.
    const LevelTable source = grid;
    const size_t last_node = grid.RowCount() - 1;
    size_t node = 0;
    for (const uint32_t red : source.levels) {
        for (const uint32_t green : source.levels) {
            for (const uint32_t blue : source.levels) {
                const RgbLevels colour{red, green, blue};
                // The first node is black and the last is white, given red outermost and blue
                // innermost; both look up their own colour and skip the curves.
                const bool anchored = node == 0 || node == last_node;
                if (!InterpolateValues(source, anchored ? colour : curves.Adjust(colour), grid.Row(node))) return false;
                ++node;
            }
        }
    }
    return true;
}

bool ResampleGrayAxis(LevelTable& axis, const ChannelCurves& curves) {
    const LevelTable source = axis;
    for (size_t row = 0; row < source.RowCount(); ++row) {
        const bool anchored = row == 0 || row + 1 == source.RowCount();
        // Any channel would do here, because the curves passed in have no channel strengths and
        // are alike.
        const LevelCell cell = source.FindCell(anchored ? source.levels[row] : curves.Map(0, source.levels[row]));
        if (cell.size == 0) return false;
        for (int ink = 0; ink < source.ink_count; ++ink) {
            axis.Row(row)[ink] =
                static_cast<uint16_t>(cell.Blend(source.Row(cell.lower)[ink], source.Row(cell.lower + 1)[ink]));
        }
    }
    return true;
}

}  // namespace

bool CheckColorAdjust(const NqmColorAdj& adjust, bool monochrome, EngineBuild build) {
    const auto fault = FindFault(adjust, monochrome);
    if (fault) build.Fail(*fault);
    return !fault;
}

bool AdjustColourLut(LevelTable& grid, std::optional<LevelTable>& gray_axis, const NqmColorAdj& adjust, bool monochrome,
                     EngineBuild build) {
    if (!CheckColorAdjust(adjust, monochrome, build)) return false;
    if (!ResampleGrid(grid, ChannelCurves(adjust, grid.gamma, grid.depth, build))) return false;
    if (!gray_axis) return true;

    // Saturation cannot move a gray, and channel strengths have no place on an axis with one
    // input, so both are left out.
    const NqmColorAdj tone_only{.gamma = adjust.gamma, .brightness = adjust.brightness, .contrast = adjust.contrast};
    return ResampleGrayAxis(*gray_axis, ChannelCurves(tone_only, gray_axis->gamma, gray_axis->depth, build));
}

}  // namespace kova::halftone
