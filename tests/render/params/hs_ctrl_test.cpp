/*
 * Checks how the page description of the host is validated, expanded and stored. The fixture
 * builds a valid page in which each kind of record occurs; the tests change the store's limits or
 * the records, hand the page over and read the stored copy. Codes for ink sets and channel sets
 * must come back as single inks and channels, and percentages as amounts. The last test breaks a
 * valid page in one way at a time and compares the error code, the message and the page that was
 * kept.
 */
#include "render/params/hs_ctrl.h"

#include <functional>

#include "tests/render/params/store_fixture.h"
#include "tests/support/test_page.h"

namespace kova::render {
namespace {

using namespace samples;
using namespace test;

constexpr KovaErrorCode RANGE = KOVA_ERR_PARAM_OUTRANGE;
constexpr KovaErrorCode SUPPORT = KOVA_ERR_PARAM_NOT_SUPPORT;

Values ListOf(std::span<const int32_t> values) {
    return {values.begin(), values.end()};
}

// Nine columns by five lines: these two numbers return in the sampling test and in many of the
// messages below.
HostImage Blank(ImageFormat format) {
    return {std::move(format), 9, 5, Noise(1)};
}

// A page that uses every kind of record.
struct Description : Store {
    Description() {
        EXPECT_EQ(Load(), KOVA_OK);
        page.images = {Blank({}), Blank(CccFormat())};
        // The record points at the member, not at a copy, so a test can change the value after the
        // page has been built. For the same reason the object must stay where it is.
        page.conversions[0].custom_params = {{KOVA_PARAM_COLOR_ADJUST_FIRST, 1, &custom_value}};
        page.groups = {{{KOVA_INKSET_ALL}, {0}}};
        page.cccs = {{1, {0}, {255}}};
    }

    // The counts are passed on as they stand in the records and not taken from the lists, so that
    // a fault can announce more or fewer entries than there are.
    KovaErrorCode SetPage(const PageRecords& r) {
        return stored.SetPage(&r.base, r.image_count, r.images.data(), r.conversion_count, r.conversions.data());
    }

    // Writes as the internal caller. A failed assertion in here leaves this function only, and the
    // test goes on.
    void Limit(ParamID id, const Values& values) { ASSERT_EQ(Set(id, values, Caller::Internal), KOVA_OK); }

    int32_t custom_value = 10;
    TestPage page;
    HSCtrl stored{params};
};

// The description is a base of its own, apart from the test class, so that the faults below can
// work on it without knowing the test.
struct JobDescription : testing::Test, Description {};

TEST_F(JobDescription, MapsChannelCodesToChannels) {
    Limit(PARAM_INKSET_TINTED_WHITE, {INK_LIGHT_CYAN});
    const std::pair<ImageFormat, Values> CASES[] = {
        {{}, {0, 1, 2, 3}},
        {{KOVA_DATA_CMYK_16, {KOVA_CH_CMYK}}, {4, 5, 6, 7}},
        {{KOVA_DATA_CMYK, {KOVA_CH_CMYK_INTENT}}, {4, 5, 6, 7, 3}},
        {{KOVA_DATA_GRAY, {INK_BLACK}}, {INK_BLACK}},
        {{KOVA_DATA_INK, {KOVA_INKSET_ALL, INK_CYAN, KOVA_INKSET_TINTED_WHITE}}, {201, 202, 203, 200, 201, 204}},
    };
    // The ink case mixes sets and single inks: the full set gives 201, 202, 203 and 200, cyan adds
    // 201 again, and the tinted white set gives the light cyan stored above, 204. Channels may
    // thus repeat after the expansion, while the same code given twice is refused, as a fault
    // below shows.
    for (const auto& [format, channels] : CASES) {
        ASSERT_EQ(SetPage(PageRecords({{Blank(format)}})), KOVA_OK) << stored.Message();
        EXPECT_EQ(ListOf(ChannelsOf(stored.Images()[0])), channels);
        EXPECT_EQ(stored.UsesTintedWhite(0), format.data_type == KOVA_DATA_INK);
    }
}

TEST_F(JobDescription, ExpandsOutInksOnceEachAndSuppliesTheDefaultGroup) {
    Limit(PARAM_INKSET_COLOR, {INK_YELLOW, INK_CYAN});
    Limit(PARAM_SRC_INKSET_ALL, {INK_BLACK, INK_CYAN});
    page.conversions.push_back({.inks = {KOVA_INKSET_COLOR, KOVA_INKSET_ALL, INK_CYAN}});
    page.groups.clear();
    ASSERT_EQ(SetPage(PageRecords(page)), KOVA_OK) << stored.Message();
    // The color set gives yellow and cyan, the full set then adds only magenta and black, and the
    // cyan at the end is already there. Each ink keeps the place of its first mention.
    EXPECT_EQ(ListOf(InksOf(stored.Conversions()[1])), Values({INK_YELLOW, INK_CYAN, INK_MAGENTA, INK_BLACK}));
    EXPECT_EQ(stored.BaseInfo().out_group_info_num, 1);
    EXPECT_EQ(ListOf(InksOf(stored.OutGroups()[0])), FOUR_INKS);
    // Without a group from the host, one is supplied that has the full ink set and uses both
    // conversions.
    EXPECT_EQ(ListOf(ConversionsOf(stored.OutGroups()[0])), Values({0, 1}));

    stored.SetSpoolType(KOVA_SPOOL_HALFTONE);
    // The page has to be set again for the new spool type to show. The supplied group now takes
    // its inks from PARAM_SRC_INKSET_ALL.
    ASSERT_EQ(SetPage(PageRecords(page)), KOVA_OK);
    EXPECT_EQ(ListOf(InksOf(stored.OutGroups()[0])), Values({INK_BLACK, INK_CYAN}));
}

TEST_F(JobDescription, TurnsPercentagesIntoAmountsAndKeepsNothingOfTheHost) {
    Limit(KVIDS32_PRT_INKSET_ALL, {INK_CYAN, 218, 219});
    Limit(PARAM_INKSET_COLOR, {INK_CYAN, 219});
    Values percents = {50, 100};
    const std::vector<uint8_t> id_bytes = {1, 2, 3};
    page.conversions[0].custom_params = {{KOVA_PARAM_INK_PERCENT, 2, percents.data()},
                                         {KOVA_PARAM_COLOR_INK_PERCENT, 1, percents.data()},
                                         {KOVA_PARAM_INK_218_PERCENT, 1, percents.data()},
                                         {KOVA_PARAM_INK_219_PERCENT, 1, percents.data()},
                                         {KOVA_PARAM_PRINTER_ID, 3, id_bytes.data()}};
    ASSERT_EQ(SetPage(PageRecords(page)), KOVA_OK) << stored.Message();
    // The host's records are gone from here on. What is read below must come from the stored copy,
    // down to the 255 of the color conversion channel.
    page = {};

    const KOVA_CUSTOM_PARAM* custom = stored.Conversions()[0].p_custom_param;
    // 100 percent is 1024, so 50 percent is 512. The first record gives two amounts for two
    // percentages. The others give one for each of the three printer inks: the color record lowers
    // cyan and 219, the single-ink records lower only their own ink, and the rest stay at 1024.
    for (const Values& amounts : {Values{512, 1024}, {512, 1024, 512}, {1024, 512, 1024}, {1024, 1024, 512}}) {
        EXPECT_EQ(custom->id, KOVA_PARAM_INK_DUTY);
        // Moves to the next record within the check; after the four amounts the pointer stands on
        // the printer ID, whose values are bytes and not integers.
        const auto* values = static_cast<const int32_t*>(custom->the_value);
        EXPECT_EQ(Values(values, values + custom++->num), amounts);
    }
    EXPECT_EQ(static_cast<const uint8_t*>(custom->the_value)[2], 3);
    EXPECT_EQ(stored.BaseInfo().p_color_conv_ch_info->p_color_conv_ch_value[0], 255);
}

TEST_F(JobDescription, SamplesTheImageButSizesThePaperForAllOfIt) {
    Limit(KVIDS32_J_INKAMOUNT_CALC_MODE, {KOVA_INK_AMOUNT_ESTIMATE});
    Limit(KVIDS32_J_INKAMOUNT_SKIP_PIXEL, {3});
    PageRecords records(page);
    records.base.paper_size_y = 500;
    ASSERT_EQ(SetPage(records), KOVA_OK) << stored.Message();
    const IMAGE_INFO& image = stored.Images()[0];
    EXPECT_EQ(Values({image.image_size_x, image.image_size_y, image.bytes_for_next_pixel}), Values({3, 2, 16}));
    EXPECT_EQ(stored.BaseInfo().paper_size_x, 5 + 2 * SAMPLE_MARGIN);
    // The height that the host gave stays as it is.
    EXPECT_EQ(stored.BaseInfo().paper_size_y, 500);

    // Written straight into the store's memory instead of through Set, so the value has to be
    // checked when the page is set.
    params.Ints(KVIDS32_J_INKAMOUNT_SKIP_PIXEL)[0] = -1;
    EXPECT_EQ(SetPage(records), RANGE);
}

TEST_F(JobDescription, TakesTheResolutionsThatThePrinterLists) {
    // The list is read in pairs, 300 with 600 and 240 with 240. An image of 300 in both directions
    // is therefore refused, although 300 occurs in the list.
    Limit(PARAM_SUPPORTED_RESOLUTIONS, {300, 600, 240, 240});
    EXPECT_EQ(SetPage(PageRecords({{Blank({.dpi = 240})}})), KOVA_OK);
    EXPECT_EQ(SetPage(PageRecords({{Blank({.dpi = 300})}})), RANGE);
    EXPECT_EQ(SetPage(PageRecords({{Blank({.dpi = 360})}})), RANGE);
}

// One way to break a valid page. The change may touch the store, the records or both, and the
// message must match to the last character, line break included. Some entries raise a stored limit
// first to reach the fixed one behind it: with PARAM_IMAGE_MAX at INT32_MAX, eleven images are
// still refused against 10.
struct Fault {
    std::function<void(Description& d, PageRecords& r)> make;
    KovaErrorCode code;
    const char* message;
};

// Takes variable arguments because the statements contain commas, in calls and in braced lists.
// The lambda captures nothing; a fault works on its two parameters and on names from this
// namespace.
#define FAULT(...) []([[maybe_unused]] Description& d, [[maybe_unused]] PageRecords& r) { __VA_ARGS__; }

// The records keep plain pointers to these values and are read after the fault has returned, so
// the values need static storage and cannot be locals of a fault.
constexpr int32_t UNKNOWN[] = {999};
constexpr int32_t NEGATIVE[] = {-1};
constexpr int32_t CMYK[] = {KOVA_CH_CMYK};
constexpr int32_t TWICE[] = {INK_CYAN, INK_CYAN};
// Faults use both codes, or only the second through its address. The tinted white set alone
// expands to no ink here, which is why the message then counts 0 although one code was given.
constexpr int32_t TWO_SETS[] = {KOVA_INKSET_ALL, KOVA_INKSET_TINTED_WHITE};
constexpr KOVA_CUSTOM_PARAM UNKNOWN_CUSTOM = {999, 1, UNKNOWN};
constexpr KOVA_CUSTOM_PARAM EMPTY_CUSTOM = {KOVA_PARAM_COLOR_ADJUST_FIRST, 0, UNKNOWN};

// The codes start at 300, away from the sample inks at 200 to 204, so that none drops out as a
// repeat. 21 inks are one above the limit of 20, and 17 pass it together with the four of the full
// set.
Values ManyInks(size_t count) {
    Values inks;
    while (inks.size() < count) inks.push_back(300 + static_cast<int32_t>(inks.size()));
    return inks;
}

// Leaves the four bytes per pixel of the sample image in place, which is the first thing refused.
// The fault that is after the resolution must set that field to -2 as well.
void MakeHalftoned(PageRecords& r) {
    r.image_count = 1;
    r.images[0].data_type = KOVA_HALFTONE_DIRECT;
}

// clang-format off
const Fault FAULTS[] = {
    {FAULT(d.Limit(KVIDS32_PRT_INKSET_ALL, ManyInks(21))), KOVA_ERR_PARAM, "GetValue(INKSET_ALL) inkcode_num (21) > KOVA_INK_NUM_MAX (need rebuild)\n"},
    {FAULT(d.Limit(PARAM_SRC_INKSET_COLOR, {-1})), KOVA_ERR_RESOURCE, "GetValue(INKSET_COLOR(src)) inkcode_num = 0\n"},
    {FAULT(d.Limit(PARAM_CCC_MAX, {-1})), RANGE, "GetValue(support_color_convert_channel_info_max) (-1) < 0\n"},
    {FAULT(d.Limit(PARAM_SUPPORTED_CHANNEL_COUNTS, {})), RANGE, "GetValue(support_input_data_ch num) (0) < 1\n"},

    {FAULT(r.image_count = 0), RANGE, "image_info_num(0) >= 1\n"},
    {FAULT(r.image_count = 6), RANGE, "image_info_num (6) > support_image_index_max (5)\n"},
    {FAULT(d.Limit(PARAM_IMAGE_MAX, {INT32_MAX}), r.image_count = 11), RANGE, "image_info_num (11) > support_image_index_max (10)\n"},
    {FAULT(r.images[1].data_type = KOVA_HALFTONE_DIRECT), SUPPORT, "IMAGE_INFO[i] data_type is not KOVA_HALFTONE_DIRECT\n"},
    {FAULT(MakeHalftoned(r)), RANGE, "IMAGE_INFO[0] bytes_for_next_pixel(4) != KOVA_HALFTONE_2BIT_PER_PIXEL\n"},
    {FAULT(MakeHalftoned(r), r.images[0].bytes_for_next_pixel = -2, r.images[0].image_res_y = 360), RANGE, "Resolution of IMAGE_INFO[0] (720x360) is not supported\n"},
    {FAULT(r.images[1].p_data_ch_code = nullptr), SUPPORT, "IMAGE_INFO[1].p_data_ch_code = KV_NULL\n"},
    {FAULT(r.images[0] = r.images[1], r.image_count = 1), SUPPORT, "(not support)image_info_num = 1, ccc only\n"},
    {FAULT(r.images[0] = r.images[1]), RANGE, "ccc_num (2) > 1\n"},
    {FAULT(r.images[0].data_ch_num = 0), RANGE, "IMAGE_INFO[0] data_ch_num (0) < 1 \n"},
    {FAULT(r.images[0].p_data_ch_code = UNKNOWN), SUPPORT, "IMAGE_INFO[0] p_data_ch_code (Not found support value)\n"},
    {FAULT(r.images[0].p_data_ch_code = TWICE, r.images[0].data_ch_num = 2), SUPPORT, "IMAGE_INFO[0] p_data_ch_code (201). The same value is set.\n"},
    {FAULT(r.images[0].image_res_x = 0), RANGE, "IMAGE_INFO[0] image_res_x (0) <= 0\n"},
    {FAULT(r.images[1].image_size_y = -3), RANGE, "IMAGE_INFO[1] image_size_y (-3) <= 0\n"},
    {FAULT(r.images[0].bytes_for_next_pixel = 0), RANGE, "IMAGE_INFO[0] bytes_for_next_pixel (0)\n"},
    {FAULT(r.images[0].bytes_for_next_pixel = -1), RANGE, "IMAGE_INFO[0] bytes_for_next_pixel (-1) < 0\n"},
    {FAULT(r.images[0].image_res_x = 300), RANGE, "Resolution of IMAGE_INFO[0] (300x720) is not supported\n"},
    {FAULT(r.images[0].data_type = 5), SUPPORT, "IMAGE_INFO[0] data_type (Not found support value)\n"},
    {FAULT(r.images[1].image_res_x = 360), RANGE, "IMAGE_INFO[0].image_res_x  (720) != IMAGE_INFO[1].image_res_x (360)\n"},
    {FAULT(r.images[1].image_size_y = 6), RANGE, "IMAGE_INFO[0].image_size_y (5) != IMAGE_INFO[1].image_size_y (6)\n"},
    {FAULT(d.Limit(PARAM_TRAILING_DATA_TYPES, {7}), r.images[0].data_type = 7), SUPPORT, "IMAGE_INFO[1] data_type ( order error )\n"},
    {FAULT(d.Limit(PARAM_TRAILING_DATA_TYPES, {7}), r.images[1].data_type = 7, r.images[0].image_res_x = 360), RANGE, "output image_size_x of IMAGE_INFO[0] (18) != IMAGE_INFO[1].image_size_x (9)\n"},
    {FAULT(d.Limit(PARAM_TRAILING_DATA_TYPES, {7}), r.images[1].data_type = 7), SUPPORT, "IMAGE_INFO[1] data_type (7) (Unkown)\n"},
    {FAULT(r.images[0].p_data_ch_code = CMYK), SUPPORT, "(Not support) RGB IMAGE_INFO[0] data_ch_num (1), p_data_ch_code (51)\n"},
    {FAULT(r.images[0].data_type = KOVA_DATA_INK), SUPPORT, "(Not support)InkDirect IMAGE_INFO[0] p_data_ch_code (50)\n"},
    {FAULT(r.images[0].data_type = KOVA_DATA_GRAY), SUPPORT, "(Not support)Mono IMAGE_INFO[0] data_ch_code (50) <- Group Parameter)\n"},
    {FAULT(d.Limit(PARAM_INKSET_TINTED_WHITE, ManyInks(17)), r.images[0] = {720, 720, 9, 5, KOVA_DATA_INK, 2, TWO_SETS, 21}), SUPPORT, "(Not support)InkDirect IMAGE_INFO[0] data_ch_num (2)\n"},

    {FAULT(r.conversion_count = 0), RANGE, "conv_info_num (0) < 1\n"},
    {FAULT(d.Limit(PARAM_CONV_MAX, {99}), r.conversion_count = 11), RANGE, "conv_info_num (10) < support_conv_index_max(11)\n"},
    {FAULT(r.conversions[0].image_index = 2), RANGE, "CONV_INFO image_index (2) => image_info_num(2)\n"},
    {FAULT(r.conversions[0].out_ink_num = 5), RANGE, "CONV_INFO out_ink_num (5)  (not support)\n"},
    {FAULT(r.conversions[0].p_out_ink_code = &TWO_SETS[1]), RANGE, "CONV_INFO out_ink_num (0)  (not support)\n"},
    {FAULT(r.conversions[0].p_out_ink_code = nullptr), SUPPORT, "CONV_INFO[0] out_ink_code == NULL\n"},
    {FAULT(r.conversions[0].p_out_ink_code = UNKNOWN), RANGE, "CONV_INFO[0] out_ink_code (999)\n"},
    {FAULT(r.conversions[0].color_reproduction = 99), RANGE, "CONV_INFO[0] color_reproduction (99) is not supported by current PMI.\n"},
    {FAULT(r.conversions[0].p_custom_param = nullptr), SUPPORT, "CONV_INFO[0] p_custom_param = NULL\n"},
    {FAULT(r.conversions[0].p_custom_param = &EMPTY_CUSTOM), RANGE, "CONV_INFO[0] p_custom_param[0].num <= 0\n"},
    {FAULT(r.conversions[0].p_custom_param = &UNKNOWN_CUSTOM), RANGE, "CONV_INFO[0] p_custom_param[0].param_id is not supported \n"},
    {FAULT(d.custom_value = 51), RANGE, "CONV_INFO[0] p_custom_param[0] is invalid \n"},
    {FAULT(d.Limit(PARAM_INKSET_TINTED_WHITE, ManyInks(17)), r.groups[0] = {2, TWO_SETS, 1, r.groups[0].p_use_conv_index}), RANGE, "p_out_ink_code (102)   (not support)\n"},

    {FAULT(r.base.paper_size_id = -1), RANGE, "BASE_INFO paper_size_id (-1) < 0]\n"},
    {FAULT(r.base.paper_size_y = 0), RANGE, "BASE_INFO paper_size_y(0) < 1\n"},
    {FAULT(r.base.out_group_info_num = 4), RANGE, "out_group_info_num (4) > max out_group_info num (need rebuild)\n"},
    {FAULT(r.base.out_group_info_num = 2), RANGE, "OUTGROUP num(2) != head split num(1)\n"},
    {FAULT(r.base.p_out_group_info = nullptr), SUPPORT, "BASE_INFO out_group_info_num(1) = KV_NULL\n"},
    {FAULT(r.groups[0].out_ink_num = 21), KOVA_ERR_PARAM, "OUTGROUP[0].out_ink_num (21) > 20 (need rebuild)\n"},
    {FAULT(r.groups[0].p_out_ink_code = UNKNOWN), RANGE, "OUTGROUP[0] out_ink_code (999) (Not found support value)\n"},
    {FAULT(r.groups[0].use_conv_num = 11), RANGE, "OUTGROUP[0] use_conv_num (11) > 10 (need rebuild)\n"},
    {FAULT(r.groups[0].p_use_conv_index = UNKNOWN), RANGE, "OUTGROUP[0].use_conv_index[0] (999) => conv_info num (1)\n"},
    {FAULT(r.base.color_conv_ch_info_num = 2), RANGE, "ccc_info_num (2) > support CCC max(1)\n"},
    {FAULT(r.base.p_color_conv_ch_info = nullptr), SUPPORT, "CCC num (1) = KV_NULL\n"},
    {FAULT(r.cccs[0].image_index = 0), RANGE, "CCC[0] image_index (0) is not include ccc data. ccc file index is (1)\n"},
    {FAULT(d.Limit(PARAM_CONV_MAX, {99}), r.cccs[0].color_conv_index_value_num = 11), RANGE, "CCC[0] color_conv_index_value_num (11) < support conv index max(10)\n"},
    {FAULT(r.cccs[0].p_conv_info_index = NEGATIVE), RANGE, "CCC[0]  p_conv_info_index[0] (-1) < 0\n"},
    {FAULT(r.cccs[0].p_color_conv_ch_value = UNKNOWN), RANGE, "CCC[0] p_color_conv_ch_value > 255\n"},
    {FAULT(d.Limit(PARAM_PAGE_RES_Y, {0})), KOVA_ERR_INTERNAL, ""},
};
// clang-format on

TEST_F(JobDescription, RefusesEachFaultWithItsMessageAndKeepsTheLastPage) {
    for (const Fault& fault : FAULTS) {
        SCOPED_TRACE(fault.message);
        // Undoes the fault that sets this value to 51; the reset below restores the store but does
        // not reach a member of the fixture.
        custom_value = 0;
        ASSERT_EQ(Set(PARAM_RESET, {1}), KOVA_OK);
        // New records for each fault, because a fault changes counts and pointers in them.
        PageRecords records(page);
        // The valid page has to go in first: it gives the refused one something to leave
        // untouched, and it proves that the fault alone causes the error.
        ASSERT_EQ(SetPage(records), KOVA_OK) << stored.Message();

        fault.make(*this, records);
        EXPECT_EQ(SetPage(records), fault.code);
        EXPECT_STREQ(stored.Message(), fault.message);
        // Two images are those of the valid page, also after the faults that announce none, one,
        // six or eleven.
        EXPECT_EQ(stored.Images().size(), 2u);
    }
}

}  // namespace
}  // namespace kova::render
