// Halftoned test pages, and the check that a printed plane shows one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "samples/printer_stream.h"
#include "tests/support/tavi_rig.h"

namespace kova::test {

// Runs and noise between blank margins of every size; some rasters are blank.
inline DotPage RandomDots(DotPage page, uint32_t seed = 1) {
    std::minstd_rand random(seed);
    for (int32_t y = 0; y < page.rasters; ++y) {
        for (int32_t ink = 0; ink < page.inks; ++ink) {
            if (random() % 5 == 0) continue;
            std::span<uint8_t> bytes = page.Raster(ink, y);
            if (random() % 4 != 0) bytes = bytes.subspan(random() % bytes.size());
            if (random() % 4 != 0) bytes = bytes.first(1 + random() % bytes.size());
            const uint32_t run_length = 1 + random() % 8;
            auto value = static_cast<uint8_t>(random());
            for (uint8_t& byte : bytes) byte = value = random() % run_length ? value : static_cast<uint8_t>(random());
        }
    }
    return page;
}

inline DotPage SolidDots(DotPage page) {
    std::ranges::fill(page.bytes, 0xFF);
    return page;
}

// Whether the plane holds the ink's dots, moved right by `left` and down by `top`, each once, and nothing else.
inline testing::AssertionResult ShowsInk(const samples::DotPlane& plane, const DotPage& page, int32_t ink,
                                         int32_t left = 0, int32_t top = 0) {
    if (plane.Overprints() != 0) return testing::AssertionFailure() << plane.Overprints() << " dots printed twice";
    const auto height = std::max<int64_t>(static_cast<int64_t>(plane.Height()), top + page.rasters);
    const auto width = std::max<int64_t>(static_cast<int64_t>(plane.Width()), left + page.Width());
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            const int printed = plane.At(static_cast<size_t>(x), static_cast<size_t>(y));
            const int wanted = page.Dot(ink, x - left, y - top);
            if (printed != wanted)
                return testing::AssertionFailure()
                       << "ink " << ink << ", dot " << x << " of raster " << y << ": " << printed << " for " << wanted;
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace kova::test
