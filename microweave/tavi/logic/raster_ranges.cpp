/*
 * Gives each rule of a ranged pattern the rasters it serves and the pass number from which it
 * counts. Bounds that the pattern stores are used as they are or measured from the page's end; the
 * others are computed from where the body's and the joint rule's passes begin and end.
 * Neighbouring ranges use the same computed border, so one starts at the raster where the other
 * stops. The plan's rules must be in place and its upper and body sizes counted beforehand.
 */
#include "microweave/tavi/logic/raster_ranges.h"

#include <utility>

namespace kova::microweave {
namespace {

// From the top, the page is served by the upper rules, the body's, the joint rules and the lower rules.
class RangeSetter {
public:
    RangeSetter(const PlanRequest& request, int32_t joint_rule, PassPlan& plan)
        : m_Request(request),
          m_Plan(plan),
          m_JointLeading(NthOfType(RULE_JOINT_LEADING, joint_rule)),
          m_JointTrailing(NthOfType(RULE_JOINT_TRAILING, joint_rule)) {}

    void Set() {
        for (FeedSequence& rule : m_Plan.rules) {
            const WeaveRule& stored = rule.Rule();
            const auto [start, end] = ComputedRange(rule);
            // An end at or beyond the page's end is replaced by PageEnd(), which also allows for
            // offset inks. On a page of 1000 with a smallest offset of -12, a stored -20 gives
            // 980, but 0 or 5 gives 1012.
            const bool end_past_page = stored.end.mode == RangeBound::Mode::FromPageEnd && stored.end.value >= 0;
            rule.origin = Origin(stored.Type());
            rule.range_start = Resolve(stored.start, start);
            rule.range_end = end_past_page ? PageEnd() : Resolve(stored.end, end);
        }
    }

private:
    const FeedSequence* NthOfType(int32_t type, int32_t index) const {
        // The index goes down only on rules of the right type, so 1 finds the second of them. A
        // negative index finds none, which leaves the page without a joint rule.
        for (const FeedSequence& rule : m_Plan.rules)
            if (rule.Rule().Type() == type && index-- == 0) return &rule;
        return nullptr;
    }

    bool HasEither(int32_t code, int32_t other_code) const { return m_Plan.Find(code) || m_Plan.Find(other_code); }

    int64_t Origin(int32_t type) const {
        // These are pass counts, not rasters: with 6 upper and 40 body passes, the body's rules
        // count from 6 and the lower ones from 46.
        if (type == RULE_BODY || type == RULE_LEADING || type == RULE_TRAILING) return m_Plan.sizes[REGION_UPPER];
        if (type == RULE_LOWER || type >= RULE_LOWER_LEADING)
            return m_Plan.sizes[REGION_UPPER] + m_Plan.sizes[REGION_BODY];
        return 0;
    }

    int64_t Resolve(RangeBound bound, int64_t computed) const {
        switch (bound.mode) {
            case RangeBound::Mode::Computed: return computed;
            case RangeBound::Mode::Stored: return bound.value;
            case RangeBound::Mode::FromPageEnd: return m_Request.page_length + bound.value;
        }
        return 0;
    }

    std::pair<int64_t, int64_t> ComputedRange(const FeedSequence& rule) const {
        // Compared by address, so the plan's rules must not move after the constructor has looked
        // them up. Joint rules that were not chosen fall through to the empty default range.
        if (&rule == m_JointLeading || &rule == m_JointTrailing) return {BodyEnd(), LowerStart()};
        switch (rule.Rule().Type()) {
            case RULE_UPPER_LEADING:
            case RULE_UPPER_TRAILING: return {0, BodyStart()};
            case RULE_LEADING:
            case RULE_TRAILING: {
                // The body's masks reach to the edge of the page on a side where no other rule
                // takes over.
                const bool has_upper = HasEither(RULE_UPPER_LEADING, RULE_UPPER_TRAILING);
                const bool has_lower = Joint() || HasEither(RULE_LOWER_LEADING, RULE_LOWER_TRAILING);
                return {has_upper ? BodyStart() : 0, has_lower ? BodyEnd() : PageEnd()};
            }
            case RULE_LOWER_LEADING:
            case RULE_LOWER_TRAILING: return {LowerStart(), PageEnd()};
            default: return {0, 0};
        }
    }

    const FeedSequence* Joint() const { return m_JointTrailing ? m_JointTrailing : m_JointLeading; }

    int64_t RasterAfter(const FeedSequence& rule, int64_t pass) const {
        // The end is exclusive: with pitch 4, a pass at 100 whose nozzles end at 50 prints raster
        // 296 last, which gives 297.
        return m_Plan.Raster(rule.Position(pass), rule.Step(pass).nozzles.end - 1) + 1;
    }

    int64_t BodyStart() const {
        const FeedSequence* const body = m_Plan.Find(RULE_BODY);
        if (!body) return 0;
        // The leading nozzles decide where the body begins if there is such a rule. The trailing
        // ones stand in only when the body's first step names no nozzle itself.
        const FeedSequence* source = m_Plan.Find(RULE_LEADING);
        if (!source && body->Step(0).nozzles.Empty()) source = m_Plan.Find(RULE_TRAILING);
        return m_Plan.Raster(body->first, (source ? source : body)->Step(0).nozzles.first);
    }

    int64_t BodyEnd() const {
        const FeedSequence* const body = m_Plan.Find(RULE_BODY);
        // Uses the body's size as it stands at this moment, so a later trim does not move this
        // border.
        return body ? RasterAfter(*body, m_Plan.sizes[REGION_BODY] - 1) : 0;
    }

    // The first joint pass sets the border, the trailing rule before the leading one. Without a
    // joint rule the lower range begins right where the body ends.
    int64_t LowerStart() const { return Joint() ? RasterAfter(*Joint(), 0) : BodyEnd(); }
    int64_t PageEnd() const { return m_Request.page_length - m_Request.inks.smallest_offset; }

    const PlanRequest& m_Request;
    PassPlan& m_Plan;
    const FeedSequence* m_JointLeading;
    const FeedSequence* m_JointTrailing;
};

}  // namespace

void SetRasterRanges(const PlanRequest& request, int32_t joint_rule, PassPlan& plan) {
    RangeSetter(request, joint_rule, plan).Set();
}

}  // namespace kova::microweave
