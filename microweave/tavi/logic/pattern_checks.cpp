/*
 * Rejects patterns whose numbers planning or printing could not use. Uses() turns a rule's type,
 * the pattern's flags and the number of heads into a set of bits, and CheckPattern and
 * CheckPatternPrints test only the values that those bits name. CheckPatternsFitHeadAndPage works
 * without the bits: it compares the nozzles of all rules with the joined heads, then checks the
 * order of the regions.
 */
#include "microweave/tavi/logic/pattern_checks.h"

#include <algorithm>
#include <cstdint>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/logic/pass_plan.h"

namespace kova::microweave {
namespace {

// What a rule is used for.
constexpr unsigned USES_STEPS = 1u << 0;
constexpr unsigned USES_HEAD = 1u << 1;
constexpr unsigned USES_T_LABELS = 1u << 2;
constexpr unsigned USES_U_LABELS = 1u << 3;
// Makes CheckPatternPrints hold the rule's t labels to the planes of the buffer.
constexpr unsigned CHOOSES_PLANE = 1u << 4;
// Makes CheckPatternPrints hold the map values of the rule's steps to the table's rows.
constexpr unsigned CHOOSES_MASKS = 1u << 5;

constexpr unsigned APPLIED = USES_STEPS | USES_HEAD;
constexpr unsigned GIVES_LABELS = USES_T_LABELS | USES_U_LABELS | CHOOSES_PLANE;

// Here no rule is asked for a head, and only the body for labels. A type that is not listed gives
// 0, so its steps and labels go unchecked.
unsigned RangedUses(const WeaveRule& rule) {
    switch (rule.Type()) {
        case RULE_UPPER:
        case RULE_LOWER: return USES_STEPS;
        case RULE_BODY: return USES_STEPS | USES_T_LABELS | CHOOSES_PLANE;
        case RULE_LEADING:
        case RULE_TRAILING:
        case RULE_UPPER_LEADING:
        case RULE_UPPER_TRAILING:
        case RULE_LOWER_LEADING:
        case RULE_LOWER_TRAILING:
        case RULE_JOINT_LEADING:
        case RULE_JOINT_TRAILING: return USES_STEPS | CHOOSES_MASKS;
        default: return 0;
    }
}

unsigned Uses(const WeaveRule& rule, const WeavePattern& pattern, const HeadLayout& layout) {
    if (pattern.Has(PATTERN_RANGED)) return RangedUses(rule);
    const bool several_heads = layout.nozzle_counts.size() > 1;
    switch (rule.Type()) {
        case RULE_UPPER:
        case RULE_UPPER_TRANSITION:
        case RULE_BODY:
        case RULE_TRANSITION: return APPLIED | GIVES_LABELS;
        case RULE_UNPRINTED_BODY: return USES_STEPS | GIVES_LABELS;
        // These two need no labels of their own: the plan's slots for such passes carry them.
        case RULE_LOWER:
        case RULE_SWITCHING: return APPLIED;
        case RULE_SWITCHING_MASKS: return pattern.Has(PATTERN_SWITCHING_MASKS) ? USES_STEPS | CHOOSES_MASKS : 0;
        case RULE_LEADING:
        case RULE_TRAILING:
        case RULE_TRANSITION_LEADING:
        case RULE_TRANSITION_TRAILING:
        case RULE_UPPER_TRANSITION_LEADING:
        case RULE_LEADING_EXTENSION:
        case RULE_TRAILING_EXTENSION:
        case RULE_UPPER_LEADING:
        case RULE_UPPER_TRAILING: return APPLIED | USES_T_LABELS | CHOOSES_MASKS;
        case RULE_LOWER_LEADING:
        case RULE_LOWER_TRAILING: return APPLIED | CHOOSES_MASKS;
        // An overlap needs two heads, so with a single head these rules may hold unusable values
        // without the pattern being refused.
        case RULE_UPPER_OVERLAP:
        case RULE_UPPER_TRANSITION_OVERLAP:
        case RULE_BODY_OVERLAP: return several_heads ? APPLIED | GIVES_LABELS | CHOOSES_MASKS : 0;
        case RULE_SWITCHING_OVERLAP:
        case RULE_LOWER_OVERLAP: return several_heads ? APPLIED | CHOOSES_MASKS : 0;
        default: return 0;
    }
}

// Counted through all heads, each overlap once.
int64_t TotalNozzles(const HeadLayout& layout) {
    // Two heads of 400 nozzles that overlap by 20 give 780.
    int64_t total = 0;
    for (size_t head = 0; head < layout.nozzle_counts.size(); ++head)
        total += layout.nozzle_counts[head] - (head > 0 ? layout.overlaps[head - 1] : 0);
    return total;
}

// A region's passes follow those of the regions above it. An upper rule whose last raster is the page's end leaves no
// room below it: the regions there would have to begin above its last pass.
void CheckRegionsFollowEachOther(const WeavePattern& pattern) {
    size_t lowest = REGION_UPPER;
    // REGION_COUNT stands for "no upper rule ends the page" and passes the final comparison
    // whatever the lowest region is.
    size_t ends_the_page = REGION_COUNT;
    for (const WeaveRule& rule : pattern.rules) {
        const auto found = std::ranges::find(REGION_RULES, rule.code);
        if (found == REGION_RULES.end()) continue;
        const auto region = static_cast<size_t>(found - REGION_RULES.begin());
        lowest = std::max(lowest, region);
        // An upper transition (1) that ends the page together with a body rule (2) fails, as 1 is
        // less than 2; without any rule below the transition it passes.
        if (rule.last_raster == 0 && region <= REGION_UPPER_TRANSITION) ends_the_page = std::min(ends_the_page, region);
    }
    RequireSoundResource(ends_the_page >= lowest);
}

}  // namespace

void CheckPatternsFitHeadAndPage(const HeadLayout& layout) {
    const int64_t total = TotalNozzles(layout);
    // Grouped inks stack on one row, each from its own first nozzle on.
    const EngineVector<int16_t> no_shift = {0};
    const EngineVector<int16_t>& shifts = layout.grouping ? layout.grouping->shifts : no_shift;
    for (const WeavePattern& pattern : layout.patterns) {
        // INT64_MAX remains when no step of the pattern names a nozzle.
        int64_t lowest = INT64_MAX;
        int64_t highest = 0;
        for (const WeaveRule& rule : pattern.rules) {
            // A step that names no nozzle asks nothing of the heads.
            for (const RuleStep& step : rule.steps) {
                if (step.nozzles.Empty()) continue;
                lowest = std::min<int64_t>(lowest, step.nozzles.first);
                highest = std::max<int64_t>(highest, step.nozzles.end);
            }
        }
        // Every shift has to keep the whole span on the heads: with nozzles 10 to 180 and 190 in
        // total, a shift of 12 fails at 192 and one of -12 at -2. The test for INT64_MAX has to
        // come first, because adding a positive shift to it would overflow.
        for (const int16_t shift : shifts)
            RequireSoundResource(highest + shift <= total && (lowest == INT64_MAX || lowest + shift >= 0));
        CheckRegionsFollowEachOther(pattern);
    }
}

void CheckPattern(const WeavePattern& pattern, const HeadLayout& layout) {
    // PassPlan::SameRasters divides by the pitch, so zero must not get through.
    RequireSoundResource(pattern.pitch >= 1 && !layout.nozzle_counts.empty());
    RequireSoundResource(!pattern.Has(PATTERN_FOLDED) || layout.body_period >= 1);
    for (const WeaveRule& rule : pattern.rules) {
        const unsigned uses = Uses(rule, pattern, layout);
        RequireSoundResource(!(uses & USES_STEPS) || !rule.steps.empty());
        RequireSoundResource(!(uses & USES_HEAD) || rule.Head() < std::ssize(layout.nozzle_counts));
        RequireSoundResource(!(uses & USES_T_LABELS) || !rule.t_labels.empty());
        RequireSoundResource(!(uses & USES_U_LABELS) || !rule.u_labels.empty());
        // A step that names no nozzle asks nothing of the head, whatever its numbers.
        for (const RuleStep& step : rule.steps)
            RequireSoundResource(!(uses & USES_STEPS) || step.nozzles.Empty() || step.nozzles.first >= 0);
    }
}

void CheckPatternPrints(const WeavePattern& pattern, const MicroweaveResource& resource) {
    const int32_t map_values = resource.params.map_value_count;
    for (const WeaveRule& rule : pattern.rules) {
        const unsigned uses = Uses(rule, pattern, resource.layout);
        // Labels count planes from 1: with two planes, 1 and 2 pass, 0 and 3 do not.
        if (uses & CHOOSES_PLANE)
            for (const int16_t label : rule.t_labels)
                RequireSoundResource(label >= 1 && label <= resource.buffer.planes);
        // A table without rows turns this check off. Otherwise NO_MAP_VALUE is the lowest value
        // let through, so a step may go without a row.
        if (uses & CHOOSES_MASKS && map_values > 0)
            for (const RuleStep& step : rule.steps)
                RequireSoundResource(step.map_value >= NO_MAP_VALUE && step.map_value < map_values);
    }
}

}  // namespace kova::microweave
