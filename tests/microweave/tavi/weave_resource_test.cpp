/*
 * Builds weave resources, parses them and checks the values that come out. One design with its
 * optional parts filled in is read at versions 1 to 7, cut short at each length and given wrong
 * headers, and its lookup tables are then asked for values before and after their working lists
 * are set. The wanted unit and paper source stand between others, so a parser that skips a
 * neighbour by the wrong length reads wrong numbers.
 */
#include <gtest/gtest.h>

#include "microweave/tavi/resource/microweave_resource.h"
#include "microweave/tavi/tables/table_set.h"
#include "samples/weave_designs.h"
#include "tests/support/tavi_rig.h"

namespace kova::microweave {
namespace {

using Bytes = std::vector<uint8_t>;
using Words = EngineVector<int16_t>;
using EngineBytes = EngineVector<uint8_t>;
using samples::WeaveDesign;

constexpr int32_t UNIT = 9;
constexpr int32_t PAPER = 2;

// Every optional part, for the second of three units and the second of three paper sources.
WeaveDesign FullDesign(int minor_version) {
    WeaveDesign design = samples::InterleavedWeave({.nozzles = 10, .pitch = 3, .planes = 2, .row_offsets = {0, 4}});
    design.minor_version = minor_version;
    design.with_carried_parts = true;
    // Two heads of 6 that overlap by 2 make the 10 nozzles asked for above.
    design.nozzle_counts = {6, 6};
    design.overlaps = {2};
    design.row_distances = design.ink_offsets = {1, 2, 3, 4};
    design.ink_heads = {1, 2, 1, 2};
    design.masks = {{1, 2}, {3, 4}, {5, 6}, {7}, {8}, {{2, 1, {9, 10}}}, {{1, 2, {11, 12}, {0, 5}}}, {13}, {14}};

    samples::UnitDesign unit = design.Unit();
    unit.number = UNIT;
    unit.papers = {{0, {.pattern_keys = {1, 1, 1, 1}}},
                   {PAPER, {-27, 7, 11, 12, 13, 14, 15, 16, 17, 18, {2, minor_version >= 2 ? -1 : 1, 1, 2}}},
                   {4, {.pattern_keys = {1, 1, 1, 1}}}};
    unit.modes = {{0x20, 1, {0x33}}, {0x4240, 2, {}, {3, 0, 1}, {4, 5}, {6, 1}}};
    unit.map_value_count = 1;
    unit.mode_table = {1, 0, -1};
    unit.row_phases = {1, 2};
    unit.head_cycle = {2880, {{1}, {2, 3}}};
    unit.expanded_rows = {2, {{1, 2, 3, 4, 5, 6, 7, 8}}};
    unit.feed_steps = {5760, {{-1, 1}}};
    unit.grouping = {2, {{0, 0, 1}, {0, 2, 1}, {0, 5, 0}}};
    unit.row_grid = {3, {{0, 10, 20, 5, 5, 25}, {4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5}}};
    unit.head_groups = {{3}, {}};
    unit.head_phases = {21, 22};
    unit.edge_direction = 3;
    unit.commands = {.compression = -2, .extra_bytes = {1, 2}, .remap_inputs = {3}, .remap_outputs = {4}};
    // Both neighbours are copied from the plain unit before the assignment replaces the list.
    design.units = {design.Unit(), unit, design.Unit()};

    samples::PatternDesign pattern{.key = 2, .pitch = 5, .lead_in = -3, .flags = 0x261, .marks = {{10, 4}, {2, 1}}};
    pattern.rules = {{405, -8, -1, {{3, 1, 2, 0}, {5, 3, 4, -1}}, {1, 2}, {3}, {1, 7}, {2, -9}}};
    pattern.lower_steps = {{8, 1, 2, 3, 4}};
    pattern.switching_steps = pattern.transition_steps = {{5, 0, 6, 7}};
    // The first entry has the same key as the last but a pitch of 99, which shows up if the parser
    // takes the earlier of two.
    design.patterns = {{.key = 2, .pitch = 99}, design.Pattern(), pattern};
    return design;
}

int ParseResult(std::span<const uint8_t> bytes, int32_t unit = UNIT) {
    return ResultOf(ERR_NO_MEMORY_RESOURCE, [&] { MicroweaveResourceParse(bytes, unit, PAPER); });
}

// Both build the resource outside a call of the engine.
class WeaveResource : public testing::Test {
    test::ModuleMemory m_Memory;
};
class WeaveTables : public WeaveResource {};

TEST_F(WeaveResource, ReadsTheUnitsAndPaperSourcesOwnValuesAtEveryVersion) {
    for (int version = 1; version <= 7; ++version) {
        SCOPED_TRACE(version);
        const auto resource = MicroweaveResourceParse(BuildWeaveResource(FullDesign(version)), UNIT, PAPER);
        const HeadLayout& layout = resource.layout;
        const WeaveJobParams& params = resource.params;
        // Multiplied by the unit's two planes: 6 nozzles become 12, an overlap of 2 becomes 4.
        EXPECT_EQ(layout.nozzle_counts, (EngineVector<int32_t>{12, 12}));
        EXPECT_EQ(layout.overlaps, EngineVector<int32_t>{4});
        // In the order in which FullDesign() lists them for this paper source.
        EXPECT_EQ((std::vector<int>{layout.start_position, layout.start_mode, params.top_margin, params.bottom_margin,
                                    layout.minimum_length, layout.start_value, layout.lower_correction,
                                    layout.lower_mode, layout.lower_limit_offset, params.ring_size}),
                  (std::vector{-27, 7, 11, 12, 13, 14, 15, 16, 17, 18}));
        EXPECT_EQ(params.mask_sources.phases, EngineBytes{14});
        // Parts that came with a later version have to read as empty or unset: the phases of plane
        // records before 4, the grid option and the ink heads before 3, the third grid before 5.
        EXPECT_EQ(params.mask_sources.plane_records.at(0).phases.size(), version >= 4 ? 2u : 0u);
        EXPECT_EQ(params.modes.at(1).table, (ModeRecord::Table{6, 1}));
        EXPECT_EQ(params.mode_table, (Words{1, 0, -1}));
        EXPECT_EQ(params.kind2->entries.at(0).second.values, (Words{21, 22}));
        EXPECT_EQ(params.kind2->addendum, (EngineBytes{21, 22}));
        EXPECT_EQ(resource.row_grid.GetGridOption(), version >= 3);
        EXPECT_EQ(resource.row_grid.GetThirdGridFlag(), version >= 5);
        // Code 1 is the third in the map 3, 4, 1, 2, hence index 2. Without the table the answer
        // is 0.
        EXPECT_EQ(resource.ink_heads.IndexOf(1), version >= 3 ? 2u : 0u);
        EXPECT_EQ(resource.commands.remap_outputs, EngineBytes{4});

        // Slots 0 and 3 share the later of the two patterns with their key.
        ASSERT_EQ(layout.patterns.size(), 2u);
        EXPECT_EQ(layout.Pattern(3), layout.Pattern(0));
        // From version 2 on the slot's key is -1, which stands for no pattern. Version 1 gives it
        // key 1, the same as slot 2.
        EXPECT_EQ(layout.Pattern(1), version >= 2 ? nullptr : layout.Pattern(2));
        const WeavePattern& pattern = *layout.Pattern(0);
        const WeaveRule& rule = pattern.rules.at(0);
        // Samples from the nested lists, some of them from the second entry, so that a step read
        // with the wrong length moves the numbers behind it.
        EXPECT_EQ((std::vector<int>{pattern.pitch, pattern.lead_in, rule.code, rule.first_raster, rule.end.value,
                                    rule.steps.at(1).nozzles.end, pattern.lower_steps.at(0).joint_rule,
                                    pattern.transition_steps.at(0).phase}),
                  (std::vector{5, -3, 405, -8, -9, 4, 4, 7}));
    }
}

TEST_F(WeaveResource, RefusesEveryTruncationAndAWrongHeader) {
    WeaveDesign design = FullDesign(7);
    // Leaves the wanted unit last. A cut inside a unit behind it might not be noticed, as nothing
    // there is needed.
    design.units.pop_back();
    Bytes bytes = BuildWeaveResource(design);
    for (size_t size = 0; size < bytes.size(); ++size)
        ASSERT_EQ(ParseResult(std::span(bytes).first(size)), 2007) << size;
    EXPECT_EQ(ParseResult(bytes, 8), 2001);
    bytes[4] = 1;
    EXPECT_EQ(ParseResult(bytes), 2009);
    // Byte 4 is still wrong from the check before, so 2038 also shows that this fault is reported
    // ahead of that one.
    bytes[3] = 0x80;
    EXPECT_EQ(ParseResult(bytes), 2038);
}

TEST_F(WeaveTables, AnswerFromTheirWorkingListsOnlyOnceTheseAreSet) {
    // The map holds the codes 3, 4, 1, 2; the second and the fourth are on the second head.
    auto resource = MicroweaveResourceParse(BuildWeaveResource(FullDesign(7)), UNIT, PAPER);
    EXPECT_EQ(resource.ink_offsets.Lookup(4, 1), 0);
    EXPECT_FALSE(resource.ink_heads.Active());
    EXPECT_FALSE(resource.head_groups.Active());
    EXPECT_FALSE(TableSet().Query(TableSet::Kind::Second));

    resource.ink_offsets.SetRowValues(2, {1, 2, 3, 4});
    // The list is two by two. Code 4 is second in the map and finds the last value, 4; code 1 is
    // third, outside the list, and gets 0.
    EXPECT_EQ(resource.ink_offsets.Lookup(4, 1), 4);
    EXPECT_EQ(resource.ink_offsets.Lookup(1, 0), 0);
    resource.ink_heads.SetGroupValues({0, 1, 3}, 2);
    EXPECT_EQ(resource.ink_heads.Difference(4), 2);

    resource.head_groups.Select(0);
    EXPECT_TRUE(resource.head_groups.Allows(4, 2));
    EXPECT_FALSE(resource.head_groups.Allows(4, 3));
    EXPECT_FALSE(resource.head_groups.Allows(3, 2));
}

TEST_F(WeaveTables, TheRowGridGivesEachNozzleAColumn) {
    RowGridTable grid = MicroweaveResourceParse(BuildWeaveResource(FullDesign(7)), UNIT, PAPER).row_grid;
    // For each nozzle the last column whose start it has reached counts. Row 0 starts its columns
    // at 0, 10 and 20 and gives 4, 5 and 6. Row 1 starts them at 5, 5 and 25: nozzle 0 lies before
    // all of them and takes the first column's 7, and of the two equal starts the later wins, so
    // nozzles 9 to 20 get 8.
    grid.Expand(30);
    const auto sub_rows = [&](size_t row) {
        Words values;
        for (const size_t nozzle : {0, 9, 10, 19, 20, 29}) values.push_back(grid.GetExpanded(row)[nozzle].sub_row);
        return values;
    };
    EXPECT_EQ(sub_rows(0), (Words{4, 4, 5, 5, 6, 6}));
    EXPECT_EQ(sub_rows(1), (Words{7, 8, 8, 8, 8, 9}));

    struct : MaskPhaseSource {
        Phases QueryMaskRecord(size_t, int32_t) const override { return {starts, 4}; }
        uint32_t starts[4] = {0, 2, 5, 8};
    } masks;
    grid.SetMaskSet(masks);
    // The value 2 is the second start in the mask record and gives the second column, 5 in row 0.
    // With the flag set, the same 2 gives the third, 6. The value 8 is the fourth start, and with
    // three columns that comes round to the first, 4.
    grid.AssignSlot(0, 0, 0, 0, 2, false);
    grid.AssignSlot(0, 0, 9, 0, 2, true);
    grid.AssignSlot(0, 0, 10, 0, 8, false);
    EXPECT_EQ(sub_rows(0), (Words{5, 6, 4, 5, 6, 6}));
}

}  // namespace
}  // namespace kova::microweave
