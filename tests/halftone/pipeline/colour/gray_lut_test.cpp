/*
 * Builds gray tables from a synthetic colour set and checks ink amounts row by row, first through
 * CreateColourLut and at the end through CprBuildGrayLut. A test changes the job's set, ink set or
 * adjustment and then asks for a row. The row comes from a table built at that moment, so a change
 * takes effect without further calls, and a refused build shows as an empty row.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/lut/colour_lut.h"
#include "halftone/pipeline/colour/lut/cpr_lut.h"
#include "tests/halftone/pipeline/colour/synthetic_colour_set.h"

namespace kova::halftone {
namespace {

using namespace test;
using Colour = SyntheticColourSet::Colour;
using Values = std::vector<uint32_t>;

// Every ink falls from `black` at level 0 to nothing at level 255.
struct GrayJob : SyntheticColourSet {
    GrayJob(int32_t ink_set_id, int black) : SyntheticColourSet(ink_set_id) {
        // Multiplying before dividing keeps the ramp exact in integers: for 0xFF00, level 200
        // gives 65280 * 55 / 255 = 55 * 256.
        SetGrayTable([=](Colour gray, int) { return black * (255 - gray[0]) / 255; });
    }

    // Empty when the table is refused.
    Values Row(int level) {
        const ColourLut* lut = CreateColourLut(set, LutKind::Gray, {}, {.abwp_adj = adjust}, 0, ink_set, pool);
        if (!lut) return {};
        // Each level is a run of ink_count values, so level 200 of four inks starts at entry 800.
        // The values are copied out and do not depend on the pool.
        const auto row = lut->gray->table.subspan(level * lut->gray->ink_count, lut->gray->ink_count);
        return {row.begin(), row.end()};
    }

    NqmAbwpAdj adjust;
    MemoryPool pool;
};

TEST(GrayLut, IsTheResourcesTableUntilAToneAdjustmentResamplesIt) {
    GrayJob job(FOUR_INKS, 0xFF00);
    EXPECT_EQ(job.Row(0), Values(4, 0xFF00));
    EXPECT_EQ(job.Row(200), Values(4, 55 * 256));

    job.adjust.highlight_point = 1;
    // The ramp falls by 256 a level, so the 9.996 levels left below 255 give 2558.98, cut to 2558.
    EXPECT_EQ(job.Row(255), Values(4, 2558)) << "white is printed as level 245.004";
}

TEST(GrayLut, TintScalesEachColourWithItsLightInk) {
    GrayJob job(SIX_INKS, 10000);
    job.adjust = {.circle_x = 30, .circle_y = 20};
    // Cyan -35.981 %, magenta +15.981 %, yellow +20 %.
    EXPECT_EQ(job.Row(0), (Values{6401, 6401, 11598, 11598, 12000, 10000}));
    // Flag 2 applies a tenth of the same tint: cyan falls by 3.598 % and yellow rises by 2 %.
    job.set.ctcn->flag = 2;
    EXPECT_EQ(job.Row(0), (Values{9640, 9640, 10159, 10159, 10200, 10000}));
}

TEST(GrayLut, TintStopsAtFullInkAndSurvivesCoincidentPoints) {
    GrayJob job(FOUR_INKS, 60000);
    job.adjust = {.circle_y = 50};
    EXPECT_EQ(job.Row(0)[2], 0xFFFFu);

    job.adjust = {.circle_y = -75};
    // Two points share x = -75, with y = -50 and y = -10. The first decides: 60000 less 50 % is
    // 30000, where the other would give 54000.
    job.set.ctcn->curves[INK_YELLOW - 1] = {{-75, 0, 10, 20, -75, 75}, {-50, 0, 0, 0, -10, 0}};
    EXPECT_EQ(job.Row(0)[2], 30000u);
}

TEST(GrayLut, InkLimitIsTakenFromTheColoursAndNeverFromBlack) {
    GrayJob job(FOUR_INKS, 0xFF00);
    // The limit counts in steps of 256: 800 * 256 = 204800, against 261120 for four full inks.
    job.set.inkd = 800;
    const Values darkest = job.Row(0);
    // The excess of 56320 is shared 3 : 3 : 1.
    EXPECT_EQ(darkest, (Values{41142, 41142, 57234, 0xFF00}));
    // Level 204 asks for a fifth of full ink, far below the limit, yet it is reduced in the same
    // proportion as level 0.
    EXPECT_NEAR(job.Row(204)[0], darkest[0] / 5, 1);

    job.set.inkd = 100;
    EXPECT_EQ(job.Row(0), (Values{0, 0, 0, 0xFF00})) << "black alone is over the limit";

    GrayJob six(SIX_INKS, 0xFF00);
    six.set.inkd = 1300;
    const Values row = six.Row(0);
    EXPECT_LE(std::accumulate(row.begin(), row.end(), 0u), 1300u * 256);
    EXPECT_EQ(row[0], row[1]);
}

TEST(GrayLut, IsRefusedForABadAdjustmentOrAnIncompleteColourSet) {
    const std::function<void(GrayJob&)> spoilers[] = {
        [](GrayJob& job) { job.adjust = {.circle_x = 60, .circle_y = 60}; },
        [](GrayJob& job) { job.adjust.circle_x = INT32_MIN; },
        [](GrayJob& job) { job.adjust.mono_contrast = 26; },
        [](GrayJob& job) { job.adjust.max_od = 1; },
        [](GrayJob& job) { job.adjust.circle_x = 1, job.set.ctcn->flag = 0; },
        [](GrayJob& job) { job.adjust.circle_y = -75, job.set.ctcn->curves[INK_YELLOW - 1].y[4] = -101; },
        [](GrayJob& job) { job.set.inkd = -1; },
        [](GrayJob& job) { job.set.ctcn.reset(); },
        [](GrayJob& job) {
            job.ink_set.lut_order = {1, 2, 3, 12};
        },
        [](GrayJob& job) { job.SetGrayTable(ScrambledInk, 255); },
    };
    for (const auto& spoil : spoilers) {
        // A fresh job for each spoiler keeps its defect the single one; a failure prints the
        // spoiler's index.
        GrayJob job(FOUR_INKS, 1000);
        spoil(job);
        EXPECT_EQ(job.Row(0), Values{}) << &spoil - spoilers;
    }
}

TEST(CprGrayLut, IsAdjustedOnlyWhenAskedAndNeedsSixteenBitValues) {
    GrayJob job(FOUR_INKS, 10000);
    const NqmCprOption option{.abwp_adj = {.circle_y = 50}};
    const auto build = [&](bool adjust) {
        return CprBuildGrayLut(job.set, {.kind = LutKind::Gray, .depth = 2, .adjust = adjust}, option, job.ink_set,
                               job.pool);
    };
    EXPECT_EQ(build(true)->table[2], 15000u);
    EXPECT_EQ(build(false)->table[2], 10000u);
    job.set.abwp->value_mask = 0x0FF0;
    EXPECT_EQ(build(false), nullptr);
}

}  // namespace
}  // namespace kova::halftone
