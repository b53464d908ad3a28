// A whole page through the public interface, from instance creation to deletion, with the output discarded.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>

#include "include/kova/kova.h"
#include "samples/photograph.h"
#include "samples/sample_printer.h"

namespace kova {
namespace {

constexpr int32_t WIDTH = 5760;
constexpr int32_t HEIGHT = 7920;
constexpr int32_t TALL_HEIGHT = 4 * HEIGHT;
constexpr int32_t BAND_LINES = 256;
constexpr int32_t PIXEL_BYTES = 4;
constexpr int32_t LINE_BYTES = WIDTH * PIXEL_BYTES;

// A host holds a band or two, not the page, so these bands take turns. They count towards the peak memory.
constexpr int32_t HELD_LINES = 2 * BAND_LINES;

// The photograph fills all four bytes of a pixel, but only three are colour. The fourth is cleared
// so that every pixel carries the same value there.
std::vector<uint8_t> MakeBands() {
    std::vector<uint8_t> pixels = samples::MakePhotograph(WIDTH, HELD_LINES, PIXEL_BYTES);
    for (size_t intent = PIXEL_BYTES - 1; intent < pixels.size(); intent += PIXEL_BYTES) pixels[intent] = 0;
    return pixels;
}

// Drops the bytes and returns 1 each time, which keeps the speed of a disk or device out of the
// figures.
int32_t KOVA_CALL Discard(void*, const uint8_t*, int32_t) {
    return 1;
}

// Start, bands from top to bottom, then end. The first error returns at once and leaves the page
// open; PrintJob then skips the remaining calls and deletes the instance. The tests on the bare
// code rely on success being zero.
KovaErrorCode PrintPage(KovaHandle kova, int32_t height, const std::vector<uint8_t>& pixels) {
    constexpr int32_t DPI = samples::SAMPLE_PRINT_RESOLUTION;
    const int32_t channels = KOVA_CH_RGB;
    const int32_t inks = KOVA_INKSET_ALL;
    const IMAGE_INFO image = {DPI, DPI, WIDTH, height, KOVA_DATA_RGB, 1, &channels, PIXEL_BYTES};
    const CONV_INFO conversion = {0, 1, &inks, samples::REPRODUCTION_COLOR};
    BASE_INFO paper = {samples::PAPER_CUSTOM, 1, 1};
    if (const KovaErrorCode code = KOVA_StartPage(kova, &paper, 1, &image, 1, &conversion)) return code;

    for (int32_t top = 0; top < height; top += BAND_LINES) {
        const area_info area = {{0, top, WIDTH, std::min(top + BAND_LINES, height)}, {KOVA_NO_CLIP}};
        const bandbmp_info band = {&pixels[static_cast<size_t>(top % HELD_LINES) * LINE_BYTES], LINE_BYTES, 0};
        if (const KovaErrorCode code = KOVA_BandOut(kova, 1, &area, 1, &band)) return code;
    }
    return KOVA_EndPage(kova, 1);
}

// Each step runs only if all before it succeeded, and the settings go in before the job starts.
// Deletion stands outside that chain, so a failed job does not leave its instance behind.
KovaErrorCode PrintJob(int32_t mode, int32_t threads, int64_t pages, int32_t height,
                       const std::vector<uint8_t>& pixels) {
    KovaHandle kova = nullptr;
    KovaErrorCode code = KOVA_CreateInstance2(&kova, SAMPLE_INI_PATH, KOVA_SPOOL_BYTES,
                                              reinterpret_cast<KovaCallback>(Discard), nullptr);
    if (code == KOVA_OK) code = KOVA_SetValue(kova, KOVA_PARAM_PRINT_MODE, &mode, 1);
    if (code == KOVA_OK) code = KOVA_SetValue(kova, KOVA_PARAM_THREAD_COUNT, &threads, 1);
    if (code == KOVA_OK) code = KOVA_StartJob(kova);
    for (int64_t page = 0; page < pages && code == KOVA_OK; ++page) code = PrintPage(kova, height, pixels);
    if (code == KOVA_OK) code = KOVA_EndJob(kova);
    KOVA_DeleteInstance(kova);
    return code;
}

// Of the process so far, so the cases stand in the order of their appetite. The last two show whether memory grows
// with the page count or the page height.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void WholePage(benchmark::State& state) {
    // Static, because the library may call this function several times per case. The bands are
    // built once, outside the timed loop, and weigh equally on the peak of every case.
    static const std::vector<uint8_t> pixels = MakeBands();
    const auto mode = static_cast<int32_t>(state.range(0));
    const auto threads = static_cast<int32_t>(state.range(1));
    const int64_t pages = state.range(2);
    const auto height = static_cast<int32_t>(state.range(3));
    for ([[maybe_unused]] auto iteration : state) {
        if (PrintJob(mode, threads, pages, height, pixels) != KOVA_OK) return state.SkipWithError("the job failed");
    }
    // The pixels of one iteration, 45,619,200 for a single page of 7920 lines; the flag multiplies
    // them by the iterations and divides by the time. With UseRealTime that is wall-clock time, so
    // the gain from eight threads shows here, while MeasureProcessCPUTime lets the CPU column
    // count the work of all threads.
    state.counters["pixels"] = {static_cast<double>(pages * WIDTH * height),
                                benchmark::Counter::kIsIterationInvariantRate};
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(WholePage)
    ->ArgNames({"mode", "threads", "pages", "lines"})
    ->Args({samples::MODE_SCREENED, 1, 1, HEIGHT})
    ->Args({samples::MODE_DIFFUSED, 1, 1, HEIGHT})
    ->Args({samples::MODE_SCREENED, 8, 1, HEIGHT})
    ->Args({samples::MODE_DIFFUSED, 8, 1, HEIGHT})
    ->Args({samples::MODE_SCREENED, 8, 10, HEIGHT})
    ->Args({samples::MODE_SCREENED, 8, 1, TALL_HEIGHT})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kova
