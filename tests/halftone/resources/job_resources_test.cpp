// Which resources a job of either build asks its host for, and how it shares them.
#include <gtest/gtest.h>

#include "halftone/resources/cpr_job_context.h"
#include "halftone/resources/resource_set.h"
#include "tests/support/nqm_rig.h"
#include "tests/support/small_halftone_resources.h"

namespace kova::halftone {
namespace {

using namespace samples;
using namespace test;
using Requests = std::vector<ResourceHost::Request>;

// The ResourceSet cases only name this id, while the last test of CprJobContext stores a colour
// set under it.
constexpr int32_t OTHER = FIRST_FREE_RESOURCE_ID;

// The first group is asked for with intent 0, and without a second intent there is only that
// group. The last error is cleared first so that a code read afterwards comes from this call.
std::optional<ResourceSet> Prepare(ResourceHost& host, int32_t second_intent = INTENT_TYPE_NONE) {
    NqmSetLastError(0);
    return PrepareResourceSet(HalftoneOf(SMALL_MODE), {.intent_types = {0, second_intent}}, host.services);
}

TEST(ResourceSet, FetchesEachResourceOnceByItsKindAndKeepsNoHostBuffer) {
    ResourceHost host(SmallHalftoneResources());
    const auto set = Prepare(host);
    ASSERT_TRUE(set);
    // The whole sequence is compared, so a repeated or reordered request fails as well. The two
    // screens can only follow the index, which names them, and each is fetched once however often
    // it is named.
    EXPECT_EQ(host.requests, (Requests{{0, 0},
                                       {SMALL_COLOUR_SET, 1},
                                       {SMALL_DOTS, 2},
                                       {SMALL_INK_RESOURCE, 3},
                                       {SMALL_SCREEN_INDEX, 5},
                                       {SMALL_TILED_SCREEN, 6},
                                       {SMALL_PLAIN_SCREEN, 6},
                                       {SMALL_VINFO, 7},
                                       {991, 4}}));
    // The set is still alive at this point, so it cannot be leaning on a buffer that the host
    // lent.
    EXPECT_EQ(host.LentBuffers(), 0u);
}

TEST(ResourceSet, GoesWithoutAnHlcTableButNotWithADamagedOne) {
    ResourceHost host(SmallHalftoneResources());
    // An absent table is allowed and leaves a null pointer, which users of the set must expect.
    host.resources.erase(HLC_TABLE_RESOURCE);
    EXPECT_EQ(Prepare(host).value().hlc_table, nullptr);

    Resource packed = PackResource(Resource(500));
    // A packed table that lacks its last byte is present but damaged. That fails the whole
    // preparation instead of counting as absent, and the buffers go back to the host on this path
    // too.
    packed.pop_back();
    host.resources[HLC_TABLE_RESOURCE] = packed;
    EXPECT_FALSE(Prepare(host));
    EXPECT_EQ(host.LentBuffers(), 0u);
}

TEST(ResourceSet, LetsTheSecondGroupDifferOnlyInColoursAndDots) {
    // A case is the field changed in the second mode, its value and the code expected, where 0
    // means that both groups are made. The second group may drop the ink resource with -1 but not
    // name another. The plain screen exists and is still refused, so the difference itself is the
    // ground. With intent 3 no mode answers to intent 2, and with intent 0 two modes answer to the
    // first group.
    const std::tuple<int32_t HalftoneMode::*, int32_t, int32_t> cases[] = {
        {&HalftoneMode::colour_set, SMALL_LISTED_COLOUR_SET, 0},
        {&HalftoneMode::second_pass_dots, SMALL_DOTS, 0},
        {&HalftoneMode::ink_resource, -1, 0},
        {&HalftoneMode::ink_resource, OTHER, 4154},
        {&HalftoneMode::screen, SMALL_PLAIN_SCREEN, 4154},
        {&HalftoneMode::vinfo, OTHER, 4154},
        {&HalftoneMode::intent_type, 3, 4153},
        {&HalftoneMode::intent_type, 0, 4152}};
    for (const auto& [field, value, detail] : cases) {
        HalftoneResources resources = SmallHalftoneResources();
        HalftoneMode& second = resources.modes.emplace_back(SMALL_MODE);
        second.intent_type = 2;
        // This must come after the intent is set, because two of the cases overwrite the intent
        // itself.
        second.*field = value;
        ResourceHost host(resources);
        const auto set = Prepare(host, 2);
        EXPECT_EQ(NQM_BUILD.LastError().Code(), detail);
        EXPECT_EQ(set ? set->groups.size() : 0, detail == 0 ? 2u : 0u) << value;
    }
    ResourceHost host(SmallHalftoneResources());
    // A second intent equal to the first adds no group.
    EXPECT_EQ(Prepare(host, 0).value().groups.size(), 1u);
}

TEST(CprJobContext, FollowsListsAndSharesEqualEntries) {
    ResourceHost host(SmallHalftoneResources());
    const CprJobContext context = PrepareCprJobContext(HalftoneOf(SMALL_LIST_MODE), host.services).value();
    // Lists and the resources they name are requested under different numbers: 2 for the
    // colour-set list and 1 for the set, 12 for the Vinfo list and 11 for the Vinfo. The Vinfo
    // list is read before the single screens, the Vinfo itself after them.
    EXPECT_EQ(host.requests, (Requests{{0, 0},
                                       {SMALL_COLOUR_SET_LIST, 2},
                                       {SMALL_LISTED_COLOUR_SET, 1},
                                       {SMALL_DOTS_LIST, 4},
                                       {SMALL_DOTS, 3},
                                       {SMALL_INK_SELECT_LIST, 6},
                                       {SMALL_INK_RESOURCE, 5},
                                       {SMALL_SCREEN_LIST, 10},
                                       {SMALL_SCREEN_INDEX, 8},
                                       {SMALL_VINFO_LIST, 12},
                                       {SMALL_TILED_SCREEN, 9},
                                       {SMALL_PLAIN_SCREEN, 9},
                                       {SMALL_VINFO, 11},
                                       {991, 7}}));
    // Pointers are compared: planes whose entries are equal share one parsed object, which fits
    // the single request for the colour set.
    EXPECT_EQ(context.colour_sets.For(1), context.colour_sets.For(0));
    EXPECT_EQ(context.colour_sets.For(1)->value_list.size(), 3u);
    // A list serves only the planes it has entries for, so this plane gets a null pointer.
    EXPECT_EQ(context.colour_sets.For(2), nullptr);
    EXPECT_EQ(context.dot_descriptions[0].For(1)->list_flag, 0);
    // A plane can have flags and still no ink resource.
    EXPECT_EQ(context.ink_resources.For(1), nullptr);
    EXPECT_TRUE(context.ink_select_flags.For(1).colour_adjustment);
    EXPECT_FALSE(context.ink_select_flags.For(1).calibration);
}

// A resource named directly, without a list, answers for planes 0 to 63, and plane 64 gets a null
// pointer. Its dot description carries a list flag of -1, which tells it from one that came
// through a list, where the flag was 0 above.
TEST(CprJobContext, ServesEveryPlaneFromAResourceThatCameAlone) {
    ResourceHost host(SmallHalftoneResources());
    const CprJobContext context = PrepareCprJobContext(HalftoneOf(SMALL_MODE), host.services).value();
    EXPECT_TRUE(context.colour_sets.For(63)->value_list.empty());
    EXPECT_EQ(context.dot_descriptions[0].For(5)->list_flag, -1);
    EXPECT_NE(context.ink_resources.For(5), nullptr);
    EXPECT_EQ(context.screen_sets.For(64), nullptr);
}

TEST(CprJobContext, RefusesListsThatBreakARule) {
    // The third case gives one colour set two different level lists, and the fourth gives two sets
    // the same levels. The 65 dot entries are one more than the planes 0 to 63.
    const std::vector<int> levels = {0, 0xFF00};
    const std::pair<int32_t, Resource> cases[] = {
        {SMALL_COLOUR_SET_LIST, WriteColourSetList({})},
        {SMALL_COLOUR_SET_LIST, WriteColourSetList({{SMALL_LISTED_COLOUR_SET, {}}})},
        {SMALL_COLOUR_SET_LIST,
         WriteColourSetList({{SMALL_LISTED_COLOUR_SET, levels}, {SMALL_LISTED_COLOUR_SET, {0}}})},
        {SMALL_COLOUR_SET_LIST, WriteColourSetList({{SMALL_LISTED_COLOUR_SET, levels}, {OTHER, levels}})},
        {SMALL_COLOUR_SET_LIST, WriteColourSetList({{SMALL_COLOUR_SET, levels}, {SMALL_COLOUR_SET, levels}})},  // gray
        {SMALL_DOTS_LIST, WriteDotDescriptionList({SMALL_DOTS}, 2)},
        {SMALL_DOTS_LIST, WriteDotDescriptionList(std::vector<int>(65, SMALL_DOTS))},
        {SMALL_INK_SELECT_LIST, WriteInkSelectList({{SMALL_INK_RESOURCE, {1, 2, 1}}})},
        {SMALL_SCREEN_LIST, WriteScreenIndexList({SMALL_PLAIN_SCREEN, SMALL_TILED_SCREEN})},
        {SMALL_VINFO_LIST, WriteVinfoList({SMALL_VINFO})},
    };
    for (const auto& entry : cases) {
        ResourceHost host(SmallHalftoneResources());
        // The id gets a complete colour set, so that the case naming it is not refused merely
        // because the resource is absent.
        host.resources[OTHER] = ColourSetBuilder().Grid(ComplementTable()).DoubleGamma(120, 100).Gamma().Build();
        host.resources[entry.first] = entry.second;
        // Only the refusal is checked, not its code; the number printed is the position of the
        // case, counted from 0.
        EXPECT_FALSE(PrepareCprJobContext(HalftoneOf(SMALL_LIST_MODE), host.services)) << &entry - cases;
    }
}

}  // namespace
}  // namespace kova::halftone
