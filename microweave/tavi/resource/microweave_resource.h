// The weave resource, parsed for one printer unit and one paper source. docs/formats/weave_resource.md has the layout.
// Parsing checks that every field is there; whoever uses a value as a divisor or an index checks the value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "microweave/tavi/command/command_params.h"
#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/environment.h"
#include "microweave/tavi/resource/mask_sources.h"
#include "microweave/tavi/resource/weave_pattern.h"
#include "microweave/tavi/tables/ink_tables.h"
#include "microweave/tavi/tables/option_blocks.h"
#include "microweave/tavi/tables/row_grid_table.h"

namespace kova::microweave {

// Bits of HeadLayout::unit_flags.
inline constexpr uint32_t UNIT_EDGE_SKIPPING = 1u << 0;
inline constexpr uint32_t UNIT_END_CHECK = 1u << 1;
inline constexpr uint32_t UNIT_MARK_FIRST_DATA = 1u << 2;
inline constexpr uint32_t UNIT_EDGE_DIRECTION = 1u << 5;
inline constexpr uint32_t UNIT_INK_GROUPING = 1u << 6;
inline constexpr uint32_t UNIT_MODES_PER_INK = 1u << 7;
inline constexpr uint32_t UNIT_FEED_STEPS = 1u << 8;
inline constexpr uint32_t UNIT_EXPANDED_ROWS = 1u << 9;
inline constexpr uint32_t UNIT_HEAD_SWITCH = 1u << 10;
inline constexpr uint32_t UNIT_BYTE_PAIRS = 1u << 11;
inline constexpr uint32_t UNIT_SKEW_CORRECTION = 1u << 12;
inline constexpr uint32_t UNIT_HEAD_CYCLE = 1u << 13;
inline constexpr uint32_t UNIT_ROW_GRID = 1u << 16;
inline constexpr uint32_t UNIT_STEP_TABLE = 1u << 17;
inline constexpr uint32_t UNIT_HEAD_GROUPS = 1u << 18;
inline constexpr uint32_t UNIT_KIND2_ADDENDUM = 1u << 19;
inline constexpr uint32_t UNIT_KIND8_BLOCK = 1u << 21;

inline constexpr size_t PATTERN_SLOT_COUNT = 4;
inline constexpr size_t MAIN_PATTERN_SLOT = 0;
inline constexpr size_t LOWER_EDGE_PATTERN_SLOT = 3;

// Several inks on one nozzle row, one above the other. The lists have an entry for each ink.
struct InkGrouping {
    int16_t inks_per_row;
    EngineVector<uint8_t> row_codes;
    EngineVector<uint8_t> ink_codes;
    EngineVector<int16_t> shifts;  // the ink's first nozzle
};

// The head and how it moves. Distances are rasters unless they say otherwise.
struct HeadLayout {
    uint16_t units_per_inch;
    uint32_t lower_reach;  // in those units
    int16_t top_off_area;
    int16_t bottom_off_area;

    // The heads stand one behind the other, and all have the same nozzle rows.
    EngineVector<int32_t> nozzle_counts;
    EngineVector<int32_t> overlaps;       // nozzles that a head shares with the next
    EngineVector<int16_t> row_distances;  // across the head, for the skew correction
    EngineVector<uint8_t> row_codes;
    EngineVector<int16_t> row_offsets;
    std::optional<InkGrouping> grouping;

    int16_t vertical_resolution;
    int16_t body_period;  // passes
    uint32_t unit_options;
    uint32_t unit_flags;
    int32_t start_position;  // where the paper stands when a page begins
    int8_t start_mode;
    int32_t start_value;
    int32_t minimum_length;
    std::optional<uint8_t> edge_direction;
    int32_t lower_edge_length;
    int32_t lower_correction;
    int32_t lower_mode;
    int32_t lower_limit_offset;

    // In the order of the slots; slots with one key share a pattern.
    EngineVector<WeavePattern> patterns;
    std::array<std::optional<size_t>, PATTERN_SLOT_COUNT> pattern_slots;

    bool Has(uint32_t unit_flag) const { return (unit_flags & unit_flag) != 0; }
    // Null for an empty slot.
    const WeavePattern* Pattern(size_t slot) const {
        return pattern_slots[slot] ? &patterns[*pattern_slots[slot]] : nullptr;
    }
};

// Horizontal positions in a unit of their own, with offsets that change from pass to pass.
struct HeadCycle {
    int16_t resolution;
    EngineVector<int16_t> pass_counts;
    EngineVector<int16_t> offsets;  // for each pass count, one for each plane
};

struct HeadSwitch {
    std::array<uint32_t, 3> distances;
    int16_t period;
    EngineVector<uint8_t> bytes;
};

// Each nozzle row is several interleaved sub-columns, which are sent under codes of their own.
struct ExpandedRows {
    static constexpr uint8_t KIND_OWN_MASKS = 2;  // each sub-column counts its masks on its own
    static constexpr uint8_t NO_INK = 0xFF;

    uint8_t kind;
    int16_t sub_columns;
    EngineVector<uint8_t> ink_codes;  // by head, row and sub-column
};

// Feeds in a unit of their own, with corrections that change from pass to pass.
struct FeedSteps {
    int16_t resolution;
    EngineVector<int16_t> corrections;
};

// What a job needs beside the head.
struct WeaveJobParams {
    int32_t top_margin;
    int32_t bottom_margin;
    int32_t ring_size;  // rasters that must be at hand for a pass
    int32_t skip_start;
    int32_t skip_reach;

    EngineVector<uint8_t> input_inks;    // the caller's codes
    EngineVector<uint8_t> output_inks;   // and their nozzle rows' codes
    EngineVector<uint8_t> mode_ink_map;  // the rows' codes, head by head
    EngineVector<uint8_t> head_use;

    MaskSources mask_sources;
    EngineVector<ModeRecord> modes;
    int32_t map_value_count;
    EngineVector<int16_t> mode_table;  // for each map value a mode, or with UNIT_MODES_PER_INK one for each ink
    EngineVector<uint8_t> row_phases;  // by the row's rank from the top

    std::optional<HeadCycle> head_cycle;
    std::optional<HeadSwitch> head_switch;
    std::optional<ExpandedRows> expanded_rows;
    std::optional<FeedSteps> feed_steps;
    EngineVector<uint8_t> byte_pairs;
    std::optional<StepTable> step_table;
    std::optional<Kind2Block> kind2;
    std::optional<Kind8Block> kind8;
};

struct BufferParams {
    int16_t page_resolution;  // dots per inch across
    int16_t bits_per_dot;
    int16_t planes;           // a raster's columns are dealt out to this many passes
    int16_t pass_resolution;  // dots per inch of one pass
};

struct MicroweaveResource {
    HeadLayout layout;
    WeaveJobParams params;
    CommandParams commands;
    BufferParams buffer;

    RowGridTable row_grid;
    InkOffsetTable ink_offsets;
    InkHeadTable ink_heads;
    HeadGroupTable head_groups;
};

MicroweaveResource MicroweaveResourceParse(std::span<const uint8_t> bytes, int32_t unit_no, int32_t paper_source);

// Fetches the resource and parses it.
MicroweaveResource MicroweaveResourceCreate(const TaviEnvironment& environment, int32_t unit_no, int32_t paper_source);

}  // namespace kova::microweave
