/*
 * Decodes one weave pattern from the resource stream. The order of the reads is the format: counts
 * come well before the lists they size, and the flags read near the start decide which later
 * fields exist at all. ReadWeavePattern drives the helpers, and each of them leaves the reader
 * where the next section begins.
 */
#include "microweave/tavi/resource/weave_pattern.h"

namespace kova::microweave {
namespace {

constexpr int32_t OLD_RULE_CODE_STEP = 20;

// Before 7 the head number was stored in steps of 20: code 21 gives 21 / 20 * 200 + 21 % 20 = 201,
// which is RULE_SECOND_BODY.
int32_t ReadRuleCode(ResourceReader& in) {
    const int32_t code = in.U16();
    return in.Since(7) ? code : code / OLD_RULE_CODE_STEP * RULE_CODE_STEP + code % OLD_RULE_CODE_STEP;
}

RangeBound ReadRangeBound(ResourceReader& in) {
    return {RangeBound::Mode{in.U8()}, in.S32()};
}

WeaveRule ReadWeaveRule(ResourceReader& in, bool ranged) {
    // Braced initializers run from left to right, so the three reads follow the stream's order.
    WeaveRule rule{.code = ReadRuleCode(in), .first_raster = in.S32(), .last_raster = in.S32()};
    const uint16_t step_count = in.U16();
    const uint16_t t_count = in.U16();
    const uint16_t u_count = in.U16();
    const bool has_nozzle_map = in.U16() != 0;

    // Steps are stored by column: every feed, then every nozzle pair, then the optional map
    // values.
    rule.steps = in.Records(step_count, ERR_NO_MEMORY_RULE_LISTS, [&] { return RuleStep{.feed = in.S16()}; });
    for (RuleStep& step : rule.steps) step.nozzles = {in.S16(), in.S16()};
    rule.t_labels = in.List<int16_t>(t_count, ERR_NO_MEMORY_RULE_LISTS);
    rule.u_labels = in.List<int16_t>(u_count, ERR_NO_MEMORY_RULE_LISTS);
    if (has_nozzle_map)
        for (RuleStep& step : rule.steps) step.map_value = in.S16();
    // Without ranges both bounds stay zero-initialized, which is Mode::Computed with value 0.
    if (ranged) {
        rule.start = ReadRangeBound(in);
        rule.end = ReadRangeBound(in);
    }
    return rule;
}

EngineVector<PassMark> ReadPassMarks(ResourceReader& in) {
    auto marks = in.Records(in.U32(), ERR_NO_MEMORY_PATTERN_LISTS, [&] { return PassMark{.rule_code = in.S16()}; });
    for (PassMark& mark : marks) mark.pass = in.U32();
    return marks;
}

// The steps are stored field by field, the lengths first.
EngineVector<AlignmentStep> ReadAlignmentSteps(ResourceReader& in, uint16_t count,
                                               std::initializer_list<int16_t AlignmentStep::*> fields) {
    auto steps = in.Records(count, ERR_NO_MEMORY_STEP_LISTS, [&] { return AlignmentStep{.length = in.S16()}; });
    for (const auto field : fields)
        for (AlignmentStep& step : steps) step.*field = in.S16();
    return steps;
}

}  // namespace

WeavePattern ReadWeavePattern(ResourceReader& in) {
    WeavePattern pattern{.pitch = in.S16(), .lead_in = in.Since(6) ? in.S32() : in.S16()};
    const uint32_t rule_count = in.U32();
    const uint16_t head_order_count = in.U16();
    // A 16-bit value is sign-extended, so 0x8000 becomes 0xFFFF8000. Has() tests only the bits it
    // is asked for.
    pattern.flags = static_cast<uint32_t>(in.Since(7) ? in.S32() : in.S16());
    pattern.options = in.U16();
    pattern.marks = ReadPassMarks(in);
    const uint16_t lower_count = in.U16();
    const uint16_t switching_count = in.U16();
    const uint16_t transition_count = in.U16();

    const bool ranged = pattern.Has(PATTERN_RANGED);
    pattern.rules = in.Records(rule_count, ERR_NO_MEMORY_RULES, [&] { return ReadWeaveRule(in, ranged); });
    if (pattern.Has(PATTERN_RELATIVE_LOWER_FEEDS)) {
        pattern.lower_feed_base = in.S16();
        if (pattern.Has(PATTERN_FIXED_SWITCHING)) pattern.second_lower_feed_base = in.S16();
    }
    pattern.head_order = in.List<int16_t>(head_order_count, ERR_NO_MEMORY_PATTERN_LISTS);

    using Step = AlignmentStep;
    pattern.lower_steps = ReadAlignmentSteps(in, lower_count, {&Step::follows_page_end, &Step::offset, &Step::phase});
    // Only ranged patterns store this column; elsewhere joint_rule keeps its -1.
    if (ranged)
        for (Step& step : pattern.lower_steps) step.joint_rule = in.S16();
    pattern.switching_steps =
        ReadAlignmentSteps(in, switching_count, {&Step::follows_page_end, &Step::offset, &Step::phase});
    // Transition steps have no page-end column, so follows_page_end stays 0.
    pattern.transition_steps = ReadAlignmentSteps(in, transition_count, {&Step::offset, &Step::phase});
    return pattern;
}

}  // namespace kova::microweave
