// KOVA_MW's speed in bytes of halftoned input, on one thread.
#include <benchmark/benchmark.h>

#include "samples/blue_noise.h"
#include "samples/microweave_container.h"
#include "samples/photograph.h"
#include "samples/weave_designs.h"
#include "tests/support/tavi_rig.h"

namespace kova::microweave {
namespace {

// A multiple of four, so that rasters of two-bit dots fill their bytes exactly: 5760 / 4 = 1440
// bytes.
constexpr int WIDTH = 5760;
constexpr int RASTERS = 1024;
constexpr int INKS = 4;
constexpr uint8_t INK_CODES[INKS] = {0, 1, 2, 3};

// A photograph through a blue-noise screen, in three dot sizes, with `coverage` percent as its darkest tone.
test::DotPage ScreenedPhotograph(int coverage) {
    const auto image = samples::MakePhotograph(WIDTH, RASTERS, INKS);
    const auto screen = samples::MakeBlueNoise();
    constexpr int SIZE = samples::BLUE_NOISE_SIZE;
    constexpr int FULL = 4080;
    test::DotPage page{2, WIDTH / 4, INKS, RASTERS};
    for (int y = 0; y < RASTERS; ++y) {
        for (int ink = 0; ink < INKS; ++ink) {
            const auto raster = page.Raster(ink, y);
            for (int x = 0; x < WIDTH; ++x) {
                // An ink value of 255 stands for three full dots, 3 * 4080 = 12240, before
                // coverage is applied; at 40 percent that leaves 4896.
                const int amount = image[(y * WIDTH + x) * INKS + ink] * 3 * FULL / 255 * coverage / 100;
                // Adding the screen value before the division dithers between two neighbouring
                // codes: 4896 gives code 1 where the screen holds less than 3264 and code 2 from
                // there on. The code fits its two bits as long as screen values stay below FULL.
                // Each ink reads the screen 31 rows further down, so that the inks do not share
                // their thresholds.
                const int code = (amount + screen[(y + 31 * ink) % SIZE * SIZE + x % SIZE]) / FULL;
                // The leftmost dot takes the top bits: x = 5 lands in byte 1, shifted by 4. The OR
                // needs a page that starts out zeroed.
                raster[x / 4] |= static_cast<uint8_t>(code << (6 - x % 4 * 2));
            }
        }
    }
    return page;
}

// The caller has already started the job, so the timed loop holds page printing alone.
void PrintPages(benchmark::State& state, test::TaviRig& rig, const test::DotPage& page) {
    size_t printed = 0;
    for (auto _ : state) {
        if (rig.PrintPage(page, INK_CODES, 0, 2) != TAVI_OK) return state.SkipWithError("the page failed");
        // Overwritten by each page, so the out/in ratio rests on the last one.
        printed = rig.output.size();
        rig.output.clear();
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(page.bytes));
    state.counters["out/in"] = static_cast<double>(printed) / static_cast<double>(page.bytes.size());
}

void SimpleTransform(benchmark::State& state) {
    const test::DotPage page = ScreenedPhotograph(static_cast<int>(state.range(0)));
    test::TaviRig rig;
    rig.resources[SIMPLE_TRANSFORM_TABLE_KEY] =
        samples::BuildSimpleTransformTable({.compression = static_cast<int8_t>(state.range(1))});
    rig.StartJob(page, INSTRUCTION_SIMPLE_TRANSFORM);
    rig.Set(SetKind::BITLEN, page.bits);
    PrintPages(state, rig, page);
}

BENCHMARK(SimpleTransform)
    ->ArgNames({"coverage", "compression"})
    ->ArgsProduct({{10, 40, 100}, {3, -2}})
    ->Unit(benchmark::kMillisecond);

void PassInterleaving(benchmark::State& state) {
    const test::DotPage page = ScreenedPhotograph(40);
    const auto planes = static_cast<int>(state.range(0));
    const auto overlap = static_cast<int>(state.range(1));
    // The overlap comes on top of 164 nozzles, so that number outside the overlap is the same in
    // all cases: an overlap of 40 gives 204.
    samples::WeaveDesign design = samples::InterleavedWeave(
        {.nozzles = 164 + overlap, .pitch = 3, .planes = planes, .overlap = overlap, .row_offsets = {0, 2, 4, 6}});
    test::TaviRig rig;
    rig.resources[WEAVE_RESOURCE_KEY] = BuildWeaveResource(design);
    rig.StartJob(page, 0);
    PrintPages(state, rig, page);
}

BENCHMARK(PassInterleaving)
    ->ArgNames({"planes", "overlap"})
    ->ArgsProduct({{1, 2, 4}, {0, 40}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kova::microweave
