/*
 * Checks the dense colour grids that two builds, CreateColourLut and CprBuildGridLut, resample
 * from the coarse grid of a colour set, along with gamma curves and direct ink tables. A test
 * describes the set with simple functions of colour and ink, builds, and compares single nodes
 * with values worked out by hand or by a slow reference interpolation. The builds read the job's
 * current set and options, so one job serves several builds in a row. Refusals are checked through
 * a null result and the detail code each build leaves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/colour_conversion.h"
#include "halftone/pipeline/colour/lut/colour_lut.h"
#include "halftone/pipeline/colour/lut/cpr_lut.h"
#include "halftone/pipeline/colour/lut/direct_ink_table.h"
#include "tests/halftone/pipeline/colour/synthetic_colour_set.h"

namespace kova::halftone {
namespace {

using namespace test;
using Colour = SyntheticColourSet::Colour;
using Levels = SyntheticColourSet::Levels;
using Values = std::vector<int>;

// The gaps of 37, 63, 111 and 44 differ, so a fraction that is not scaled to its own cell gives
// wrong results.
const Levels UNEVEN{0, 37, 100, 211, 255};

// A job around one colour set.
struct Job : SyntheticColourSet {
    explicit Job(int32_t ink_set_id) : SyntheticColourSet(ink_set_id), halftone{.output_type = ink_set_id} {}

    ColourLut* Build(LutKind kind = LutKind::Rgb, int32_t clear_option = 0) {
        return CreateColourLut(set, kind, halftone, option, clear_option, ink_set, pool);
    }

    // Hands over the same colour adjustment and duty block as Build, so the results of the two
    // builds can be compared for one job.
    const CprGridLut* BuildCpr(int32_t depth, LutKind kind = LutKind::Rgb, bool adjust = true) {
        const CprLutParameters parameters{.kind = kind, .depth = depth, .adjust = adjust, .duty = option.multi_duty};
        return CprBuildGridLut(set, parameters, halftone, {.color_adj = option.color_adj}, ink_set, pool);
    }

    NqmHalftone halftone;
    NqmOption option;
    MemoryPool pool;
};

SyntheticColourSet::Inks Everywhere(int value) {
    return [value](Colour, int) { return value; };
}

Values Unpack(std::span<const uint32_t> nodes, size_t node, int inks) {
    Values values;
    // A node takes PackedWordCount(inks) whole words, for example two for six inks, and the ink
    // index counts within the node.
    for (int ink = 0; ink < inks; ++ink) values.push_back(UnpackInk4(&nodes[node * PackedWordCount(inks)], ink));
    return values;
}

Values NodeAt(const ColourLut* lut, const std::vector<int>& indexes) {
    size_t node = 0;
    // The first index is the most significant: with 64 nodes an axis, {1, 1, 2} is node 1 * 4096 +
    // 1 * 64 + 2 = 4162.
    for (const int index : indexes) node = node * GetConversionGridSize(lut->kind) + index;
    return Unpack(lut->grid->nodes, node, lut->grid->ink_count);
}

// Tetrahedral interpolation without sorting: for each of the 128 steps of a fraction, the corner that is high on every
// axis whose fraction passes the step counts once.
int SlowlyInterpolated(const GammaTables& gamma, const Levels& levels, Colour colour, int dimension, int ink) {
    std::array<int, 4> cell{}, fraction{};
    for (int axis = 0; axis < dimension; ++axis) {
        while (cell[axis] + 2 < std::ssize(levels) && levels[cell[axis] + 1] <= colour[axis]) ++cell[axis];
        const int size = levels[cell[axis] + 1] - levels[cell[axis]];
        // Half the cell size is added to round to the nearest step: 52 in the cell 37 to 100 gives
        // (15 * 128 + 31) / 63 = 30.
        fraction[axis] = ((colour[axis] - levels[cell[axis]]) * 128 + size / 2) / size;
    }
    const auto layer = [&](int black) {
        uint32_t sum = 0;
        // With fractions 100, 60 and 20, all three axes are high for 20 steps, two for 40, one for
        // 40 and none for 28. These counts are the weights of the four tetrahedron corners.
        for (int step = 0; step < 128; ++step) {
            Colour corner{0, 0, 0, black};
            for (int axis = 0; axis < 3; ++axis) corner[axis] = levels[cell[axis] + (fraction[axis] > step)];
            sum += gamma.forward[ScrambledInk(corner, ink)];
        }
        return sum;
    };
    const uint32_t sum = layer(levels[cell[3]]) * (128 - fraction[3]) + layer(levels[cell[3] + 1]) * fraction[3];
    // The weights add up to 128 * 128 = 2^14, which the shift removes. The sum fits 32 bits as
    // long as an amount stays below 2^18.
    return LookupCurve8(gamma.inverse, sum >> 14);
}

TEST(GridLut, ResamplesTheResourceGridInInkAmounts) {
    for (const LutKind kind : {LutKind::Rgb, LutKind::Cmyk}) {
        const int dimension = GridDimension(kind);
        const auto positions = GetGridNodePositions(GetConversionGridSize(kind), kind);
        Job job(SIX_INKS);
        // A bent curve makes interpolation in amounts differ from interpolation in ink values, so
        // a build that mixes the two up fails here.
        job.set.cdbg = {230, 100};
        job.SetGrid(dimension, UNEVEN, ScrambledInk);
        const ColourLut* lut = job.Build(kind);
        ASSERT_NE(lut, nullptr);

        const size_t nodes = lut->grid->nodes.size() / 2;
        for (size_t i = 0; i <= 255; ++i) {
            // Samples 256 nodes instead of the whole grid. The stride scatters them over every
            // axis, i = 0 takes the first node and the last round takes the final one.
            const size_t node = i == 255 ? nodes - 1 : i * 104729 % nodes;
            Colour colour{};
            size_t rest = node;
            // Undoes the node numbering of NodeAt, from the last and fastest axis to the first.
            for (int axis = dimension - 1; axis >= 0; --axis, rest /= positions.size()) {
                colour[axis] = positions[rest % positions.size()];
            }
            Values expected;
            for (int ink = 0; ink < 6; ++ink) {
                expected.push_back(SlowlyInterpolated(lut->grid->gamma, UNEVEN, colour, dimension, ink));
            }
            ASSERT_EQ(Unpack(lut->grid->nodes, node, 6), expected) << "node " << node;
        }
    }
}

TEST(GridLut, KeepsCoordinatesAndTheResourceGrid) {
    Job job(SIX_INKS);
    job.SetGrid(3, UNEVEN, [](Colour colour, int ink) { return colour[2] / 2 + ink; });
    ColourLut* lut = job.Build();
    const GridLut& grid = *lut->grid;

    // A node step counts 256. Level 1 is a fifth of the way to node 1 at level 5, 51.2, held as
    // 52; level 254 lies halfway between the last two nodes.
    EXPECT_EQ((std::array{grid.coordinates[1], grid.coordinates[5], grid.coordinates[254], grid.coordinates[255]}),
              (std::array{52u, 256u, 62u * 256 + 128, 63u * 256}));
    // Here a cell counts 128: level 1 is 1/37 of the first cell, about 3, and level 38 is 128 plus
    // 1/63 of the second, about 130.
    EXPECT_EQ((std::array{grid.resource_coordinates[1], grid.resource_coordinates[38], grid.resource_coordinates[255]}),
              (std::array{3u, 130u, 512u}));
    ASSERT_EQ(grid.resource_grid.size(), 5u * 5 * 5 * 8);
    // Node 1 is the colour {0, 0, 37}, so the inks start at 37 / 2 = 18. Six inks take eight
    // bytes, the last two being zero.
    EXPECT_EQ(Values(&grid.resource_grid[8], &grid.resource_grid[16]), (Values{18, 19, 20, 21, 22, 23, 0, 0}));

    // Freeing comes after the checks because `grid` refers into the table.
    EXPECT_EQ(FreeColourLut(lut, job.pool), 0);
    EXPECT_EQ(FreeColourLut(nullptr, job.pool), 6201);
}

TEST(GridLut, SingleColoursAreInterpolatedInTheDenseGridOfTheirClass) {
    for (const LutKind kind : {LutKind::Rgb, LutKind::Cmyk}) {
        const auto convert = kind == LutKind::Rgb ? ConvertRgbColour : ConvertCmykColour;
        const int dimension = GridDimension(kind);
        Job job(FOUR_INKS);
        job.halftone.h_expansion = 1;
        job.SetGrid(dimension, {0, 255}, [](Colour colour, int ink) { return colour[ink]; });
        const ColourLut* identity = job.Build(kind);
        // The first table returns the colour itself and the second a constant 9, so the output
        // tells which of them was used.
        job.SetGrid(dimension, {0, 255}, Everywhere(9));
        NqmImage image{.input_type = dimension, .element_size = 1, .intent_offset = 1};
        auto conversion = CreateColourConversion(image, job.halftone, {}, job.ink_set);
        ASSERT_TRUE(BindConversionLuts(*conversion, identity, job.Build(kind), nullptr));

        std::array<uint8_t, 5> colour{2, 131, 255, 77, 0};
        // The attribute byte directly follows the channels; for RGB it replaces the 77.
        colour[dimension] = 0;
        std::array<uint8_t, 6> inks;
        // A filler that neither table produces shows that the conversion also writes the entries
        // behind the last ink.
        inks.fill(0xEE);
        ASSERT_TRUE(convert(*conversion, image, colour.data(), inks));
        // The comparison doubles as the tolerance: 1 for the inks that follow a channel, 0 for
        // those that must be exactly zero.
        for (int ink = 0; ink < 6; ++ink) EXPECT_NEAR(inks[ink], ink < dimension ? colour[ink] : 0, ink < dimension);

        colour[dimension] = ATTRIBUTE_CLASS_GROUP_1;
        ASSERT_TRUE(convert(*conversion, image, colour.data(), inks));
        EXPECT_EQ(inks, (std::array<uint8_t, 6>{9, 9, 9, 9, 0, 0}));

        EXPECT_FALSE(
            (kind == LutKind::Rgb ? ConvertCmykColour : ConvertRgbColour)(*conversion, image, colour.data(), inks));
        image.element_size = 2;
        EXPECT_FALSE(convert(*conversion, image, colour.data(), inks));
    }
}

TEST(GridLut, AdjustmentsMoveEveryNodeButBlackAndWhite) {
    Job job(FOUR_INKS);
    job.SetGrid(3, {0, 100, 200, 255}, [](Colour colour, int ink) { return colour[ink]; });
    job.option.color_adj = {.r_strength = 20, .b_strength = -30};
    const auto resource = job.Build()->grid->resource_grid;
    const auto node = [&](int index) { return Values(&resource[index * 4], &resource[index * 4 + 3]); };

    // Red +20 and blue -30 would turn black into {20, 0, 0} and white into {255, 255, 225}; both
    // stay as they are.
    EXPECT_EQ(node(0), (Values{0, 0, 0}));
    EXPECT_EQ(node(63), (Values{255, 255, 255}));
    // This node is the colour {100, 100, 200}, which moves to {120, 100, 170}. The next one, pure
    // red, would leave the range on two axes and is held at 255 and 0.
    EXPECT_EQ(node(1 * 16 + 1 * 4 + 2), (Values{120, 100, 170}));
    EXPECT_EQ(node(3 * 16 + 0 * 4 + 0), (Values{255, 0, 0}));
}

TEST(GridLut, GrayAxisReplacesTheDiagonalUnlessTheJobTintsOrOptsOut) {
    Job job(FOUR_INKS);
    job.SetGrid(3, UNEVEN, Everywhere(7));
    // The grid is 7 everywhere, so any other value in a node must come from the gray axis.
    job.SetGrayAxis({0, 10, 255}, [](Colour gray, int ink) { return gray[0] == 0 ? 200 + ink : 100; });

    const ColourLut* lut = job.Build();
    EXPECT_EQ(NodeAt(lut, {0, 0, 0}), (Values{200, 201, 202, 203}));
    // Level 5 is halfway between 0 and 10: 200 to 203 averaged with 100 give 150, 150.5, 151 and
    // 151.5, with halves rounded up.
    EXPECT_EQ(NodeAt(lut, {1, 1, 1}), (Values{150, 151, 151, 152})) << "level 5";
    EXPECT_EQ(NodeAt(lut, {1, 1, 2}), Values(4, 7));
    EXPECT_EQ(Values(&lut->grid->gray_axis[4], &lut->grid->gray_axis[8]), NodeAt(lut, {1, 1, 1}));

    job.option.color_adj.brightness = -50;
    // `lut` is still read here, so a table must outlive later builds from the same pool.
    EXPECT_EQ(NodeAt(job.Build(), {2, 2, 2}), NodeAt(lut, {0, 0, 0})) << "level 10 is darkened to black";

    job.option.color_adj = {.g_strength = 1};
    EXPECT_EQ(NodeAt(job.Build(), {0, 0, 0}), Values(4, 7));
    // The tint is cleared first, so that the intent type alone has to keep the gray axis out.
    job.option.color_adj = {};
    job.halftone.intent_type = 4;
    EXPECT_EQ(NodeAt(job.Build(), {0, 0, 0}), Values(4, 7));
}

TEST(GridLut, MonochromeRampLiesOnTheDiagonalWhateverElseTheSetHolds) {
    Job job(BLACK_ONLY);
    // This four-dimensional grid and the double gamma of -1 below would refuse an RGB build with
    // colour inks; a single black ink takes its values from the ramp instead.
    job.SetGrid(4, UNEVEN, ScrambledInk);
    job.SetMonochrome({0, 100, 255}, 3, [](Colour gray, int slot) { return slot == 0 ? 255 - gray[0] : 0xEE; });
    job.set.cdbg = {-1, -1};
    const ColourLut* lut = job.Build();
    ASSERT_NE(lut, nullptr);
    EXPECT_EQ(NodeAt(lut, {0, 0, 0}), Values{255});
    // 155 is the ramp's value at its level 100. Away from the diagonal, as in the next check, the
    // ink is zero.
    EXPECT_EQ(NodeAt(lut, {23, 23, 23}), Values{155});
    EXPECT_EQ(NodeAt(lut, {23, 0, 0}), Values{0});
    // The ramp's three levels serve as the levels of all three axes, and the single ink takes four
    // bytes a node.
    EXPECT_EQ(lut->grid->resource_grid.size(), 3u * 3 * 3 * 4);
}

TEST(GridLut, ClearOptionMasksTheGridAndTheDirectInksDifferently) {
    // The value of the first ink and of the clear one.
    const struct {
        int32_t option;
        Values anywhere, paper, direct;
    } cases[] = {
        {0, {9, 9}, {9, 9}, {9, 9}},  {1, {9, 0}, {9, 0}, {9, 9}}, {2, {9, 0}, {9, 0}, {9, 0}},
        {3, {9, 9}, {9, 0}, {9, 9}},  {4, {0, 9}, {0, 9}, {0, 9}}, {5, {0, 9}, {0, 0}, {0, 9}},
        {-1, {9, 9}, {9, 9}, {9, 9}},
    };
    constexpr uint8_t RECORD[] = {6, 0, 1, 0, 9, 9, 9, 9, 9, 9};
    const auto ends = [](const Values& inks) { return Values{inks[0], inks[CLEAR_PLANE]}; };
    Job job(WITH_CLEAR_INK);
    job.SetGrid(3, {0, 255}, Everywhere(9));
    for (const auto& [option, anywhere, paper, direct] : cases) {
        const ColourLut* lut = job.Build(LutKind::Rgb, option);
        // One step of blue away from white is already not paper.
        EXPECT_EQ(ends(NodeAt(lut, {63, 63, 62})), anywhere) << option;
        EXPECT_EQ(ends(NodeAt(lut, {63, 63, 63})), paper) << option;
        EXPECT_EQ(ends(Unpack(BuildDirectInkTable(RECORD, option, job.ink_set, job.pool)->nodes, 0, 6)), direct)
            << option;
    }

    job.SetGrid(4, {0, 255}, Everywhere(9));
    const ColourLut* cmyk = job.Build(LutKind::Cmyk, 3);
    // For CMYK, paper is the node with no ink at all, at the other end of the grid from RGB white.
    EXPECT_EQ(ends(NodeAt(cmyk, {0, 0, 0, 0})), (Values{9, 0}));
    EXPECT_EQ(ends(NodeAt(cmyk, {0, 0, 0, 1})), (Values{9, 9}));

    Job without_clear_ink(SIX_INKS);
    without_clear_ink.SetGrid(3, {0, 255}, Everywhere(9));
    // With no clear ink to keep, option 4 empties the grid but leaves the direct inks untouched.
    EXPECT_EQ(NodeAt(without_clear_ink.Build(LutKind::Rgb, 4), {5, 6, 7}), Values(6, 0));
    EXPECT_EQ(Unpack(BuildDirectInkTable(RECORD, 4, without_clear_ink.ink_set, job.pool)->nodes, 0, 6), Values(6, 9));
}

TEST(GridLut, DutyFactorScalesRgbInksAndAttachedData) {
    Job job(FOUR_INKS);
    job.SetGrid(3, {0, 255}, [](Colour, int ink) { return 1 + 60 * ink; });
    // A factor of 1024 stands for 1, so 1536 scales by 1.5: 1, 61, 121 and 181 become 2, 92, 182
    // and 271.5, the last held at 255.
    job.option.multi_duty = DutyFactorBlock<DutyBlock>(1536);
    ColourLut* lut = job.Build();
    EXPECT_EQ(NodeAt(lut, {3, 30, 60}), (Values{2, 92, 182, 255}));

    constexpr uint8_t DATA[] = {0, 1, 100, 200};
    ASSERT_TRUE(AttachLutInkData(*lut, DATA, 1, job.option, job.ink_set, job.pool));
    // The attached bytes get the same factor: 1.5 rounds to 2, 100 becomes 150, and 300 stops at
    // 255.
    EXPECT_EQ(Values(lut->grid->ink_data.begin(), lut->grid->ink_data.end()), (Values{0, 2, 150, 255}));
    EXPECT_EQ(DetailOf(NQM_BUILD, [&] { AttachLutInkData(*lut, DATA, 2, job.option, job.ink_set, job.pool); }), 20403);

    // Changing one entry is enough for the block not to be taken as a factor, and the inks then
    // keep their plain values.
    job.option.multi_duty[15] = 0;
    EXPECT_EQ(NodeAt(job.Build(), {3, 30, 60}), (Values{1, 61, 121, 181})) << "no longer a factor block";
    job.option.multi_duty = DutyFactorBlock<DutyBlock>(8193);
    EXPECT_EQ(job.Build(), nullptr);
}

TEST(GridLut, DutyFactorScalesCmykInputAndBoostsTheProcessInksBeyondTheGrid) {
    Job job(WITH_CLEAR_INK);
    job.SetGrid(4, {0, 255}, [](Colour colour, int) { return colour[0] == 0 ? 0 : 128; });
    job.option.multi_duty = DutyFactorBlock<DutyBlock>(2048);
    const ColourLut* lut = job.Build(LutKind::Cmyk);

    // The factor of 2 acts on the input level before the lookup: 128 * 72 / 255 = 36.
    EXPECT_EQ(NodeAt(lut, {6, 0, 0, 0}), Values(6, 36)) << "level 36 becomes 72";
    // Levels 146 and 155 go 37 and 55 beyond 255, a distance of 66: 128 * 321 / 255.
    EXPECT_EQ(NodeAt(lut, {19, 0, 0, 20}), (Values{161, 128, 161, 128, 161, 161}));

    // With these three levels an axis, node 1 * 27 + 2 is {146, 0, 0, 155}, the same colour as
    // above. The boosted inks differ, though: this build leaves the last two at 128, the other one
    // the second and fourth.
    const int32_t levels[] = {0, 146, 155};
    const size_t same_node = 1 * 27 + 2;
    job.set.value_list = levels;
    EXPECT_EQ(Unpack(job.BuildCpr(1, LutKind::Cmyk)->dense.words, same_node, 6),
              (Values{161, 161, 161, 161, 128, 128}));
    const CprGridLut* wide = job.BuildCpr(2, LutKind::Cmyk);
    // In 16 bits the excesses are 9472 and 14080, a distance of 16969. The product needs the
    // unsigned type, as it exceeds the range of a signed 32-bit integer.
    EXPECT_EQ(wide->Value(wide->dense, same_node, 0), 32768u * (65280 + 16969) / 65280);

    Job direct_list(1008);
    direct_list.SetGrid(4, {0, 255}, Everywhere(1));
    direct_list.option.multi_duty = job.option.multi_duty;
    EXPECT_EQ(direct_list.Build(LutKind::Cmyk), nullptr);
}

TEST(GridLut, RefusesWhatDoesNotFitTheJobWithEachBuildsCode) {
    // Gives strictly rising levels that end at 255: rising(33) is 0 to 31 and then 255.
    const auto rising = [](int count) {
        Levels levels(count, 255);
        for (int i = 0; i + 1 < count; ++i) levels[i] = i;
        return levels;
    };
    const auto monochrome = [](Job& job, int32_t inks) {
        job.halftone.output_type = 0;
        job.ink_set.lut_order = inks == 1 ? CodeList{INK_BLACK} : CodeList{INK_BLACK, INK_CYAN};
        job.SetMonochrome({0, 255}, 1, Everywhere(0));
    };
    // Pairs the codes of the two builds. A 0 means that the build refuses without leaving a code,
    // not that it succeeds.
    const struct {
        DetailCode code;
        std::function<void(Job&)> spoil;
    } cases[] = {
        {{6351, 0}, [](Job& job) { job.set.clut.reset(); }},
        {{6352, 0},
         [](Job& job) {
             job.ink_set.lut_order = {1, 2, 0, 3};
         }},
        {{6354, 0}, [&](Job& job) { job.SetGrid(3, rising(33), Everywhere(0)); }},
        {{6355, 0}, [](Job& job) { job.set.gamma = 49; }},
        {{0, 0}, [](Job& job) { job.set.gamma = -1; }},
        {{6356, 0}, [&](Job& job) { monochrome(job, 2); }},
        {{6358, 0}, [&](Job& job) { monochrome(job, 1), job.set.mlut->kind = 2; }},
        {{6360, 0}, [](Job& job) { job.set.egry->channel_kinds = job.set.egry->channel_kinds.first(3); }},
        {{6362, 0}, [](Job& job) { job.set.egry->kind = 0; }},
        {{6363, 0}, [&](Job& job) { job.SetGrayAxis(rising(65), Everywhere(0)); }},
        {{6364, 0}, [](Job& job) { job.set.egry->value_mask = 0x0FF0; }},
        {{6364, 0},
         [](Job& job) {
             job.SetGrayAxis({0, 255}, Everywhere(256));
         }},
        {{6364, 0},
         [](Job& job) {
             job.SetGrayAxis({0, 255}, Everywhere(-1));
         }},
        {{6365, 0}, [](Job& job) { job.set.egry->gamma = 301; }},
        {{6366, 720003},
         [](Job& job) {
             job.SetGrid(4, {0, 255}, Everywhere(0));
         }},
        {{6367, 720001},
         [](Job& job) {
             job.set.cdbg = {-1, -1};
         }},
        {{6368, 720002},
         [](Job& job) {
             job.set.cdbg = {100, 0};
         }},
        {{6368, 720002},
         [](Job& job) {
             job.set.cdbg = {100, 101};
         }},
        {{9031, 2040001}, [](Job& job) { job.option.color_adj.contrast = 51; }},
        {{9032, 2040002}, [](Job& job) { job.option.color_adj.gamma = 0; }},
        {{9033, 2040003}, [&](Job& job) { monochrome(job, 1), job.option.color_adj.saturation = 1; }},
        {{0, 0},
         [](Job& job) {
             // Two equal levels make a cell of width zero, which has no fraction to interpolate
             // with.
             job.SetGrid(3, {0, 0, 255}, Everywhere(0));
         }},
        {{0, 0},
         [](Job& job) {
             job.SetGrayAxis({0, 0, 255}, Everywhere(0));
         }},
    };
    for (const auto& [code, spoil] : cases) {
        Job job(FOUR_INKS);
        job.SetGrid(3, {0, 255}, Everywhere(0));
        job.SetGrayAxis({0, 255}, Everywhere(0));
        // Each case starts from a job with a plain grid and gray axis, so the spoiler alone
        // accounts for the refusal.
        spoil(job);
        EXPECT_EQ(DetailOf(NQM_BUILD, [&] { EXPECT_EQ(job.Build(), nullptr); }), code.nqm);
        EXPECT_EQ(DetailOf(CPR_BUILD, [&] { EXPECT_EQ(job.BuildCpr(2), nullptr); }), code.cpr) << code.nqm;
    }
}

TEST(GammaOnlyLut, HoldsTheCurveOfTheJobsKindOfOutput) {
    Job job(BLACK_ONLY);
    job.set.mdbg = {250, 100};
    const auto build = [&](ConversionModel model) {
        return CreateGammaOnlyLut(job.set, model, job.halftone, job.pool);
    };
    // A double gamma of 250 gives x / (1 + 1.5 (1 - x)^2): for x = 128 / 255 that is 0.36585, and
    // times 65280 it is 23882.
    EXPECT_EQ(build(ConversionModel::InkPassThrough)->GetLutForwardGamma()->at(128), 23882u);
    EXPECT_EQ(build(ConversionModel::InkPassThrough2), nullptr);
}

TEST(DirectInkTable, HoldsTheRecordsEntriesAndZerosBehindThem) {
    Job job(FOUR_INKS);
    std::vector<uint8_t> record{4, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    const auto build = [&] { return BuildDirectInkTable(record, 0, job.ink_set, job.pool); };
    const auto nodes = build()->nodes;
    ASSERT_EQ(nodes.size(), 256u);
    // The middle two inks are swapped within a word: from the lowest byte up, 0x04020301 holds
    // inks 1, 3, 2 and 4 of the record.
    EXPECT_EQ((std::array{nodes[0], nodes[1], nodes[2]}), (std::array{0x04020301u, 0x08060705u, 0u}));

    record[0] = 3;
    EXPECT_EQ(DetailOf(NQM_BUILD, build), 6551);
    // The record still says three inks, which alone gives 6551, so the entry count is judged
    // before the ink count.
    for (const uint8_t entries : {0, 3}) {
        record[2] = entries;
        EXPECT_EQ(DetailOf(NQM_BUILD, build), 5451);
    }

    // An ink count outside 1 to 16 refuses the record without a code.
    record[2] = 2;
    for (const uint8_t inks : {0, 17, 255}) {
        record[0] = inks;
        EXPECT_EQ(DetailOf(NQM_BUILD, [&] { EXPECT_EQ(build(), nullptr); }), 0) << int{inks};
    }
}

TEST(CprGridLut, AtEightBitsEqualsTheTableOfTheOtherBuild) {
    Job job(SIX_INKS);
    job.set.cdbg = {180, 100};
    job.SetGrid(3, UNEVEN, ScrambledInk);
    job.SetGrayAxis({0, 50, 255}, ScrambledInk);
    job.option.color_adj = {.brightness = 10, .saturation = -20};
    const GridLut& nqm = *job.Build()->grid;
    const CprGridLut& cpr = *job.BuildCpr(1);

    EXPECT_TRUE(std::ranges::equal(cpr.dense.words, nqm.nodes));
    EXPECT_EQ(cpr.dense.coordinates, nqm.coordinates);
    EXPECT_EQ(cpr.resource.coordinates, nqm.resource_coordinates);
    // Node 31 of the five-level grid is 1 * 25 + 1 * 5 + 1, the colour {37, 37, 37}. Without
    // adjustment, as checked below, it holds the set's own value.
    for (int ink = 0; ink < 6; ++ink) EXPECT_EQ(cpr.Value(cpr.resource, 31, ink), nqm.resource_grid[31 * 8 + ink]);

    const CprGridLut& unadjusted = *job.BuildCpr(1, LutKind::Rgb, false);
    EXPECT_EQ(unadjusted.Value(unadjusted.resource, 31, 2), ScrambledInk({37, 37, 37, 0}, 2));
}

TEST(CprGridLut, AtSixteenBitsHoldsTheAmountsOfAnEightBitSet) {
    Job job(FOUR_INKS);
    job.set.cdbg = {250, 100};
    job.SetGrid(3, {0, 100, 255}, [](Colour colour, int ink) { return colour[ink] == 0 ? 0 : 128; });
    job.SetGrayAxis({0, 255}, [](Colour gray, int) { return gray[0] == 0 ? 255 : 0; });
    const int32_t levels[] = {0, 25, 100, 255};
    job.set.value_list = levels;
    const CprGridLut& lut = *job.BuildCpr(2);

    // In 16 bits a level is 256 times its 8-bit value, so the top is 65280 and not 65535.
    EXPECT_EQ(Values(lut.levels.begin(), lut.levels.end()), (Values{0, 6400, 25600, 65280}));
    // Level 10 is 0.4 of the cell from 0 to 25, 26214.4 of 65536, held as 26215.
    EXPECT_EQ(lut.dense.coordinates[10], 26215u);
    EXPECT_EQ(lut.resource.coordinates[25], 16384u);
    EXPECT_EQ(lut.Value(lut.resource, 9, 0), 23882) << "the amount of value 128";
    // Node 16 is the level 25 on the first axis, a quarter of the way to the resource's level 100,
    // so it holds a quarter of that amount.
    EXPECT_EQ(lut.Value(lut.dense, 1 * 16, 0), 23882 / 4);
    // On the diagonal the axis falls from 255 at level 0 to 0 at level 255, which leaves 230 at
    // level 25.
    EXPECT_EQ(lut.Value(lut.dense, 1 * 16 + 1 * 4 + 1, 3), 65280 * 230 / 255) << "from the gray axis";
}

TEST(CprGridLut, TakesASixteenBitSetOnlyAtSixteenBitsAndWithAStraightCurve) {
    Job job(FOUR_INKS);
    job.SetGrid(4, {0, 30000, 65280}, [](Colour colour, int ink) { return colour[ink]; });
    std::vector<int32_t> levels{0, 12345, 40000, 65280};
    job.set.value_list = levels;

    const CprGridLut& lut = *job.BuildCpr(2, LutKind::Cmyk);
    // Stands for the level indexes 1, 2, 3 and 1, whose levels are the expected values because the
    // grid returns its own colour.
    const size_t node = ((1 * 4 + 2) * 4 + 3) * 4 + 1;
    const Values expected{12345, 40000, 65280, 12345};
    for (int ink = 0; ink < 4; ++ink) EXPECT_NEAR(lut.Value(lut.dense, node, ink), expected[ink], 5);

    EXPECT_EQ(job.BuildCpr(1, LutKind::Cmyk), nullptr);
    for (const int32_t second_level : {255, -1, 50000, 65281}) {
        // The set views `levels`, so writing here changes the next build. 50000 breaks the rising
        // order and 65281 passes the top level.
        levels[1] = second_level;
        EXPECT_EQ(job.BuildCpr(2, LutKind::Cmyk), nullptr) << second_level;
    }
    levels.resize(256);
    for (int i = 0; i < 256; ++i) levels[i] = i * 256;
    // The list is set again because resize may have moved the vector's storage.
    job.set.value_list = levels;
    EXPECT_EQ(job.BuildCpr(2, LutKind::Cmyk), nullptr) << "256^4 nodes";

    // Two levels bring the grid down to 16 nodes, so its size no longer stands in the way and the
    // curve of 101 is what gets tested.
    job.set.value_list = job.set.value_list.first(2);
    job.set.cdbg = {101, 100};
    EXPECT_EQ(job.BuildCpr(2, LutKind::Cmyk), nullptr);
}

}  // namespace
}  // namespace kova::halftone
