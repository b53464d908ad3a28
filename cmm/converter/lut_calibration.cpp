/*
 * Bends a CMYK LUT by an ICC profile without changing its grid. The coordinates of all nodes go
 * through the profile as one batch of pixels, the old LUT is sampled at the places that come back,
 * and the samples become the node values. The document is written last, and the interpolator works
 * on its own copy of the old table.
 */
#include "cmm/converter/lut_calibration.h"

#include <algorithm>
#include <vector>

#include "cmm/codec/packed_table.h"
#include "cmm/converter/lut_interpolator.h"
#include "cmm/converter/profile_transform.h"

namespace kova::cmm {
namespace {

using Grid = LutInterpolator::Grid;

// The profile takes the coordinates as 8-bit pixels.
bool FitsBytes(const Grid& grid) {
    // Looks only at the last coordinate and needs a non-empty, ascending axis, which
    // LutInterpolator::Init has checked by then.
    return std::ranges::all_of(grid, [](const std::vector<int32_t>& axis) { return axis.back() <= UINT8_MAX; });
}

// In the order in which the nodes are stored.
std::vector<CmykPixel> NodeCoordinates(const Grid& grid) {
    std::vector<CmykPixel> nodes;
    nodes.reserve(grid[0].size() * grid[1].size() * grid[2].size() * grid[3].size());
    // Black varies fastest, as the interpolator's default node order expects. Nine points per axis
    // make 6561 nodes.
    for (const uint8_t cyan : grid[0]) {
        for (const uint8_t magenta : grid[1]) {
            for (const uint8_t yellow : grid[2]) {
                for (const uint8_t black : grid[3]) nodes.push_back({cyan, magenta, yellow, black});
            }
        }
    }
    return nodes;
}

std::vector<int32_t> Resample(const LutInterpolator& lut, std::span<const CmykPixel> places, size_t output_count) {
    std::vector<int32_t> values;
    values.reserve(places.size() * output_count);
    std::vector<double> outputs(output_count);
    for (const CmykPixel& place : places) {
        LutInterpolator::Point point;
        std::ranges::copy(place, point.begin());
        lut.Evaluate(point, outputs);
        // Adding a half before the truncation rounds to the nearest ink value: 99.6 becomes 100.
        for (const double output : outputs) values.push_back(static_cast<int32_t>(output + 0.5));
    }
    return values;
}

bool CalibrateLut(std::span<const uint8_t> profile, ColourSetDocument& document) {
    if (document.LutInputCount() != LutInterpolator::INPUTS || document.LutOutputCount() == 0) return false;
    Grid grid;
    for (size_t axis = 0; axis < grid.size(); ++axis) grid[axis] = document.LutGridValues(axis);
    LutInterpolator lut;
    if (!lut.Init(grid, document.LutOutputCount(), document.LutTable()) || !FitsBytes(grid)) return false;

    const std::vector<CmykPixel> nodes = NodeCoordinates(grid);
    std::vector<CmykPixel> moved(nodes.size());
    // The short circuit keeps the table from being replaced when the profile fails.
    return ProfileTransform(profile).Convert(nodes, moved) == CmmError::None &&
           document.SetLutTable(Resample(lut, moved, document.LutOutputCount()));
}

}  // namespace

ConverterError ApplyCalibration(std::span<const uint8_t> calibration, ColourSetDocument& document) {
    if (calibration.empty()) return CONV_ERR_NO_DATA;
    ByteBuffer profile;
    // Failed unpacking, an unsuitable LUT and a failed transform all end in the same error; only a
    // missing calibration has its own.
    return UnpackTable(calibration, profile) == 0 && CalibrateLut(profile, document) ? CONV_OK : CONV_ERR_CALIBRATION;
}

}  // namespace kova::cmm
