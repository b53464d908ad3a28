// Screening and error diffusion of four inks, in pixels of the page per second of processor time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "halftone/pipeline/stage/halftone_stage.h"
#include "halftone/resources/screen_set.h"
#include "samples/blue_noise.h"
#include "samples/dot_model.h"
#include "samples/photograph.h"

namespace kova::halftone {
namespace {

constexpr int WIDTH = 5760;
constexpr int HEIGHT = 256;
constexpr int INKS = 4;
constexpr int32_t INK_SET_CMYK = 1;

// Line after line, a row for each ink. Black starts in the middle tones, as it does in a real separation.
std::vector<uint8_t> InkRows() {
    const std::vector<uint8_t> pixels = samples::MakePhotograph(WIDTH, HEIGHT, INKS);
    std::vector<uint8_t> rows(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const size_t ink = i % INKS;
        const size_t pixel = i / INKS;
        // Black stays 0 up to a pixel value of 127, is 1 at 128 and reaches 255 at 255.
        const int value = ink == INKS - 1 ? std::max(2 * pixels[i] - 255, 0) : pixels[i];
        rows[(pixel / WIDTH * INKS + ink) * WIDTH + pixel % WIDTH] = static_cast<uint8_t>(value);
    }
    return rows;
}

const HalftoneCurves* SampleCurves(int bits, MemoryPool& pool) {
    DotSizeTable table;
    for (const samples::DotSizeModel& model : samples::MakeDotModel(bits)) {
        // Each dot model fills one column of the table. `size_count` is the index of that column
        // and may move on only after the levels and the volume have been stored.
        for (int level = 0; level < HALFTONE_LEVEL_COUNT; ++level)
            table.levels[level][table.size_count] = model.amounts[level];
        table.sizes[table.size_count++] = model.volume;
    }
    // All inks share the same table. The copy in the pool outlives this function, as the curves
    // built on it must.
    const DotSizeTableSet tables = pool.Copy(std::vector(INKS, table));
    return pool.New<HalftoneCurves>(tables, CreateToneCurveSet(tables, NQM_BUILD, pool).value());
}

// The thresholds, the offsets and the set are locals, so the returned tables, which are made in
// the pool, must not point back into them.
const ScreenTables* SampleScreens(const ScreenBuild& how, const InkSetList& ink_set, MemoryPool& pool) {
    const std::vector<uint16_t> thresholds = samples::MakeBlueNoise();
    const ScreenElement element{.width = samples::BLUE_NOISE_SIZE,
                                .height = samples::BLUE_NOISE_SIZE,
                                .data = {reinterpret_cast<const uint8_t*>(thresholds.data()), 2 * thresholds.size()}};
    const std::vector<uint8_t> offsets(INKS * VinfoElement::ROW_SIZE, 1);
    ScreenSet set{.vinfo = {offsets}, .process_order = ink_set.process_order};
    set.elements[0].fill(&element);
    return CreateScreenTables(&set, how, ink_set, pool);
}

void HalftoneFourInks(benchmark::State& state, int32_t ht_type, int32_t bits, int32_t h_resolution) {
    const NqmHalftone halftone{.output_type = INK_SET_CMYK,
                               .ht_type = ht_type,
                               .h_resolution = h_resolution,
                               .v_resolution = 720,
                               .bit_per_color = bits};
    MemoryPool pool;
    const InkSetList ink_set = CreateInkSetList(INK_SET_CMYK, bits).value();
    InkPlaneBuffer& planes = *CreateInkPlaneBuffer({.planes = INKS, .width = WIDTH}, pool);
    planes.SetInkPlaneRange(0, WIDTH);
    // The stage comes before its tables because the screens are made to its GetScreenBuild(). The
    // tables are then bound, and only error diffusion needs its methods created on top of that.
    HalftoneStage& stage = *CreateHalftoneStage(halftone, ConversionModel::Rgb, WIDTH, 1, ink_set, pool);
    HalftoneTables tables{.screens = SampleScreens(stage.GetScreenBuild(), ink_set, pool)};
    tables.curves[0][0] = SampleCurves(bits, pool);
    stage.BindHalftoneTables(tables, pool);
    if (halftone.IsErrorDiffusion()) stage.CreateDiffusionMethods(planes, pool);

    const std::vector<uint8_t> ink_rows = InkRows();
    std::array<uint8_t*, InkPlaneBuffer::ROWS * INKS> output{};
    // Room for one packed row of one ink: 1440 bytes at 2 bits per pixel, 720 at 1 bit.
    for (uint8_t*& row : output) row = pool.NewArray<uint8_t>(WIDTH * bits / 8).data();

    for (auto _ : state) {
        for (int line = 0; line < HEIGHT; line += InkPlaneBuffer::ROWS) {
            // The copying is part of the measured time. `i` counts through the inks of a row and
            // then the rows, as InkRows() lays them out: 5 is ink 1 of row 1. Whole bands are
            // copied, so HEIGHT has to be a multiple of InkPlaneBuffer::ROWS, or the last one
            // would read past the end.
            for (int i = 0; i < std::ssize(output); ++i)
                std::copy_n(&ink_rows[(line * INKS + i) * WIDTH], WIDTH, planes.GetInkPlane8(i % INKS, i / INKS));
            if (!stage.HalftoneBandRows(planes, output.data(), nullptr, InkPlaneBuffer::ROWS, line))
                return state.SkipWithError("the stage refused a band");
        }
    }
    // 5760 * 256 pixels are 1.47456 million for each iteration. A pixel counts once, not once for
    // each ink.
    state.counters["Mpixel"] = benchmark::Counter(WIDTH * HEIGHT / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The last two arguments are the bits per pixel and the horizontal resolution. The width in pixels
// is the same in all cases, so their rates can be compared.
BENCHMARK_CAPTURE(HalftoneFourInks, screen_2_bits, HT_TYPE_SCREEN, 2, 720);
BENCHMARK_CAPTURE(HalftoneFourInks, screen_1_bit, HT_TYPE_SCREEN, 1, 720);
BENCHMARK_CAPTURE(HalftoneFourInks, diffusion_mode_6_2_bits, HT_TYPE_DIFFUSION_6, 2, 720);
BENCHMARK_CAPTURE(HalftoneFourInks, diffusion_mode_5_2_bits, HT_TYPE_DIFFUSION_5, 2, 720);
BENCHMARK_CAPTURE(HalftoneFourInks, diffusion_mode_6_1_bit, HT_TYPE_DIFFUSION_6, 1, 720);
BENCHMARK_CAPTURE(HalftoneFourInks, diffusion_1440_by_720_2_bits, HT_TYPE_DIFFUSION_6, 2, 1440);

}  // namespace
}  // namespace kova::halftone
