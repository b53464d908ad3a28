/*
 * Computes each sample in integers as two smooth waves, weighted three to one, plus random noise,
 * clamped to a byte. The slopes and offsets of the waves depend on the channel, so the channels
 * differ.
 */
#include "samples/photograph.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace kova::samples {
namespace {

constexpr int WAVE_PERIOD = 4096;
constexpr int NOISE_CODES = 6;

// A rounded triangle wave from 0 to 255.
int Wave(int64_t phase) {
    // A negative phase would take rise out of 0 to HALF. The cubic gives 255 at phase 0, 127 at
    // 1024 and 0 at 2048.
    constexpr int64_t HALF = WAVE_PERIOD / 2;
    const int64_t rise = std::abs(phase % WAVE_PERIOD - HALF);
    return static_cast<int>(255 * rise * rise * (3 * HALF - 2 * rise) / (HALF * HALF * HALF));
}

int Landscape(int64_t x, int64_t y, int channel) {
    const int broad = Wave(x * (2 + channel % 3) + y * (3 - channel % 2) + channel * 1100);
    const int fine = Wave(x * (11 - 2 * (channel % 4)) + y * (7 + 3 * channel) + channel * 500);
    return (3 * broad + fine) / 4;
}

}  // namespace

std::vector<uint8_t> MakePhotograph(int width, int height, int channels) {
    std::minstd_rand random;
    const auto half_noise = [&] { return static_cast<int>(random() % (NOISE_CODES + 1)); };

    std::vector<uint8_t> samples(static_cast<size_t>(width) * height * channels);
    auto sample = samples.begin();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < channels; ++channel) {
                // Two draws of 0 to 6 give -6 to 6, with values near 0 the likeliest.
                const int noise = half_noise() + half_noise() - NOISE_CODES;
                *sample++ = static_cast<uint8_t>(std::clamp(Landscape(x, y, channel) + noise, 0, 255));
            }
        }
    }
    return samples;
}

}  // namespace kova::samples
