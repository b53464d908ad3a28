// The two set-up products of the NQM build.
#include "halftone/engine/nqm_instance.h"
#include "halftone/engine/setup/abr_blob.h"
#include "tests/halftone/engine/setup_product.h"
#include "tests/halftone/engine/small_job.h"

namespace kova::halftone {
namespace {

using namespace samples;
using namespace test;

SetupProduct StartWithSlut(NqmRig& job) {
    // Has to be set before the start, since NQM_GetSlut refuses a job that was started without
    // CREATE_SLUT.
    job.create_mode = CREATE_PIPELINE | CREATE_SLUT;
    const uint8_t* data = nullptr;
    int32_t size = 0;
    EXPECT_EQ(job.Start(), 0);
    EXPECT_EQ(NQM_GetSlut(job.instance, &data, &size), 0);
    return SetupProduct({data, static_cast<size_t>(size)});
}

HalftoneResources WithSecondMode(int32_t intent_type, int32_t colour_set) {
    HalftoneResources resources = SmallHalftoneResources();
    // The new mode goes to the end of the list, and the tests reach it by modes.back() or by its
    // intent type.
    HalftoneMode& mode = resources.modes.emplace_back(SMALL_MODE);
    mode.intent_type = intent_type;
    mode.colour_set = colour_set;
    return resources;
}

TEST(SlutBlob, HoldsTheColourTablesOfBothGroupsAndTheScreens) {
    HalftoneResources resources = WithSecondMode(2, FIRST_FREE_RESOURCE_ID);
    resources.resources[FIRST_FREE_RESOURCE_ID] = PlainColourSet(ComplementTable(77));
    NqmRig job(resources, SMALL_IMAGE, HalftoneOf(SMALL_MODE));
    // Brings in intent type 2 as the second group, whose colour table is stored under tag 0x11.
    job.option.intchg_intent_type = 2;
    const SetupProduct product = StartWithSlut(job);
    EXPECT_EQ(product.tags, (Numbers{0x10,    0x11,    0x20001, 0x10001, 0x10002, 0x10003, 0x10004, 0x40000, 0x40010,
                                     0x40011, 0x40110, 0x40111, 0x40112, 0x40120, 0x40121, 0x40122, 0x40130, 0x40131,
                                     0x40132, 0x40140, 0x40141, 0x40142, 0x50001, 0x50002, 0x50003, 0x50004}));

    // The node with full red and no green or blue: red runs slowest and blue fastest. Full blue
    // alone is therefore node 63, where the second group's table shows its 77 for black.
    constexpr int RED = 63 * 64 * 64;
    EXPECT_EQ(product.RecordSize(0x10), 8 + 16 + 64 * 64 * 64 * 4);
    EXPECT_EQ(product[0x10].Next({4, 1, 1, 2, 4, 4}), (Numbers{1, 4, 1, 64, 0, 0}));
    EXPECT_EQ(product[0x10].From(16 + 4 * RED).Run(4, 1), (Numbers{0, 255, 255, 0}));
    EXPECT_EQ(product[0x11].From(16 + 4 * 63).Run(4, 1), (Numbers{255, 255, 0, 77}));
    EXPECT_EQ(product[0x20001].Next({4, 2, 1, 1, 1}), (Numbers{1, 64, 0, 5, 10}));

    // Black's matrix, of 8 x 4, has its rows interleaved in pairs.
    const auto black = UniformScreen(8, 4, 13).thresholds;
    EXPECT_EQ(product[0x40000].Run(2, 4), (Numbers{1, 2}));
    // The screen is 8 wide, so element 8 is the first of the second row, and the order 0, 8, 1
    // takes turns between two rows.
    EXPECT_EQ(product[0x40011].Next({4, 2, 2, 1, 1, 2, 4, 2, 2, 2}),
              (Numbers{1, 8, 4, 1, 1, 0, 0, black[0], black[8], black[1]}));
    EXPECT_EQ(product.RecordSize(0x40011), 8 + 16 + 2 * 32);
    // Cyan refers to the matrix with index 0, and black, below, to the one with index 1.
    EXPECT_EQ(product[0x40112].Run(2, 4), (Numbers{1, 0}));
    EXPECT_EQ(product[0x40142].Run(2, 4), (Numbers{1, 1}));
    EXPECT_EQ(product[0x50001].Next({4, 2, 2}), (Numbers{1, 4, 3}));
}

TEST(SlutBlob, WritesNodesInTheOrderOfTheInkList) {
    HalftoneResources resources = SampleHalftoneResources();
    samples::InkTable<uint8_t> table{3, {1, 4, 2, 5, 3, 0}, {0, 255}};
    // Values stand in the order of the table's ink list, 1 4 2 5 3 0, and the record has them as 1
    // 2 3 0 4 5. Ink 0, last here with 99, therefore comes fourth. All eight nodes are alike, so
    // checking the first is enough.
    for (int node = 0; node < 8; ++node) table.values.insert(table.values.end(), {10, 40, 20, 50, 30, 99});
    resources.resources[SAMPLE_RGB_COLOUR_SET] = PlainColourSet(table);
    NqmRig job(resources, SMALL_IMAGE, HalftoneOf({}, SAMPLE_INK_SET_SIX));
    EXPECT_EQ(StartWithSlut(job)[0x10].From(16).Run(6, 1), (Numbers{10, 20, 30, 99, 40, 50}));
}

TEST(SlutBlob, GivesEachInkItsDotsAndWhatCorrectsThem) {
    SmallJob job;
    job.option.multi_duty[0] = 512;
    const SetupProduct product = StartWithSlut(job);
    const DotSizeModel dots = MakeDotModel(1).front();

    // 28 bytes of header, one size and 256 amounts; then cyan's two positions, its line, and its halved curve.
    Fields cyan = product[0x10001];
    EXPECT_EQ(cyan.Next({4, 1, 1, 2, 2, 2, 4, 4, 4, 4, 2}),
              (Numbers{2, 1, 2, 0, 4080, 256, 30, 542, 546, 556, dots.volume * 10}));
    EXPECT_EQ(cyan.Run(256, 2), Numbers(dots.amounts.begin(), dots.amounts.end()));
    EXPECT_EQ(cyan.Next({1, 1, 1, 1, 2, 2, 2, 2, 2}), (Numbers{2, 1, 1, 2, 1, 10, 100, 190, 150}));
    EXPECT_EQ(cyan.Next({2, 1, 1}), (Numbers{256, 16, 0}));
    // A duty of 512 halves the curve, so entry 200 stands for 100 and is stored as 100 * 256 =
    // 25600.
    EXPECT_EQ(cyan.Run(256, 2)[200], 100 * 256);

    // Magenta has one position and no line, and its curve is the identity.
    EXPECT_EQ(product[0x10002].From(12).Run(4, 4), (Numbers{30, 542, 546, 0}));
    EXPECT_EQ(product[0x10002].From(542).Next({1, 1, 1, 1, 2, 2, 2, 2, 2}), (Numbers{1, 1, 2, 0, 1, 0, 128, 255, 128}));
}

TEST(SlutBlob, DescribesAGrayJobWithItsTableAndTwiceTheLevels) {
    const HalftoneResources resources = WithSecondMode(SAMPLE_INTENT_GRAY, SMALL_COLOUR_SET);
    NqmRig job(resources, SMALL_IMAGE, HalftoneOf(resources.modes.back()));
    const SetupProduct product = StartWithSlut(job);
    const auto table = GrayInkTable(SampleInks::Four).values;
    EXPECT_EQ(product[0x20].From(16).Run(table.size(), 2), Numbers(table.begin(), table.end()));
    EXPECT_EQ(product[0x20001].From(4).Next({2, 1, 1}), (Numbers{256, 0, 1}));
    EXPECT_EQ(product[0x10004].From(10).Run(1, 2), Numbers{512});
    // Entries 20 to 22 of the 512 rise by 8 each, from 20 * 8 = 160.
    EXPECT_EQ(product[0x10004].From(30 + 2 * 20).Run(3, 2), (Numbers{160, 168, 176}));
}

TEST(SlutBlob, CannotDescribeInkInputOrMoreThanThreeScreenRows) {
    SmallJob inks, rows;
    inks.image = {DIRECT_INK_INPUT_BASE + 4, 1, 4, 0, 16};
    // One screen row more than the product can describe.
    rows.host.resources[SMALL_SCREEN_INDEX] = WriteScreenIndex({4, std::vector<int>(4, SMALL_PLAIN_SCREEN)});
    for (SmallJob* job : {&inks, &rows}) {
        job->create_mode = CREATE_SLUT;
        EXPECT_EQ(job->Start(), 20208);
    }
}

TEST(AbrBlob, HoldsPatternsForTiledScreensAndTheScaledInkData) {
    SmallJob job;
    // An 8 x 4 screen cut into tiles of 4 x 2 has four of them, which is the cell count checked
    // below.
    job.host.resources[SMALL_SCREEN_INDEX] = WriteTiledScreen(UniformScreen(8, 4, 13), 4, 2);
    job.create_mode = CREATE_ABR;
    job.option.multi_duty = DutyFactor<DutyBlock>(512);
    // One byte for each of four inks at 64 levels. The duty factor of 512 halves the 100, so the
    // blob holds 50.
    const std::vector<uint8_t> ink_data(64 * 4, 100);
    ASSERT_EQ(job.Create(), 0);
    // Needs the instance that Create makes, and has to come before the start, after which values
    // are refused.
    ASSERT_EQ(job.Set(NQM_INK_DATA, InkDataValue{64 * 4, ink_data.data()}), 0);
    ASSERT_EQ(job.Start(), 0);

    const AbrBlob& blob = *job.instance->abr;
    EXPECT_EQ(blob.header.ink_count, 4);
    EXPECT_EQ(blob.header.tables.luts[0]->grid->ink_data.back(), 50);
    EXPECT_EQ(blob.header.tables.dot_levels[0]->tables[3]->geometry.CellCount(), 4);
    EXPECT_EQ(blob.summary.lut_dimension, 3);
    // The colour grid alone takes 64 * 64 * 64 * 4 bytes, so the whole blob has to be larger.
    EXPECT_GT(blob.total_size, 64u * 64 * 64 * 4);
}

TEST(AbrBlob, RefusesGrayOnFourInksAndGroupsWithDifferentCurves) {
    const HalftoneResources gray = WithSecondMode(SAMPLE_INTENT_GRAY, SMALL_COLOUR_SET);
    // The other product can describe such a gray job on four inks; this one refuses it.
    NqmRig gray_job(gray, SMALL_IMAGE, HalftoneOf(gray.modes.back()));

    HalftoneResources two = WithSecondMode(2, FIRST_FREE_RESOURCE_ID);
    // The 200 gives the second group a double gamma that differs from the first group's, and this
    // is what the blob refuses.
    two.resources[FIRST_FREE_RESOURCE_ID] = ColourSetBuilder().Grid(ComplementTable()).DoubleGamma(200).Gamma().Build();
    NqmRig two_groups(two, SMALL_IMAGE, HalftoneOf(SMALL_MODE));
    two_groups.option.intchg_intent_type = 2;

    for (const auto& [job, detail] : {std::pair{&gray_job, 7213}, {&two_groups, 7701}}) {
        job->create_mode = CREATE_ABR;
        EXPECT_EQ(job->Start(), 20209);
        EXPECT_EQ(NQM_GetErrorInfo(nullptr), detail);
    }
}

}  // namespace
}  // namespace kova::halftone
