// The page-image compressor's speed in bytes of input, on one thread.
#include <benchmark/benchmark.h>

#include "render/output/page_image/band_compressor.h"
#include "samples/photograph.h"

namespace kova::render {
namespace {

constexpr int WIDTH = 5760;
constexpr int LINES = 256;
constexpr int CHANNELS = 4;
constexpr int CHUNK_LINES = 8;

void CompressPhotograph(benchmark::State& state) {
    const auto pixels = samples::MakePhotograph(WIDTH, LINES, CHANNELS);
    const ImageView band = {pixels.data(), WIDTH * CHANNELS, PixelType::Cmyk, WIDTH, LINES};
    // TakeLines() shortens the view it is called on, which is what ends the loop below. The size
    // is therefore asked of a copy, and `band` stays whole for every iteration.
    std::vector<uint8_t> chunk(static_cast<size_t>(BandCompressor::MaxSize(ImageView(band).TakeLines(CHUNK_LINES))));

    size_t compressed = 0;
    for (auto _ : state) {
        // Starts again with each pass, so that "out/in" compares one compressed photograph with
        // one input, however many iterations run.
        compressed = 0;
        for (ImageView rest = band; rest.lines > 0;) {
            size_t size = 0;
            // A result other than zero is a failure. `chunk` is overwritten by each call, as only
            // the sizes are kept.
            if (BandCompressor::Compress(rest.TakeLines(CHUNK_LINES), chunk, size)) {
                return state.SkipWithError("a chunk failed");
            }
            compressed += size;
        }
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(pixels));
    state.counters["out/in"] = static_cast<double>(compressed) / static_cast<double>(pixels.size());
}

BENCHMARK(CompressPhotograph)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kova::render
