// A weave pattern: the rules by which the head's passes cover a page. docs/formats/weave_resource.md explains them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/resource/resource_reader.h"

namespace kova::microweave {

// Nozzles first to end - 1.
struct NozzleRange {
    int32_t first = 0;
    int32_t end = 0;

    bool Empty() const { return first >= end; }
    int32_t Size() const { return end - first; }
    bool Contains(int32_t nozzle) const { return nozzle >= first && nozzle < end; }
    NozzleRange Moved(int32_t nozzles) const { return {first + nozzles, end + nozzles}; }
    NozzleRange Within(NozzleRange other) const { return {std::max(first, other.first), std::min(end, other.end)}; }

    bool operator==(const NozzleRange&) const = default;
};

// A rule's code is its type + RULE_CODE_STEP x its parameter, a head number. So each type is also head 0's code.
//
// Where two passes share a raster, the later one meets it with its leading nozzles (the low numbers) and the earlier
// one with its trailing nozzles; complementary masks divide the dots between them.
enum RuleType : int32_t {
    RULE_UPPER = 0,
    RULE_BODY = 1,
    RULE_LOWER = 2,
    RULE_LEADING = 3,
    RULE_TRAILING = 4,
    RULE_UNPRINTED_BODY = 5,  // the body as it would go on, whose rasters the lower passes take over
    RULE_TRANSITION = 6,      // between the body and the lower edge
    RULE_TRANSITION_LEADING = 7,
    RULE_TRANSITION_TRAILING = 8,
    RULE_UPPER_TRANSITION = 9,
    RULE_SWITCHING = 10,
    RULE_UPPER_TRANSITION_LEADING = 11,
    RULE_SWITCHING_MASKS = 12,
    RULE_LEADING_EXTENSION = 13,  // in place of RULE_LEADING for the body's first passes
    RULE_TRAILING_EXTENSION = 14,
    RULE_UPPER_OVERLAP = 15,  // the nozzles that a head shares with the head before it
    RULE_BODY_OVERLAP = 16,
    RULE_LOWER_OVERLAP = 17,
    RULE_UPPER_TRANSITION_OVERLAP = 18,
    RULE_SWITCHING_OVERLAP = 19,
    RULE_UPPER_LEADING = 20,
    RULE_UPPER_TRAILING = 21,
    RULE_LOWER_LEADING = 22,
    RULE_LOWER_TRAILING = 23,
    RULE_LOWER_SPARE = 24,
    RULE_JOINT_LEADING = 25,  // between the body's and the lower edge's raster ranges
    RULE_JOINT_TRAILING = 26,
};

inline constexpr int32_t RULE_CODE_STEP = 200;
inline constexpr int32_t RULE_SECOND_BODY = RULE_BODY + RULE_CODE_STEP;
inline constexpr int16_t NO_MAP_VALUE = -1;

constexpr bool IsLowerEdgeCode(int32_t code) {
    return code == RULE_LOWER || (code >= RULE_LOWER_LEADING && code <= RULE_JOINT_TRAILING);
}

struct RuleStep {
    int16_t feed;  // rasters to the next pass
    NozzleRange nozzles;
    int16_t map_value = NO_MAP_VALUE;  // a row of the mode table
};

// One end of the rasters that a rule of a PATTERN_RANGED pattern serves.
struct RangeBound {
    enum class Mode : uint8_t { Computed = 0, Stored = 1, FromPageEnd = 2 };

    Mode mode;
    int32_t value;
};

struct WeaveRule {
    int32_t code;
    // Of the first and the last pass. A negative one counts from the page's end; a last one of 0 is that end.
    int32_t first_raster;
    int32_t last_raster;
    EngineVector<RuleStep> steps;
    EngineVector<int16_t> t_labels;  // column planes, from 1
    EngineVector<int16_t> u_labels;  // tell apart the passes that print one plane of one raster
    RangeBound start;
    RangeBound end;

    int32_t Type() const { return code % RULE_CODE_STEP; }
    int32_t Head() const { return code / RULE_CODE_STEP; }
};

// One piece of a sequence's cycle, and how the next sequence joins on when the page's end falls into it.
struct AlignmentStep {
    int16_t length;
    int16_t follows_page_end;  // not 0: the offset counts from the page's end, not from the piece's start
    int16_t offset;
    int16_t phase;
    int16_t joint_rule = -1;  // which of the RULE_JOINT_ rules serve
};

// A pass after the body that is only signalled, by a move of 0.
struct PassMark {
    int16_t rule_code;  // RULE_SWITCHING or RULE_LOWER
    uint32_t pass;      // counted within that region
};

// Bits of WeavePattern::flags.
inline constexpr uint32_t PATTERN_FIXED_LOWER = 1u << 0;
inline constexpr uint32_t PATTERN_SWITCH_ON_BODY_PASS = 1u << 2;
inline constexpr uint32_t PATTERN_SWITCHING_MASKS = 1u << 4;
inline constexpr uint32_t PATTERN_FIXED_SWITCHING = PATTERN_FIXED_LOWER | 1u << 5;  // both bits
inline constexpr uint32_t PATTERN_RELATIVE_LOWER_FEEDS = 1u << 6;
inline constexpr uint32_t PATTERN_FOLDED = 1u << 8;  // the edges print the body's passes with other nozzles
inline constexpr uint32_t PATTERN_RANGED = 1u << 9;  // each nozzle rule serves a range of rasters
inline constexpr uint32_t PATTERN_INTERLEAVED_LABELS = 1u << 14;
inline constexpr uint32_t PATTERN_BLOCKED_LABELS = 1u << 15;

// Bits of WeavePattern::options.
inline constexpr uint16_t PATTERN_NO_LOWER_POSITION = 1u << 0;
inline constexpr uint16_t PATTERN_HAS_ZERO_DATA = 1u << 15;

struct WeavePattern {
    int16_t pitch;    // rasters between neighbouring nozzles
    int32_t lead_in;  // rasters by which the rules' raster 0 lies above the page
    uint32_t flags;
    uint16_t options;
    EngineVector<PassMark> marks;
    EngineVector<WeaveRule> rules;
    int16_t lower_feed_base;  // PATTERN_RELATIVE_LOWER_FEEDS
    int16_t second_lower_feed_base;
    EngineVector<int16_t> head_order;
    EngineVector<AlignmentStep> lower_steps;
    EngineVector<AlignmentStep> switching_steps;
    EngineVector<AlignmentStep> transition_steps;  // their offsets are increments

    bool Has(uint32_t bits) const { return (flags & bits) == bits; }
    bool HasRule(int32_t code) const { return std::ranges::count(rules, code, &WeaveRule::code) > 0; }
};

WeavePattern ReadWeavePattern(ResourceReader& in);

}  // namespace kova::microweave
