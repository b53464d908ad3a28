// Writes weave resources. docs/formats/weave_resource.md says what the fields mean; weave_designs.h has ready-made
// ones. Nothing is checked, so that a test can write a faulty resource. An empty list leaves its optional part out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kova::samples {

using Numbers = std::vector<int64_t>;

struct RuleDesign {
    struct Step {
        int feed;
        int first_nozzle;
        int end_nozzle;
        int map_value = -1;
    };

    struct Bound {
        int mode = 0;
        int value = 0;
    };

    int code;
    int first_raster;
    int last_raster;
    std::vector<Step> steps;
    Numbers t_labels = {1};
    Numbers u_labels = {1};
    Bound start;
    Bound end;
};

struct PatternDesign {
    struct Joint {
        int length;
        int follows_page_end = 0;
        int offset = 0;
        int phase = 0;
        int joint_rule = -1;
    };

    struct Mark {
        int rule_code;
        int pass;
    };

    int key = 1;
    int pitch = 1;
    int lead_in = 0;
    uint32_t flags = 0;
    int options = 0;
    std::vector<RuleDesign> rules;
    std::vector<Mark> marks;
    int lower_feed_base = 0;
    std::vector<Joint> lower_steps = {{1}};
    std::vector<Joint> switching_steps;
    std::vector<Joint> transition_steps;
};

struct ModeDesign {
    int flags = 0;
    int mask_count = 0;
    Numbers values;
    Numbers threshold;  // length, grid, row step
    Numbers spread;     // first, last
    Numbers table;      // length, plane record
};

struct MaskDesign {
    // A threshold grid, or a plane record with its phases.
    struct Rows {
        int width;
        int height;
        Numbers bytes;
        Numbers phases;
    };

    Numbers patterns;
    Numbers period_pattern_1bit;
    Numbers period_pattern_2bit;
    Numbers rotations_1bit;
    Numbers rotations_2bit;
    std::vector<Rows> grids;
    std::vector<Rows> plane_records;
    Numbers row_rotations;
    Numbers phases;
};

struct PaperDesign {
    int start_position = 0;
    int start_mode = 0;
    int top_margin = 0;
    int bottom_margin = 0;
    int minimum_length = 0;
    int start_value = -1;
    int lower_correction = 0;
    int lower_mode = -1;
    int lower_limit_offset = 0;
    int ring_size = 1;
    Numbers pattern_keys = {1};  // from slot 0 on, -1 for an empty slot; as many for every paper source
};

struct CommandDesign {
    int dot_size = 0x10;
    int print_method = 0x20;
    int compression = 3;
    int resolution_base = 14400;
    int horizontal_resolution = 720;
    int nozzle_resolution = 180;
    int pass_resolution = 720;
    int options = 0;
    Numbers extra_bytes;
    Numbers remap_inputs;
    Numbers remap_outputs;
};

struct UnitDesign {
    // A value and its lists.
    struct Record {
        int value = 0;
        std::vector<Numbers> lists;
    };

    int number = 0;
    int page_resolution = 720;
    int vertical_resolution = 720;
    int bits_per_dot = 2;
    int body_period = 1;
    int planes = 1;
    int options = 0;
    uint32_t flags = 0;  // those of the optional parts are added
    std::map<int, PaperDesign> papers = {{0, {}}};

    Numbers row_offsets;
    Numbers mode_ink_map;  // the rows' codes, once for each mode; once only with expanded rows
    std::vector<ModeDesign> modes = {{}};
    Numbers mode_table = {0};
    int map_value_count = 0;  // with modes for each ink
    Numbers row_phases;

    Record head_cycle;  // resolution; pass counts, offsets
    int sub_column_kind = 0;
    Record expanded_rows;  // sub-columns; ink codes
    Record feed_steps;     // resolution; corrections
    Record grouping;       // inks on a row; row codes, ink codes, shifts
    Record row_grid;       // columns; first nozzles, sub-rows and, which sets the grid option, ink codes
    std::vector<Numbers> head_groups;
    Numbers head_phases;  // the addendum of the kind-2 block
    std::optional<int> edge_direction;
    CommandDesign commands;
};

struct WeaveDesign {
    int minor_version = 7;
    int units_per_inch = 1440;
    int lower_reach = 0;
    int top_off_area = 0;
    int bottom_off_area = 0;
    Numbers nozzle_counts;
    Numbers overlaps;
    Numbers row_distances;
    Numbers ink_offsets;  // as many as row_distances
    Numbers ink_heads;    // likewise
    MaskDesign masks;
    // Also writes the parts that the engine only carries along: the kind-2 and kind-8 blocks, the step table, the byte
    // pairs, the head switch and the head order.
    bool with_carried_parts = false;

    Numbers input_inks;
    Numbers output_inks;
    std::vector<UnitDesign> units = {{}};
    std::vector<PatternDesign> patterns = {{}};

    UnitDesign& Unit() { return units.front(); }
    PaperDesign& Paper() { return Unit().papers.begin()->second; }
    PatternDesign& Pattern() { return patterns.front(); }
    // The first rule with that code, which must exist.
    RuleDesign& Rule(int code);
};

// The unpacked resource; PackWeaveResource() makes it fit for a container.
std::vector<uint8_t> BuildWeaveResource(const WeaveDesign& design);

}  // namespace kova::samples
