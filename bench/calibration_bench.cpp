// The calibration of one colour set with a 17^4 table of four inks, from the packed resource to the packed result.
#include <benchmark/benchmark.h>

#include "cmm/converter/colour_converter.h"
#include "samples/halftone/colour_set_builder.h"
#include "samples/icc_profile_builder.h"
#include "samples/icc_profiles.h"

namespace kova::cmm {
namespace {

void CalibrateColourSet(benchmark::State& state) {
    const auto table = samples::CmykSeparationTable(samples::SampleInks::Four, 17);
    const ByteBuffer source = samples::PackResource(samples::ColourSetBuilder().Grid(table).Rstp().Build());
    const ByteBuffer link = samples::CmykLinkProfile(samples::SmoothInkCorrection);
    for (auto _ : state) {
        // A new converter for each iteration, so that opening the resource and setting the link
        // profile are timed along with the conversion. The inputs are made once, outside the loop.
        ColourConverter converter;
        int32_t size = 0;
        // The order matters: the resource is opened, then the calibration is set, then a call with
        // a null destination supplies `size` for the buffer that the second Convert() fills.
        if (converter.Open(source) != KOVA_OK ||
            converter.SetParam(ConverterParam::Calibration, static_cast<int32_t>(link.size()), link.data()) !=
                KOVA_OK ||
            converter.Convert(CONVERT_COLOUR_SET, size, nullptr) != KOVA_OK)
            return state.SkipWithError("the calibration failed");
        ByteBuffer result(size);
        converter.Convert(CONVERT_COLOUR_SET, size, result.data());
    }
}

BENCHMARK(CalibrateColourSet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kova::cmm
