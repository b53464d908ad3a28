// A calibration that the host hands in changes the printed colours.
#include <gtest/gtest.h>

#include "base/util/byte_order.h"
#include "samples/calibration_resource.h"
#include "samples/icc_profile_builder.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

using namespace samples;
using Bytes = std::vector<uint8_t>;
using Planes = std::map<PlaneId, DotPlane>;

// The steepest ramp ends at 4 * 63 = 252, so every sample stays below 256; a longer side would
// pass that.
constexpr int32_t SIDE = 64;
constexpr size_t CACHE_ENTRY_COUNT = 536;

// Cyan rises from left to right and magenta, half as far, from top to bottom.
TestPage Ramps(bool swapped = false) {
    // The swapped page exchanges whole ramps, directions included: at x = 10, y = 30 the first two
    // inks change from 40 and 60 to 60 and 40.
    const auto sample = [=](int32_t x, int32_t y, int32_t channel) {
        const int inks[] = {swapped ? 2 * y : 4 * x, swapped ? 4 * x : 2 * y, 90, 30};
        return inks[channel];
    };
    TestPage page{{HostImage({KOVA_DATA_CMYK, {KOVA_CH_CMYK}}, SIDE, SIDE, sample)}};
    page.conversions[0].color_reproduction = REPRODUCTION_CMYK;
    return page;
}

Bytes SwapOfCyanAndMagenta() {
    const auto swap = [](const UnitColour& inks) { return UnitColour{inks[1], inks[0], inks[2], inks[3]}; };
    return CalibrationResource(CmykLinkProfile(swap, 3), "plain paper");
}

KovaErrorCode SetBytes(const TestHost& host, int32_t id, const Bytes& bytes) {
    return Kova().SetValue(host.handle, id, bytes.data(), static_cast<int32_t>(bytes.size()));
}

// SwapOfCyanAndMagenta is made for "plain paper", so the default medium matches it. A failed
// ASSERT leaves only this function, and the caller runs on.
void Calibrate(const TestHost& host, const Bytes& calibration, std::string_view medium = "plain paper") {
    ASSERT_EQ(SetBytes(host, KOVA_PARAM_MEDIA_PROFILE, MediaProfile(medium)), KOVA_OK);
    ASSERT_EQ(SetBytes(host, KOVA_PARAM_CALIB_RESOURCE, calibration), KOVA_OK);
}

// With an empty calibration neither parameter is set and `medium` has no effect. The checks are
// EXPECT because ASSERT does not compile in a function that returns a value.
Planes Print(const TestPage& page, const Bytes& calibration = {}, std::string_view medium = "plain paper") {
    TestHost host;
    EXPECT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    if (!calibration.empty()) Calibrate(host, calibration, medium);
    EXPECT_EQ(host.PrintPage(page), KOVA_OK);
    return host.Printed().pages.at(0).planes;
}

// In percent of a page full of the largest dots.
double Coverage(const DotPlane& plane) {
    // Dots weigh 1, 2 or 3 by size. With two bits per dot the divisor is 64 * 64 * 3, so a page
    // full of size 1 counts as 33.3 percent.
    const double dots = plane.Count(1) + 2.0 * plane.Count(2) + 3.0 * plane.Count(3);
    return 100 * dots / (SIDE * SIDE * ((1 << plane.BitsPerDot()) - 1));
}

// The largest difference of any ink, in percentage points.
double CoverageDifference(const Planes& a, const Planes& b) {
    EXPECT_EQ(a.size(), b.size());
    double largest = 0;
    // The ids come from `a`; `at` throws if `b` lacks one of them.
    for (const auto& [id, plane] : a) largest = std::max(largest, std::abs(Coverage(plane) - Coverage(b.at(id))));
    return largest;
}

TEST(Calibration, ALinkThatSwapsCyanAndMagentaSwapsTheirInks) {
    const Planes calibrated = Print(Ramps(), SwapOfCyanAndMagenta());
    EXPECT_LT(CoverageDifference(calibrated, Print(Ramps(true))), 0.5);
    // The samples of the two ramps average 126 and 63 of 255, about 25 points apart, so an ignored
    // link could not pass both checks.
    EXPECT_GT(CoverageDifference(calibrated, Print(Ramps())), 10);
}

TEST(Calibration, AnIdentityLinkKeepsEveryInksCoverage) {
    const Bytes identity =
        CalibrationResource(CmykLinkProfile([](const UnitColour& inks) { return inks; }, 3), "plain paper");
    EXPECT_LT(CoverageDifference(Print(Ramps(), identity), Print(Ramps())), 0.5);
}

TEST(Calibration, MadeForAnotherMediumLeavesThePageAsItWas) {
    EXPECT_EQ(Print(Ramps(), SwapOfCyanAndMagenta(), "glossy film"), Print(Ramps()));
}

TEST(Calibration, ADamagedLinkFailsThePageUntilItIsReplaced) {
    Bytes damaged = SwapOfCyanAndMagenta();
    // The host still accepts these bytes, since Calibrate expects KOVA_OK; the damage shows only
    // when a page starts.
    std::fill(damaged.begin() + 768, damaged.end(), 0);
    TestHost host;
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    Calibrate(host, damaged);
    EXPECT_EQ(host.StartPage(Ramps()), KOVA_ERR_INTERNAL);

    // The same job goes on: the refused page must leave the host able to take a new resource and
    // print.
    Calibrate(host, SwapOfCyanAndMagenta());
    ASSERT_EQ(host.PrintPage(Ramps()), KOVA_OK);
    EXPECT_EQ(host.Printed().pages.back().planes, Print(Ramps(), SwapOfCyanAndMagenta()));
}

TEST(Calibration, AllThreadsLayersAndPagesShareOneConvertedResource) {
    TestHost host;
    host.printer.ini["HT_ThreadNum"] = "3";
    ASSERT_EQ(host.Begin(MODE_LAYERED), KOVA_OK);
    Calibrate(host, SwapOfCyanAndMagenta());
    ASSERT_EQ(host.PrintPage(Ramps()), KOVA_OK);
    const Bytes block = host.Bytes(PARAM_CALIBRATION_CACHE);
    EXPECT_EQ(LoadLittle<int32_t>(&block.at(CACHE_ENTRY_COUNT)), 1);
    ASSERT_EQ(host.PrintPage(Ramps()), KOVA_OK);
    // The second page must find the block as the first left it, byte for byte.
    EXPECT_EQ(host.Bytes(PARAM_CALIBRATION_CACHE), block);
    ASSERT_EQ(host.EndJob(), KOVA_OK);
    EXPECT_TRUE(host.Bytes(PARAM_CALIBRATION_CACHE).empty());
}

}  // namespace
}  // namespace kova::test
