// Judging what a job has put on paper.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "samples/dot_model.h"
#include "tests/support/test_host.h"

namespace kova::test {

using DotFunction = std::function<int(int32_t x, int32_t y)>;

inline constexpr int LARGE_DOT = 3;

// Layers count from 1 in modes that have several. An ink that printed nothing has a blank plane.
inline const samples::DotPlane& PlaneOf(const samples::PrintedPage& page, int32_t ink_code, int layer = 0,
                                        uint8_t group_mark = 0) {
    static const samples::DotPlane blank(1);
    const auto found = page.planes.find({layer, static_cast<uint8_t>((ink_code - samples::INK_BLACK) | group_mark)});
    return found == page.planes.end() ? blank : found->second;
}

// Whether the plane holds these dots, each printed once, and nothing outside the given size.
inline testing::AssertionResult Shows(const samples::DotPlane& plane, int32_t width, int32_t height,
                                      const DotFunction& dot) {
    if (plane.Overprints() != 0) return testing::AssertionFailure() << plane.Overprints() << " dots printed twice";
    if (plane.Width() > static_cast<size_t>(width) || plane.Height() > static_cast<size_t>(height))
        return testing::AssertionFailure() << "dots reach to " << plane.Width() << " x " << plane.Height();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int printed = plane.At(static_cast<size_t>(x), static_cast<size_t>(y));
            if (printed != dot(x, y))
                return testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << printed << ", not " << dot(x, y);
        }
    }
    return testing::AssertionSuccess();
}

// The same for each ink of one layer; `dots` takes the ink's position in the list as its channel.
inline testing::AssertionResult ShowsAll(const samples::PrintedPage& page, const Values& inks, int32_t width,
                                         int32_t height, const SampleFunction& dots, int layer = 0) {
    for (int32_t channel = 0; const int32_t ink : inks) {
        auto result =
            Shows(PlaneOf(page, ink, layer), width, height, [&](int32_t x, int32_t y) { return dots(x, y, channel); });
        if (!result) return result << " in ink " << ink;
        ++channel;
    }
    return testing::AssertionSuccess();
}

// The ink on an area of so many dots, from 0 to 1 for a solid of the largest drop.
inline double Coverage(const samples::DotPlane& plane, int32_t area) {
    const auto drops = samples::MakeDotModel(plane.BitsPerDot());
    double volume = 0;
    for (int code = 0; const auto& drop : drops) volume += static_cast<double>(plane.Count(++code)) * drop.volume;
    return volume / drops.back().volume / area;
}

// A whole job of one page.
inline std::vector<uint8_t> PrintJob(TestHost& host, const TestPage& page, const Values& band_heights = {64}) {
    host.output.clear();
    EXPECT_EQ(host.StartJob(), KOVA_OK);
    EXPECT_EQ(host.PrintPage(page, band_heights), KOVA_OK);
    EXPECT_EQ(host.EndJob(), KOVA_OK);
    return host.output;
}

inline samples::PrintedPage PrintOnePage(TestHost& host, const TestPage& page, const Values& band_heights = {64}) {
    const auto pages = samples::ReadPrinterStream(PrintJob(host, page, band_heights)).pages;
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? samples::PrintedPage() : pages.front();
}

// A host that is ready for a job.
struct HostInMode : TestHost {
    explicit HostInMode(int32_t mode, int32_t spool_type = KOVA_SPOOL_BYTES,
                        const std::function<void(TestHost&)>& prepare = {}) {
        if (prepare) prepare(*this);
        EXPECT_EQ(Create(spool_type), KOVA_OK);
        EXPECT_EQ(Set(KOVA_PARAM_PRINT_MODE, {mode}), KOVA_OK);
    }
};

}  // namespace kova::test
