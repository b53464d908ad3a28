// Colour separation of a photograph with the sample printer's tables, in input pixels per second of processor time,
// and the start of a job, most of which is building those tables.

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/colour_pipeline.h"
#include "halftone/resources/colour_set.h"
#include "samples/photograph.h"
#include "tests/support/nqm_rig.h"

namespace kova::halftone {
namespace {

// HEIGHT has to be a multiple of InkPlaneBuffer::ROWS, since Separate hands over full bands only.
constexpr int WIDTH = 5760;
constexpr int HEIGHT = 256;
constexpr int PIXEL_BYTES = 4;
// The lightest eighth of an ink's values.
constexpr int32_t THRESHOLD_LEVEL = 32;

// One benchmark case. The defaults give RGB input, four inks and scale 1, and each case names just
// the fields in which it differs.
struct Job {
    int32_t input_type = INPUT_TYPE_RGB;
    bool six_inks = false;
    int32_t scale = 1;
    bool threshold = false;
    bool blank = false;

    // Pixels take four bytes for RGB as well, so the same photograph buffer serves both input
    // types.
    NqmImage Image() const { return {input_type, 1, PIXEL_BYTES, 0, WIDTH}; }
    // The medium follows from the ink count, and ColourSetBytes uses it again as an offset. Ink
    // set, medium and colour set therefore change together.
    int32_t Medium() const { return six_inks ? samples::SAMPLE_MEDIA_GLOSSY : samples::SAMPLE_MEDIA_PLAIN; }

    NqmHalftone Halftone() const {
        const int32_t intent = input_type == INPUT_TYPE_RGB ? samples::SAMPLE_INTENT_RGB : samples::SAMPLE_INTENT_CMYK;
        return test::HalftoneOf({.media_type = Medium(), .intent_type = intent},
                                six_inks ? samples::SAMPLE_INK_SET_SIX : samples::SAMPLE_INK_SET_FOUR, scale);
    }

    const samples::Resource& ColourSetBytes() const {
        const int32_t id =
            input_type == INPUT_TYPE_RGB ? samples::SAMPLE_RGB_COLOUR_SET : samples::SAMPLE_CMYK_COLOUR_SET;
        return samples::SampleHalftoneResources().resources.at(id + Medium());
    }
};

// The pipeline comes first because its conversion decides which kind of lookup table has to be
// created; the table is bound to it afterwards. Both are built with the pool, so the caller keeps
// the pool alive for as long as it uses the result.
ColourPipeline& BuildPipeline(const Job& job, const InkSetList& ink_set, MemoryPool& pool) {
    NqmValueBlock values{.blank_option = job.blank};
    // Only the first set of levels is filled, and it is the one handed to the grid below.
    if (job.threshold) values.threshold_levels[0].fill(THRESHOLD_LEVEL);
    ColourPipeline& pipeline = *BuildColourPipeline(job.Image(), job.Halftone(), {}, values, ink_set, pool);

    const ColourSet colour_set = ParseColourSet(job.ColourSetBytes(), NQM_BUILD).value();
    ColourLut* lut =
        CreateColourLut(colour_set, pipeline.conversion.GetLutKind(), job.Halftone(), {}, 0, ink_set, pool);
    lut->grid->threshold = values.threshold_levels[0];
    BindConversionLuts(pipeline.conversion, lut, nullptr, nullptr);
    return pipeline;
}

void Separate(benchmark::State& state, const Job& job) {
    MemoryPool pool;
    const InkSetList ink_set = CreateInkSetList(job.Halftone().output_type, job.Halftone().bit_per_color).value();
    const ColourPipeline& pipeline = BuildPipeline(job, ink_set, pool);

    // The lookup grid has one dimension per input channel, which gives the number of row pointers
    // per line.
    const int channels = GridDimension(pipeline.conversion.GetLutKind());
    const std::vector<uint8_t> pixels = samples::MakePhotograph(WIDTH, HEIGHT, PIXEL_BYTES);
    std::vector<const uint8_t*> rows;
    for (int line = 0; line < HEIGHT; ++line) {
        for (int channel = 0; channel < channels; ++channel)
            rows.push_back(&pixels[line * WIDTH * PIXEL_BYTES + channel]);
    }

    for (auto _ : state) {
        for (int line = 0; line < HEIGHT; line += InkPlaneBuffer::ROWS) {
            // Passes a full ROWS lines each time; a partial last band would read pointers past the
            // end of `rows`.
            const InputLines lines{&rows[line * channels], nullptr, WIDTH, 0, InkPlaneBuffer::ROWS, line};
            if (!SeparateBand(pipeline.conversion, *pipeline.ink_buffer, lines)) return state.SkipWithError("refused");
        }
    }
    // 1.47456 million pixels per iteration.
    state.counters["Mpixel"] = benchmark::Counter(WIDTH * HEIGHT / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The plain case is the baseline; the distance of the others from it shows what an option costs.
BENCHMARK_CAPTURE(Separate, rgb, Job{});
BENCHMARK_CAPTURE(Separate, rgb_threshold, Job{.threshold = true});
BENCHMARK_CAPTURE(Separate, rgb_six_inks, Job{.six_inks = true});
BENCHMARK_CAPTURE(Separate, rgb_scale_2, Job{.scale = 2});
BENCHMARK_CAPTURE(Separate, rgb_half_scale, Job{.scale = HALF_SCALE});
BENCHMARK_CAPTURE(Separate, cmyk, Job{.input_type = INPUT_TYPE_CMYK});
BENCHMARK_CAPTURE(Separate, cmyk_threshold, Job{.input_type = INPUT_TYPE_CMYK, .threshold = true});
BENCHMARK_CAPTURE(Separate, cmyk_blank, Job{.input_type = INPUT_TYPE_CMYK, .blank = true});
BENCHMARK_CAPTURE(Separate, cmyk_threshold_blank, Job{.input_type = INPUT_TYPE_CMYK, .threshold = true, .blank = true});
BENCHMARK_CAPTURE(Separate, cmyk_six_inks, Job{.input_type = INPUT_TYPE_CMYK, .six_inks = true});

// From creating the instance to deleting it, with packed resources.
void StartJob(benchmark::State& state, const Job& job) {
    // A local copy, so that switching to packed resources does not affect the other benchmarks.
    samples::HalftoneResources resources = samples::SampleHalftoneResources();
    resources.packed = true;
    test::NqmRig rig(resources, job.Image(), job.Halftone());
    for (auto _ : state) {
        if (rig.Start() != 0) return state.SkipWithError("the job did not start");
        // Leaves null in the rig, so that no pointer to the deleted instance remains there for the
        // next start or the rig's own clean-up.
        NQM_DeleteInstance(std::exchange(rig.instance, nullptr));
    }
}

BENCHMARK_CAPTURE(StartJob, rgb, Job{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartJob, rgb_six_inks, Job{.six_inks = true})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartJob, cmyk, Job{.input_type = INPUT_TYPE_CMYK})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kova::halftone
