/*
 * Lays a pattern onto a page: it works out how many passes each region gets and where the rules'
 * sequences start and stop. The rules are copied first, because the alignment to the page's end
 * and all later steps look them up in the plan. Each rule then gets its phase and is counted, in
 * the pattern's order, so that a rule can build on the sizes of those before it. Last, the end of
 * the page is trimmed or planned in one of four ways, and the total is held to a limit.
 */
#include <algorithm>

#include "microweave/tavi/logic/lower_edge.h"
#include "microweave/tavi/logic/page_end_alignment.h"
#include "microweave/tavi/logic/pass_plan.h"
#include "microweave/tavi/logic/raster_ranges.h"

namespace kova::microweave {
namespace {

// Far more than any head needs; a plan beyond this comes from a damaged resource and would print for hours.
constexpr int64_t MAX_PASSES_PER_RASTER = 64;
// A fixed allowance on top of the page's length, so that even a very short page has room for its
// edges. A page of 100 rasters may have 100 * 64 + 16384 = 22784 passes.
constexpr int64_t MAX_EDGE_PASSES = 1 << 14;

class PlanBuilder {
public:
    explicit PlanBuilder(const PlanRequest& request) : m_Request(request), m_Pattern(request.pattern) {}

    PassPlan Build() {
        CopyRules();
        const PageEndAlignment joints = AlignToPageEnd(m_Request, m_Plan);
        for (FeedSequence& rule : m_Plan.rules) {
            SetPhase(rule, joints);
            Count(rule);
        }
        // Has to follow the counting, since the ranges are worked out from the sizes of the upper
        // and body regions.
        if (m_Pattern.Has(PATTERN_RANGED)) SetRasterRanges(m_Request, joints.lower.joint_rule, m_Plan);

        // Read before any trimming, which may change the sizes.
        const bool has_lower_edge = Size(REGION_LOWER) > 0;
        if (!has_lower_edge)
            TrimLastSequence();
        else if (m_Pattern.Has(PATTERN_RANGED))
            TrimRangedLowerEdge();
        else if (m_Pattern.Has(PATTERN_FOLDED))
            TrimFoldedLowerEdge();
        else
            PlanSlots();

        const int64_t rasters = std::max<int64_t>(m_Request.page_length, 0);
        RequireSoundResource(m_Plan.PassCount() <= rasters * MAX_PASSES_PER_RASTER + MAX_EDGE_PASSES);
        // A member is not moved by a plain return, so the move is spelled out; the builder is
        // spent afterwards.
        return std::move(m_Plan);
    }

private:
    int64_t& Size(Region region) { return m_Plan.sizes[region]; }

    void CopyRules() {
        m_Plan.pattern = &m_Pattern;
        m_Plan.pitch = m_Pattern.pitch;
        for (const WeaveRule& rule : m_Pattern.rules) {
            m_Plan.rules.emplace_back(rule);
            // The count is the highest nozzle end that a rule names, not the size of the heads,
            // and it sets how far PassPlan::Reach looks.
            for (const RuleStep& step : rule.steps)
                m_Plan.nozzle_count = std::max(m_Plan.nozzle_count, step.nozzles.end);
        }
    }

    void SetPhase(FeedSequence& rule, const PageEndAlignment& joints) const {
        const int32_t code = rule.Rule().code;
        const int32_t type = rule.Rule().Type();
        const bool switches = code == RULE_SWITCHING || code == RULE_SWITCHING_MASKS || type == RULE_SWITCHING_OVERLAP;
        const bool in_transition =
            code >= RULE_UNPRINTED_BODY && code <= RULE_TRANSITION_TRAILING && m_Plan.Find(RULE_TRANSITION);
        if (IsLowerEdgeCode(code) || type == RULE_LOWER_OVERLAP) rule.phase = joints.lower.phase;
        // Comes second, so the switching phase wins for a rule that meets both conditions.
        if (switches || in_transition) rule.phase = joints.switching.phase;
        if (in_transition) ContinueBodyLabels(rule);
    }

    void ContinueBodyLabels(FeedSequence& rule) const {
        const FeedSequence* const body = m_Plan.Find(RULE_BODY);
        if (!body) return;
        const auto phase_after_body = [&](const EngineVector<int16_t>& labels) {
            // After a body of 10 passes with 3 labels the phase is 1, so the labels run on where
            // the body's cycle stopped. The body must already be counted: a rule stored ahead of
            // it sees a size of 0. The test for an empty list avoids a division by zero.
            return labels.empty() ? 0 : m_Plan.sizes[REGION_BODY] % std::ssize(labels);
        };
        rule.t_phase = phase_after_body(body->Rule().t_labels);
        rule.u_phase = phase_after_body(body->Rule().u_labels);
    }

    // Inks whose rows lie above the pass's position finish the page only in later passes.
    void ExtendForOffsetInks(FeedSequence& rule) const { rule.last -= m_Request.inks.smallest_offset; }

    // The sizes that it uses are those of the rules before it.
    void Count(FeedSequence& rule) {
        const int32_t code = rule.Rule().code;
        if (code == RULE_LOWER || code == RULE_UNPRINTED_BODY || code == RULE_LOWER_LEADING ||
            code == RULE_LOWER_TRAILING) {
            // Must come before the range check and the count. A smallest offset of -12 moves the
            // last position 12 rasters further down.
            ExtendForOffsetInks(rule);
            Require(rule.last >= rule.first, ERR_NEGATIVE_RANGE);
        }
        // When several rules share a code, the last one's count stays, which is also the rule that
        // Find gives.
        for (size_t region = 0; region < REGION_COUNT; ++region)
            if (code == REGION_RULES[region]) m_Plan.sizes[region] = rule.PassCount();

        if (code == RULE_UNPRINTED_BODY) {
            // The region's rule has to be counted by now. With 40 passes here and 34 printed, the
            // unprinted ones are the 6 from number 34 on.
            const int64_t printed = Size(m_Plan.Find(RULE_TRANSITION) ? REGION_TRANSITION : REGION_BODY);
            m_Unprinted = {printed, rule.PassCount() - printed};
        }
        if (code == RULE_TRAILING_EXTENSION) MoveToBodyEnd(rule);
    }

    // The rule keeps its number of passes.
    void MoveToBodyEnd(FeedSequence& rule) {
        const FeedSequence* const body = m_Plan.Find(RULE_BODY);
        if (!body) return;
        // Capped by the body: 3 passes at the end of a body of 20 take the positions of its passes
        // 17 to 19, while 5 passes on a body of 3 shrink to 3.
        const int64_t passes = std::min(rule.PassCount(), Size(REGION_BODY));
        rule.first = body->Position(Size(REGION_BODY) - passes);
        rule.last = body->Position(Size(REGION_BODY) - 1);
    }

    // `nozzle_rule`, when there is one, has the passes' leading nozzles.
    bool StartsOnPage(const FeedSequence& rule, const FeedSequence* nozzle_rule, int64_t pass) const {
        int32_t nozzle = rule.Step(pass).nozzles.first;
        if (nozzle_rule) nozzle = std::min(nozzle, nozzle_rule->Step(pass).nozzles.first);
        return m_Plan.Raster(rule.Position(pass), nozzle) < m_Request.InkEnd();
    }

    // The first pass from `pass` on that starts past the page.
    int64_t FirstPassOffPage(const FeedSequence& rule, const FeedSequence* nozzle_rule, int64_t pass) const {
        // A shortcut past the passes that surely start on the page. With an ink end of 1000, pitch
        // 4 and 100 nozzles, a pass before position 600 has even nozzle 99 above 1000, so the walk
        // can begin after those.
        pass = std::max(pass, rule.PassesBefore(m_Request.InkEnd() - m_Plan.Raster(0, m_Plan.nozzle_count)));
        while (StartsOnPage(rule, nozzle_rule, pass)) ++pass;
        return pass;
    }

    void TrimLastSequence() {
        const Region region = m_Plan.Find(RULE_TRANSITION) ? REGION_TRANSITION : REGION_BODY;
        for (FeedSequence& rule : m_Plan.rules)
            if (rule.Rule().code == REGION_RULES[region]) ExtendForOffsetInks(rule);
        const FeedSequence* const rule = m_Plan.Find(REGION_RULES[region]);
        if (!rule) return;

        int64_t& size = Size(region);
        // Counting positions only drops passes whose nozzle 0 is past the page. The loop below
        // also drops those whose first working nozzle is: with pitch 4 and an ink end of 1000, a
        // pass at 970 that starts with nozzle 10 would begin at raster 1010.
        size = std::min(rule->PassCount(), rule->PassesBefore(m_Request.InkEnd()));
        const FeedSequence* const leading = m_Plan.Find(region == REGION_BODY ? RULE_LEADING : RULE_TRANSITION_LEADING);
        while (size > 0 && !StartsOnPage(*rule, leading, size - 1)) --size;
    }

    void TrimRangedLowerEdge() {
        // The leading rule's passes replace the count taken from RULE_LOWER; without that rule the
        // count stays.
        if (const FeedSequence* rule = m_Plan.Find(RULE_LOWER_LEADING))
            Size(REGION_LOWER) = FirstPassOffPage(*rule, nullptr, 0);
    }

    void TrimFoldedLowerEdge() {
        const FeedSequence* const body = m_Plan.Find(RULE_BODY);
        RequireSoundResource(body != nullptr);
        // The lower edge goes on with the body's own sequence, so its passes are numbered on from
        // the body's. If pass 41 is the first off the page after 30 body and 4 transition passes,
        // 7 are left for the lower edge; a negative rest becomes 0.
        const int64_t passes = FirstPassOffPage(*body, m_Plan.Find(RULE_LEADING), Size(REGION_BODY));
        Size(REGION_LOWER) = std::max<int64_t>(passes - Size(REGION_BODY) - Size(REGION_TRANSITION), 0);
    }

    void PlanSlots() {
        // The limit on the whole plan is tested only at the end, so these counts are bounded
        // before PlanLowerEdge works with them.
        RequireSoundResource(std::max({m_Unprinted.count, Size(REGION_SWITCHING), Size(REGION_LOWER)}) <=
                             MAX_EDGE_PASSES);
        PlanLowerEdge(m_Request, m_Unprinted, m_Plan);
    }

    const PlanRequest& m_Request;
    const WeavePattern& m_Pattern;
    PassPlan m_Plan;
    UnprintedPasses m_Unprinted;
};

}  // namespace

PassPlan BuildPassPlan(const PlanRequest& request) {
    return PlanBuilder(request).Build();
}

}  // namespace kova::microweave
