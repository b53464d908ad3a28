// The NQM_CPR_ functions and their set-up products.
#include "halftone/engine/setup/cpr_abr_tables.h"
#include "tests/halftone/engine/setup_product.h"
#include "tests/halftone/engine/small_job.h"

namespace kova::halftone {
namespace {

using namespace samples;
using namespace test;

constexpr NqmImage InkImage(int32_t inks) {
    return {DIRECT_INK_INPUT_BASE + inks, 1, 1, 0, 16};
}

SetupProduct StartWithProduct(CprRig& job) {
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(job.Start(), 0);
    return SetupProduct(job.Product());
}

CprJobInfo InfoOf(const CprRig& job) {
    CprJobInfo info{};
    EXPECT_EQ(NQM_CPR_GetJobInfo(job.instance, &info), 0);
    return info;
}

TEST(CprSlut, DescribesTheSamplePrintersPageImageJob) {
    CprRig job(SampleHalftoneResources(), HalftoneOf({.media_type = SAMPLE_MEDIA_GLOSSY}, SAMPLE_INK_SET_SIX));
    // The second ink's duty, which comes back as the 900 in magenta's record 0x10002 below.
    job.option.multi_duty[1] = 900;
    const SetupProduct product = StartWithProduct(job);
    EXPECT_EQ(product.tags, (Numbers{0x1010,  0x30001, 0x30002, 0x20001, 0x10001, 0x10002, 0x10003, 0x10004,
                                     0x10005, 0x10006, 0x40000, 0x40010, 0x40111, 0x40121, 0x40131, 0x40141,
                                     0x40151, 0x40161, 0x50001, 0x50002, 0x50003, 0x50004, 0x50005, 0x50006}));

    Fields lut = product[0x1010];
    // Next takes the byte widths of successive fields and reads on from where it stopped. These
    // widths add up to 28 bytes: after the plane count of 1 comes the offset of that plane's
    // table, 24, and there the plane's index, 0, stands in front of its nodes.
    EXPECT_EQ(lut.Next({4, 1, 1, 1, 1, 2, 2, 4, 4, 4, 4}), (Numbers{1, 6, 2, 3, 0, 0xFFFF, 64, 0, 1, 24, 0}));
    const auto table = RgbSeparationTable(SampleInks::Six);
    for (size_t ink = 0; ink < 6; ++ink) EXPECT_EQ(lut.U16(), table.values[ink] * 256);
    // RecordSize counts the 8 bytes in front of a record's data, and offsets do not. Taking off
    // another 12, two bytes for each of six inks, leaves the start of the last node.
    EXPECT_EQ(lut.From(product.RecordSize(0x1010) - 8 - 12).Run(6, 2), Numbers(6, 0));

    Fields magenta = product[0x10002];
    EXPECT_EQ(magenta.Next({4, 1, 1, 1, 1, 1, 1, 2, 2, 2, 4, 4, 2, 2, 4, 4, 4, 4}),
              (Numbers{3, 3, 2, 0, 1, 1, 220, 100, 100, 900, 0, 0, 4080, 256, 50, 0, 0, 0}));
    const auto dots = MakeDotModel(2);
    // The dot table starts after 44 bytes of header and a 2-byte field for each of three sizes, at
    // 50. The sizes lie side by side at each level, so level 100 starts 6 * 100 bytes further on.
    EXPECT_EQ(magenta.From(50 + 6 * 100).Run(3, 2),
              (Numbers{dots[0].amounts[100], dots[1].amounts[100], dots[2].amounts[100]}));

    const CprJobInfo info = InfoOf(job);
    EXPECT_EQ(
        (Numbers{info.stream_size, info.lut_dimension, info.grid_nodes, info.node_size, info.lut_record_size,
                 info.tone_record_sizes[5], info.matrix_count, info.matrix_record_sizes[0], info.offset_record_size}),
        (Numbers{std::ssize(job.Product()), 3, 64, 12, 8 + 28 + 64 * 64 * 64 * 12, product.RecordSize(0x10006), 1,
                 8 + 16 + 128 * 128 * 2, 16}));
}

TEST(CprSlut, HasATableForEachPlaneAtTheLevelsThatItsListAsksFor) {
    SmallCprJob job(SMALL_LIST_MODE);
    job.plane_count = 2;
    job.host.resources[FIRST_FREE_RESOURCE_ID] = PlainColourSet(ComplementTable(40));
    job.host.resources[SMALL_COLOUR_SET_LIST] =
        WriteColourSetList({{SMALL_LISTED_COLOUR_SET, {0, 51, 255}}, {FIRST_FREE_RESOURCE_ID, {0, 102, 255}}});
    job.settings.lut_depth = 1;
    const SetupProduct product = StartWithProduct(job);

    // Where the second plane's table starts: 20 bytes of header and two 4-byte offsets, then the
    // first plane's 4-byte index and its 3 * 3 * 3 nodes of four 1-byte inks. That makes 140.
    constexpr int SECOND = 28 + 4 + 27 * 4;
    EXPECT_EQ(product[0x1010].From(10).Next({2, 4, 4, 4, 4}), (Numbers{3, 0, 2, 28, SECOND}));
    // The plane's index, then its first two nodes. The third input runs fastest: its second level
    // is 102, so yellow falls from 255 to 255 - 102 = 153.
    EXPECT_EQ(product[0x1010].From(SECOND).Next({4, 1, 1, 1, 1, 1, 1, 1, 1}),
              (Numbers{1, 255, 255, 255, 40, 255, 255, 153, 40}));
    EXPECT_EQ(product[0x20001].Next({4, 1, 2}), (Numbers{2, 1, 3}));
    EXPECT_EQ(product[0x20001].From(28).Next({4, 1, 1, 1, 4, 1, 1, 1}), (Numbers{0, 0, 51, 255, 1, 0, 102, 255}));

    // The nodes lie at 0, 26 and 128 on the resource's grid, level 51 at 256 on the dense one; bit 7 moves up.
    EXPECT_EQ(product[0x30002].Next({4, 1, 2}), (Numbers{1, 2, 3}));
    // On the scale of 128, level 51 lies at 51 * 128 / 255 = 25.6, rounded to 26. The low seven
    // bits stay as they are and the higher ones move up by one, so 26 is stored unchanged, 128
    // becomes 256 and, in record 0x30001, 256 becomes 512.
    EXPECT_EQ(product[0x30002].From(32).Run(3, 2), (Numbers{0, 26, 256}));
    EXPECT_EQ(product[0x30001].From(32 + 2 * 51).Run(1, 2), Numbers{512});
}

TEST(CprSlut, FollowsTheJobSettings) {
    SmallCprJob job;
    job.host.resources[SMALL_COLOUR_SET] = ColourSetBuilder().WideGrid(ComplementTable()).DoubleGamma().Gamma().Build();
    job.host.resources[SMALL_SCREEN_INDEX] = WritePlainScreen({2, 2, {1, 2, 3, 4}, 1});
    job.settings = {
        .lut_depth = 2, .lut_variant = 2, .tone_record_version = 2, .level_table_entries = 256, .matrix_layout = 1};
    const SetupProduct product = StartWithProduct(job);
    EXPECT_EQ(product[0x1010].From(7).Next({1, 2, 2}), (Numbers{1, 0xFFFF, 2}));
    // The first node takes 8 bytes, so this is the second, where the third input is at full and
    // yellow is down to 0. Full ink is 255 * 256 = 0xFF00.
    EXPECT_EQ(product[0x1010].From(28 + 8).Run(4, 2), (Numbers{0xFF00, 0xFF00, 0, 0}));
    EXPECT_EQ(product[0x30002].Next({4, 1, 2}), (Numbers{1, 4, 256}));
    // This value does not fit in 16 bits, hence the 4-byte entries found just above.
    EXPECT_EQ(product[0x30002].From(28 + 4 * 255).Run(1, 4), Numbers{0x10000});
    // With one dot size, 28 bytes of header and a 2-byte field put the amounts at 30, and 256
    // amounts of two bytes end at 542. The third number is two 16-bit fields read as one: 256
    // above 4080.
    EXPECT_EQ(product[0x10001].Next({4, 4, 4, 4, 4}), (Numbers{2, 0x0201, 0x01000FF0, 30, 542}));
    // The rows 1 2 and 3 4 are stored with their elements taking turns: 1, 3, 2, 4.
    EXPECT_EQ(product[0x40010].Next({4, 2, 2, 1, 1, 2, 4, 2, 2, 2, 2}), (Numbers{1, 2, 2, 1, 2, 1, 0, 1, 3, 2, 4}));
}

TEST(CprSlut, WritesTheGrayTableAndItsLevels) {
    CprRig job(SampleHalftoneResources(), HalftoneOf({.intent_type = SAMPLE_INTENT_GRAY}));
    const SetupProduct product = StartWithProduct(job);
    const auto table = GrayInkTable(SampleInks::Four).values;
    // A gray job has record 0x20 in place of 0x1010, and neither 0x30001 nor 0x30002 comes after
    // it.
    EXPECT_EQ(Numbers(product.tags.begin(), product.tags.begin() + 3), (Numbers{0x20, 0x20001, 0x10001}));
    EXPECT_EQ(product[0x20].From(16).Run(table.size(), 2), Numbers(table.begin(), table.end()));
    EXPECT_EQ(product[0x20001].Next({4, 1, 2, 1, 4, 4, 4, 4, 4, 1, 1}), (Numbers{2, 1, 256, 0, 0, 0, 1, 24, 0, 0, 1}));
    EXPECT_EQ(InfoOf(job).lut_variant, 2);
}

TEST(CprSlut, GivesADarkPlaneTheExtrasOfItsLargerDotsAndCanWriteTablesByColumn) {
    HalftoneResources resources = SmallHalftoneResources();
    resources.modes[0].bit_per_color = 34;
    std::vector<DotSizeModel> five = MakeDotModel(2);
    // Two sizes without amounts go ahead of the three real ones, so five[2] is the first that has
    // any.
    five.insert(five.begin(), 2, {1, {}});
    resources.resources[SMALL_DOTS] =
        WriteDotDescription({{1, five}, {2, five}, {3, MakeDotModel(2)}, {0, MakeDotModel(2)}});
    std::vector<std::vector<int>> rows;
    // Each row holds just its own number, so the bytes found in the product tell which rows an ink
    // was given; 255 marks a place without a row.
    for (int row = 0; row < 16; ++row) rows.push_back({row});
    resources.resources[HLC_TABLE_RESOURCE] = WriteHlcTable({.blocks = {{11, 34, 255, 255, rows}}});
    resources.resources[SMALL_INK_RESOURCE] = WriteInkResource({{1, std::vector<std::array<int, 4>>(5, {0, 1, 2, 3})}});

    CprRig job(resources, HalftoneOf(resources.modes[0], 11));
    job.image = InkImage(4);
    // With table_order at 0 each size has its 256 amounts in one run of 512 bytes, so the third
    // size starts at TABLE + 1024. The sample job above has the sizes side by side instead.
    job.settings.no_extras = job.settings.table_order = 0;
    const SetupProduct product = StartWithProduct(job);
    constexpr int TABLE = 44 + 5 * 2;
    constexpr int POSITIONS = TABLE + 5 * 512;
    EXPECT_EQ(product[0x10001].From(TABLE + 2 * 512).Run(256, 2),
              Numbers(five[2].amounts.begin(), five[2].amounts.end()));
    // Cyan's rows follow black's three.
    EXPECT_EQ(product[0x10001].From(POSITIONS).Run(8, 1), (Numbers{1, 1, 6, 7, 255, 255, 255, 0}));
    EXPECT_EQ(product[0x10005].From(POSITIONS).Run(8, 1), (Numbers{1, 1, 3, 4, 5, 255, 255, 0}));
    EXPECT_EQ(product[0x10001].From(POSITIONS + 10 + 8).Run(8, 2), (Numbers{0, 1, 2, 3, 0, 0, 0, 0}));
}

// Eight numbered channels, each with a screen of its own, on as many planes as there are `seeds`.
HalftoneResources DirectInkResources(const std::vector<int>& seeds) {
    // Each screen gets a resource ID of its own and the threshold seed + ink, so planes whose
    // seeds differ by less than 8 have some equal screens under different IDs.
    HalftoneResources resources = SmallHalftoneResources();
    resources.modes[0].screen = SMALL_SCREEN_LIST;
    resources.modes[0].vinfo = SMALL_VINFO_LIST;
    resources.resources[SMALL_DOTS] = DotsFor({1, 2, 3, 4, 5, 6, 7, 8});
    resources.resources[SMALL_VINFO] = WriteVinfo(std::vector<TileStart>(8), 2);
    int next_id = FIRST_FREE_RESOURCE_ID;
    std::vector<int> indexes;
    for (const int seed : seeds) {
        std::vector<int> elements;
        for (int ink = 0; ink < 8; ++ink) {
            resources.resources[elements.emplace_back(next_id++)] =
                WritePlainScreen({2, 1, {static_cast<uint16_t>(seed + ink), 0}});
        }
        resources.resources[indexes.emplace_back(next_id++)] = WriteScreenIndex({elements});
    }
    resources.resources[SMALL_SCREEN_LIST] = WriteScreenIndexList(indexes);
    resources.resources[SMALL_VINFO_LIST] = WriteVinfoList(std::vector<int>(seeds.size(), SMALL_VINFO));
    return resources;
}

TEST(CprSlut, TagsNumberedChannelsAndHoldsUpToSixteenDifferentMatrices) {
    // Seeds 0, 4 and 8 give the thresholds 0 to 7, 4 to 11 and 8 to 15, which makes 16 different
    // matrices. With 9 as the last seed the third plane has 9 to 16, which makes 17, and the job
    // is refused.
    for (const auto& [last_seed, result] : {std::pair{8, 0}, {9, 60007}}) {
        const HalftoneResources resources = DirectInkResources({0, 4, last_seed});
        CprRig job(resources, HalftoneOf(resources.modes[0], 1008));
        job.image = InkImage(8);
        job.plane_count = 3;
        ASSERT_EQ(job.Start(), result);
        if (result != 0) continue;

        const SetupProduct product(job.Product());
        // Numbered channels have 0x1000 added to their tags: 0x11001 where a named ink has
        // 0x10001. Ink input needs no colour table, so a tone record comes first.
        EXPECT_EQ(product.tags.front(), 0x11001);
        EXPECT_EQ(product.tags.back(), 0x51008);
        EXPECT_EQ(product[0x40000].Run(2, 4), (Numbers{1, 16}));
        EXPECT_EQ(product[0x41181].Run(2, 4), (Numbers{1, 7}));
        EXPECT_EQ(InfoOf(job).lut_variant, 3);
    }
}

TEST(CprAbrTables, ShareDotTablesAndKeepEachPlanesDutyFactorAndInkData) {
    SmallCprJob job(SMALL_LIST_MODE);
    job.create_mode = CREATE_ABR;
    job.plane_count = 2;
    const uint8_t data[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(job.Create(), 0);
    // Refused because the plane has no duty factor yet; the same value is taken once the factors
    // are stored.
    EXPECT_EQ(job.Set(NQM_INK_DATA, 1, CprInkDataValue{5, 2, data}), 50022);
    ASSERT_EQ(job.Set(NQM_CALIB_MDF, 0, DutyFactor<CprDutyBlock>(512)), 0);
    ASSERT_EQ(job.Set(NQM_CALIB_MDF, 1, DutyFactor<CprDutyBlock>(700)), 0);
    EXPECT_EQ(job.Set(NQM_INK_DATA, 1, CprInkDataValue{5, 3, data}), 50023);
    ASSERT_EQ(job.Set(NQM_INK_DATA, 1, CprInkDataValue{5, 2, data}), 0);
    ASSERT_EQ(job.Start(), 0);

    const CprAbrTables& tables = *job.instance->abr;
    EXPECT_EQ(tables.dot_tables.size(), 1u);
    EXPECT_EQ(tables.planes[1].duty_factor, 700);
    EXPECT_EQ(tables.planes[1].ink_data.size(), 4u);
    EXPECT_EQ(tables.planes[1].tones[0][3].curve[255], 4080);
    EXPECT_EQ(tables.planes[1].tones[1][3].dot_table, -1);
    EXPECT_TRUE(job.Product().empty());
}

TEST(NqmCpr, ChecksValuesByKindAndPlane) {
    SmallCprJob job;
    job.plane_count = 2;
    ASSERT_EQ(job.Create(), 0);
    const CprDutyBlock factor = DutyFactor<CprDutyBlock>(512);
    // With two planes, 0 and 1 are valid. The -2 below shows that a negative number is not simply
    // taken to mean all planes.
    EXPECT_EQ(job.Set(NQM_CALIB_MDF, 2, factor), 50003);
    EXPECT_EQ(job.Set(NQM_CALIB_MDF, -2, factor), 50003);
    EXPECT_EQ(job.Set(NQM_LUT_ADJUST_W_PRINT_CALC_W, 0, factor), 50005);
    EXPECT_EQ(job.Set(NQM_LUT_ADJUST_W_PRINT_OUTPUT, ALL_PLANES, 1), 50031);
    EXPECT_EQ(job.Set(NQM_LUT_ADJUST_W_PRINT_OUTPUT, ALL_PLANES, 0), 0);
    EXPECT_EQ(job.Set(NQM_INK_DATA, 0, CprInkDataValue{}), 50020);

    // One plane with a factor and one with a list make no job.
    EXPECT_EQ(job.Set(NQM_CALIB_MDF, 1, factor), 0);
    EXPECT_EQ(job.Set(NQM_CALIB_MDF, 1, factor), 50010);
    EXPECT_EQ(job.Start(), 60005);
    EXPECT_EQ(CPR_BUILD.LastError().Code(), 710012);
    // ALL_PLANES is still accepted while plane 1 has a factor and plane 0 has none. Once both have
    // one, it is refused as for a single plane.
    EXPECT_EQ(job.Set(NQM_CALIB_MDF, ALL_PLANES, factor), 0);
    EXPECT_EQ(job.Set(NQM_CALIB_MDF, ALL_PLANES, factor), 50010);
}

TEST(NqmCpr, SaysWhichStepRefusedTheJob) {
    // Each case spoils a job that would otherwise start. The small job's own image stops a
    // pipeline job at 60005, so the last two cases switch to ink input to get past that step and
    // reach the codes behind it.
    const std::pair<void (*)(CprRig&), int32_t> cases[] = {
        {[](CprRig& job) { job.halftone.output_type = 57; }, 20008},
        {[](CprRig& job) { job.plane_count = -1; }, 20006},
        {[](CprRig& job) { job.settings.level_table_entries = 255; }, 60002},
        {[](CprRig& job) { job.halftone.media_type = 9; }, 60003},
        {[](CprRig& job) { job.image.element_size = 3; }, 60004},
        {[](CprRig& job) { job.plane_count = 3; }, 60005},
        {[](CprRig& job) { job.create_mode = CREATE_PIPELINE; }, 60005},
        {[](CprRig& job) { job.create_mode = CREATE_PIPELINE, job.image = InkImage(4); }, 60006},
        {[](CprRig& job) { job.create_mode = 3, job.image = InkImage(4); }, 60009},
    };
    for (const auto& [spoil, result] : cases) {
        SmallCprJob job(SMALL_LIST_MODE);
        spoil(job);
        EXPECT_EQ(job.Start(), result);
        EXPECT_TRUE(job.Product().empty());
    }
}

TEST(NqmCpr, RefusesTheJobWhenAListEndsBeforeAllThatItNames) {
    // Without a start that succeeds, the refusals below could have some other cause.
    ASSERT_EQ(SmallCprJob(SMALL_LIST_MODE).Start(), 0);
    const auto whole = SmallHalftoneResources().Stored();
    for (const int32_t list :
         {SMALL_COLOUR_SET_LIST, SMALL_DOTS_LIST, SMALL_INK_SELECT_LIST, SMALL_SCREEN_LIST, SMALL_VINFO_LIST}) {
        // Covers each length from an empty list to one byte short of the whole.
        for (size_t size = 0; size < whole.at(list).size(); ++size) {
            SmallCprJob job(SMALL_LIST_MODE);
            job.host.resources[list].resize(size);
            EXPECT_EQ(job.Start(), 60003) << list << " cut to " << size;
        }
    }
}

TEST(NqmCpr, CannotDescribeAnInkWithoutASlot) {
    HalftoneResources resources = SmallHalftoneResources();
    resources.modes[1].black_output_id = 6;
    EXPECT_EQ(CprRig(resources, HalftoneOf(SMALL_LIST_MODE)).Start(), 60007);
}

TEST(NqmCpr, CanStartAgainAfterItHasFreedItsOptionBlocks) {
    constexpr uint8_t PRINTER_ID[] = {0x20, 4, 0, 100, 100, 100};
    SmallCprJob job(SMALL_LIST_MODE);
    job.option.printer_id = PRINTER_ID;
    EXPECT_EQ(job.Start(), 0);
    EXPECT_EQ(job.Start(), 0);
}

}  // namespace
}  // namespace kova::halftone
