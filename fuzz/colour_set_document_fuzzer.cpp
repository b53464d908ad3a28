// The colour-set document: reading, writing, the change of depth, and interpolation in whatever LUT it holds.

#include <algorithm>

#include "cmm/colourset/colour_set_document.h"
#include "cmm/converter/lut_interpolator.h"
#include "fuzz/fuzz_target.h"
#include "samples/halftone/colour_set_builder.h"
#include "tests/support/colour_set_bytes.h"

namespace kova::fuzz {
namespace {

using namespace cmm;

// Wherever the point lies, no result leaves the range of the stored values.
void Interpolate(const ColourSetDocument& document) {
    LutInterpolator::Grid grid;
    // The grid array has a fixed number of axes, so a LUT with any other input count is passed
    // over, as is one without outputs.
    if (document.LutInputCount() != grid.size() || document.LutOutputCount() == 0) return;
    for (size_t axis = 0; axis < grid.size(); ++axis) grid[axis] = document.LutGridValues(axis);
    const std::vector<int32_t> nodes = document.LutTable();
    LutInterpolator lut;
    if (!lut.Init(grid, document.LutOutputCount(), nodes)) return;

    const auto [least, most] = std::ranges::minmax(nodes);
    std::vector<double> outputs(document.LutOutputCount());
    // With nodes at 0, 128 and 255, the last point lies between nodes on three axes (200, 7 and
    // 99) and on a node in the third (128).
    for (const LutInterpolator::Point& point : {LutInterpolator::Point{}, {255, 255, 255, 255}, {200, 7, 128, 99}}) {
        lut.Evaluate(point, outputs);
        // Half a unit is left for rounding: stored values from 0 to 255 allow results above -0.5
        // and below 255.5.
        for (const double output : outputs) Expect(output > least - 0.5 && output < most + 0.5);
    }
}

}  // namespace

std::vector<Input> Seeds() {
    const auto two_inks = [](const test::Numbers& node) { return test::Numbers{node[0], node[3]}; };
    using namespace samples;
    return {test::ColourSetOfEveryKind(false), test::CmykColourSet({0, 128, 255}, {1, 2}, two_inks),
            test::CmykColourSet({0, 255}, {1, 2}, two_inks, "wlut"),
            ColourSetBuilder().Grid(CmykSeparationTable(SampleInks::Four, 2)).DoubleGamma().Gamma().Rstp().Build(),
            ColourSetBuilder().WideGrid(CmykSeparationTable(SampleInks::Four, 3)).Gamma().Rstp().Build()};
}

void Run(std::span<const uint8_t> input) {
    std::optional<ColourSetDocument> document = ColourSetDocument::Parse(input);
    if (!document) return;

    const Input written = document->Write();
    const std::optional<ColourSetDocument> reread = ColourSetDocument::Parse(written);
    // The second writing is compared with the first, not with the input, so a document laid out
    // differently from what Write produces still passes.
    Expect(reread && reread->Write() == written);

    Interpolate(*document);
    // Conversion changes the document in place, so it comes after the interpolation. It may
    // refuse, but what it accepts must still parse once written.
    if (document->ConvertTo(document->Depth() == TableDepth::Bits8 ? TableDepth::Bits16 : TableDepth::Bits8))
        Expect(ColourSetDocument::Parse(document->Write()).has_value());
}

}  // namespace kova::fuzz
