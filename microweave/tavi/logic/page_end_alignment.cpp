/*
 * Fits a pattern's rules to the length of the page at hand. Rasters stored as negative numbers
 * count from the page's end, so the distance from the body's start to the lower edge seldom fills
 * whole feed cycles, and tables of steps say how to join the two. The joints are chosen while the
 * rules still hold their stored rasters. The switching joint comes first, because the lower one is
 * measured from where it ends up. Only then is each rule moved to its place on the page.
 */
#include "microweave/tavi/logic/page_end_alignment.h"

#include "base/util/arithmetic.h"

namespace kova::microweave {
namespace {

// Absolute takes the offset of the step that was found; Increments adds up those of the steps
// before it and leaves out its own.
enum class Offsets { Absolute, Increments };

// Finds the piece of the cycle that `distance` ends in.
Joint ChooseJoint(const EngineVector<AlignmentStep>& steps, int64_t distance, Offsets offsets) {
    Require(distance >= 0, ERR_NEGATIVE_RANGE);
    int64_t cycle = 0;
    for (const AlignmentStep& step : steps) cycle += step.length;
    // Also catches an empty table, and keeps the remainder below from dividing by zero.
    Require(cycle >= 1, ERR_EMPTY_CYCLE);

    int64_t rest = distance % cycle;
    int64_t increments = 0;
    auto step = steps.begin();
    // Ends inside the table, as the rest is less than the sum of all lengths. With lengths 10, 20
    // and 15, a distance of 115 leaves 25 of the cycle of 45, which is 15 into the second step.
    // The joint then begins with -25 and -15, and an offset of 6 becomes 6 - 15 = -9, or stays 6
    // if the step follows the page's end.
    for (; rest >= step->length; ++step) {
        rest -= step->length;
        increments += step->offset;
    }
    const int64_t offset = offsets == Offsets::Increments ? increments : step->offset;
    return {-(distance % cycle), -rest, offset - (step->follows_page_end ? 0 : rest), step->phase, step->joint_rule};
}

// Holds pointers into the plan's rules, so no rule may be added or removed while it works.
class Aligner {
public:
    Aligner(const PlanRequest& request, PassPlan& plan)
        : m_Request(request),
          m_Pattern(request.pattern),
          m_Plan(plan),
          m_Body(plan.Find(RULE_BODY)),
          m_Switching(plan.Find(RULE_SWITCHING)),
          m_Transition(plan.Find(RULE_TRANSITION)),
          m_FixedSwitching(m_Switching && m_Pattern.Has(PATTERN_FIXED_SWITCHING)) {}

    PageEndAlignment Align() {
        // Only rules counted from the top move with the start; the negative ones hang on the
        // page's end.
        for (FeedSequence& rule : m_Plan.rules)
            if (rule.first >= 0) rule.first += m_Request.start_shift;
        ChooseJoints();
        if (m_Pattern.Has(PATTERN_RELATIVE_LOWER_FEEDS)) AddBodyFeeds();
        for (FeedSequence& rule : m_Plan.rules) Resolve(rule);
        return m_Joints;
    }

private:
    void ChooseJoints() {
        const int64_t length = m_Request.page_length;
        int64_t start = (m_Body ? m_Body->first : 0) - m_Pattern.lead_in;
        if (const FeedSequence* middle = m_Switching ? m_Switching : m_Transition) {
            const bool add_feed = m_Body && !m_Pattern.Has(PATTERN_SWITCH_ON_BODY_PASS);
            // With a length of 5000, a middle rule at -600 and a start of 80 the distance is 4320.
            // The feed added here is that of the body's step before its first.
            const int64_t distance = length + middle->first - start + (add_feed ? m_Body->Feed(-1) : 0);
            Joint& joint = m_Joints.switching;
            joint = m_Switching ? ChooseJoint(m_Pattern.switching_steps, distance, Offsets::Absolute)
                                : ChooseJoint(m_Pattern.transition_steps, distance, Offsets::Increments);
            Require(middle->StepCount() > 0, ERR_EMPTY_CYCLE);
            // Brings the phase into 1 to StepCount(): of 4 steps, phase 5 becomes 2 and phase -1
            // becomes 4.
            joint.phase = FloorMod(joint.phase, middle->StepCount()) + 1;
            start = length + middle->first + joint.start_shift;
        }
        const FeedSequence* lower = m_Plan.Find(RULE_LOWER);
        // Without a lower rule the distance runs to the page's end.
        const int64_t distance = length + (lower ? lower->first : 0) - start;
        m_Joints.lower = ChooseJoint(m_Pattern.lower_steps, distance, Offsets::Absolute);
    }

    // The lower edge's feeds are stored as differences from the body's.
    void AddBodyFeeds() {
        for (FeedSequence& rule : m_Plan.rules) {
            const int32_t code = rule.Rule().code;
            if (code != RULE_LOWER && code != RULE_LOWER_LEADING && code != RULE_LOWER_TRAILING) continue;
            // The lower cycle must hold whole body cycles, or the added feeds would fall out of
            // step when it repeats.
            Require(m_Body && rule.StepCount() % m_Body->StepCount() == 0, ERR_LOWER_FEEDS);
            EngineVector<int32_t> more_feed;
            // With body feeds of 45 and 43, a lower phase of 1 and a base of 40, the steps gain 3,
            // 5, 3, 5 and so on.
            for (int64_t step = 0; step < rule.StepCount(); ++step)
                more_feed.push_back(m_Body->Step(m_Joints.lower.phase + step).feed - m_Pattern.lower_feed_base);
            rule.AddFeeds(more_feed);
            Require(rule.CycleLength() >= 0, ERR_LOWER_FEEDS);
        }
    }

    void Resolve(FeedSequence& rule) const {
        const WeaveRule& stored = rule.Rule();
        const int64_t length = m_Request.page_length;
        // The stored raster's sign decides, since the rule's own has been shifted by now. At a
        // length of 5000, -600 with a shift of -15 becomes 4385. The values are added in place, so
        // a rule may be resolved only once.
        rule.first += stored.first_raster >= 0 ? -int64_t{m_Pattern.lead_in} : length + FirstShift(stored.code);
        if (stored.last_raster == 0)
            rule.last = length - 1;
        else
            rule.last += stored.last_raster > 0 ? -int64_t{m_Pattern.lead_in} : length + LastShift(stored);
    }

    int64_t FirstShift(int32_t code) const {
        const Joint& switching = m_Joints.switching;
        const Joint& lower = m_Joints.lower;
        if (IsLowerEdgeCode(code)) return lower.start_shift;
        // Fixed switching passes keep their distance to the lower joint's end instead of the
        // switching joint's.
        if (code == RULE_SWITCHING || code == RULE_SWITCHING_MASKS)
            return switching.start_shift + (m_FixedSwitching ? lower.end_shift - switching.end_shift : 0);
        if (code >= RULE_TRANSITION && code <= RULE_TRANSITION_TRAILING) return switching.start_shift;
        if (code == RULE_UNPRINTED_BODY && m_Transition) return switching.start_shift;
        return lower.cycle_shift;
    }

    int64_t LastShift(const WeaveRule& rule) const {
        const int32_t code = rule.code;
        if (code == RULE_LOWER || code == RULE_LOWER_LEADING || code == RULE_LOWER_TRAILING)
            return m_Joints.lower.start_shift;
        const bool of_body = code == RULE_BODY || code == RULE_LEADING || code == RULE_TRAILING;
        // The body stops at the switching or transition passes where there are any; with fixed
        // switching it follows the lower joint like the other rules.
        if (of_body && (m_Switching || m_Transition) && !m_FixedSwitching) return m_Joints.switching.end_shift;
        return m_Joints.lower.end_shift;
    }

    const PlanRequest& m_Request;
    const WeavePattern& m_Pattern;
    PassPlan& m_Plan;
    const FeedSequence* m_Body;
    const FeedSequence* m_Switching;
    const FeedSequence* m_Transition;
    bool m_FixedSwitching;
    // The switching joint keeps its initial values when the plan has neither a switching nor a
    // transition rule.
    PageEndAlignment m_Joints;
};

}  // namespace

PageEndAlignment AlignToPageEnd(const PlanRequest& request, PassPlan& plan) {
    return Aligner(request, plan).Align();
}

}  // namespace kova::microweave
