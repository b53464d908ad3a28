// The colour management module on one thread: pixels through the three main kernels, and the making of transforms.

#include <benchmark/benchmark.h>

#include "cmm/cmm_interface.h"
#include "samples/icc_profiles.h"
#include "samples/photograph.h"

namespace kova::cmm {
namespace {

using namespace samples;

constexpr int32_t WIDTH = 2048;
constexpr int32_t HEIGHT = 512;

// What MakeTransform() needs. The profiles are in the order in which colours pass through them; a
// device link is a chain by itself.
struct Chain {
    std::vector<IccBytes> profiles;
    CmmQuality quality;
    uint32_t options = 0;
};

Chain RgbToCmyk() {
    return {{StandardRgbProfile().Build(), PrinterProfile().Build()}, CmmQuality::High, CMM_OPTION_TETRAHEDRAL};
}

Chain RgbToRgb() {
    return {{StandardRgbProfile().Build(), WideRgbProfile().Build()}, CmmQuality::High};
}

Chain CmykLink() {
    return {{CmykLinkProfile(SmoothInkCorrection)}, CmmQuality::High};
}

// Used only to time the making of the transform, not the conversion of pixels.
Chain BlackPreservingChain() {
    return {{PrinterProfile().Build(), PrinterProfile({.dot_gain = 2.0}).Build()},
            CmmQuality::Normal,
            CMM_OPTION_PRESERVE_BLACK};
}

// Empty on failure.
CmmTransformHandle MakeTransform(const Chain& chain) {
    // The entries hold plain pointers to what these handles own, so `profiles` has to live until
    // CmmCreateTransform() has returned.
    std::vector<CmmProfileHandle> profiles;
    std::vector<CmmProfileEntry> entries;
    for (const IccBytes& bytes : chain.profiles) {
        CmmOpenProfile({.address = bytes.data(), .size = static_cast<int32_t>(bytes.size())}, &profiles.emplace_back());
        entries.push_back({profiles.back().get()});
    }
    CmmTransformOptions options = {chain.options};
    CmmTransformHandle transform;
    if (CmmCreateTransform(entries, chain.quality, &options, &transform) != CmmError::None) transform.reset();
    return transform;
}

// `inputs` and `outputs` are channel counts and must agree with the two ends of the chain, since
// the pixel format is derived from them alone. Three channels mean Rgb8, any other number Cmyk8.
// For 3 to 4 channels the lines are 6144 and 8192 bytes long.
void Convert(benchmark::State& state, Chain (*chain)(), int32_t inputs, int32_t outputs) {
    const auto code = [](int32_t channels) { return channels == 3 ? PixelFormatCode::Rgb8 : PixelFormatCode::Cmyk8; };
    const CmmPixelFormat format = {WIDTH,        HEIGHT, WIDTH * inputs, WIDTH * outputs,
                                   code(inputs), inputs, code(outputs),  outputs};
    const CmmTransformHandle transform = MakeTransform(chain());
    CmmConverterHandle converter;
    if (CmmCreateConverter(transform.get(), &format, 0, &converter) != CmmError::None)
        return state.SkipWithError("no converter");

    const std::vector<uint8_t> source = MakePhotograph(WIDTH, HEIGHT, inputs);
    std::vector<uint8_t> destination(WIDTH * HEIGHT * outputs);
    for (auto _ : state) {
        if (CmmConvert(converter.get(), HEIGHT, source.data(), destination.data()) != CmmError::None)
            return state.SkipWithError("no conversion");
    }
    // The library multiplies this by the iterations and divides by the time: 1048576 pixels for
    // each pass become pixels per second.
    state.counters["pixels"] = benchmark::Counter(WIDTH * HEIGHT, benchmark::Counter::kIsIterationInvariantRate);
}

// The profile bytes are built once, before the loop. Each iteration opens them, creates the
// transform and destroys it again, so all three are in the measured time.
void CreateTransform(benchmark::State& state, Chain (*make_chain)()) {
    const Chain chain = make_chain();
    for (auto _ : state) {
        if (!MakeTransform(chain)) return state.SkipWithError("no transform");
    }
}

BENCHMARK_CAPTURE(Convert, Tetrahedral3x4_8to8, RgbToCmyk, 3, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, Matrix3x3_8to8, RgbToRgb, 3, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, Trilinear4x4_8to8, CmykLink, 4, 4)->Unit(benchmark::kMillisecond);
// The first CmykLink is only the name of the case in the report; the second is the function that
// builds the chain.
BENCHMARK_CAPTURE(CreateTransform, CmykLink, CmykLink)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CreateTransform, RgbToCmyk, RgbToCmyk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CreateTransform, BlackPreserving, BlackPreservingChain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kova::cmm
