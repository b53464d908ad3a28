// Packing and unpacking of a colour set with a 17^4 table of four inks, in unpacked bytes.
#include <benchmark/benchmark.h>

#include "cmm/codec/packed_table.h"
#include "samples/halftone/colour_set_builder.h"

namespace kova::cmm {
namespace {

ByteBuffer ColourSet() {
    return samples::ColourSetBuilder().Grid(samples::CmykSeparationTable(samples::SampleInks::Four, 17)).Build();
}

// As a measured table has it: nearly every value becomes a literal, which is the decoder's slowest case.
ByteBuffer NoisyColourSet() {
    auto table = samples::CmykSeparationTable(samples::SampleInks::Four, 17);
    uint32_t random = 1;
    for (uint8_t& value : table.values) {
        random = random * 1664525 + 1013904223;
        value ^= random >> 30;
    }
    return samples::ColourSetBuilder().Grid(table).Build();
}

void Pack(benchmark::State& state, ByteBuffer (*make)()) {
    const ByteBuffer plain = make();
    ByteBuffer packed;
    for (auto _ : state) {
        if (PackTable(plain, packed) != 0) return state.SkipWithError("packing failed");
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(plain));
    state.counters["out/in"] = static_cast<double>(packed.size()) / static_cast<double>(plain.size());
}

void Unpack(benchmark::State& state, ByteBuffer (*make)()) {
    ByteBuffer packed;
    PackTable(make(), packed);
    ByteBuffer plain;
    for (auto _ : state) {
        if (UnpackTable(packed, plain) != 0) return state.SkipWithError("unpacking failed");
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(plain));
}

BENCHMARK_CAPTURE(Unpack, Smooth, ColourSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Unpack, Noisy, NoisyColourSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pack, Smooth, ColourSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pack, Noisy, NoisyColourSet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kova::cmm
