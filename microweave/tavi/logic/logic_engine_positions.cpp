// The LogicEngine's answers about the page's lower end.
#include <algorithm>

#include "microweave/tavi/logic/logic_engine.h"

namespace kova::microweave {
namespace {

// When set, the area starts at pass 0 of the reference rule, and neither the limit nor the region
// sizes are looked at.
constexpr uint32_t AREA_STARTS_WITH_RULE = 1u << 1;  // of HeadLayout::unit_options
constexpr int32_t NO_LOWER_LIMIT = -1;               // as HeadLayout::lower_mode

}  // namespace

LogicEngine::PrintableArea LogicEngine::GetPrintableArea() {
    RequireSoundResource(m_Layout.units_per_inch != 0);
    // Rounded up, so that a part of a raster counts as a whole one: 720 rasters an inch, 1000
    // units an inch and a reach of 5 give 3.6, so 4.
    const int64_t reach =
        CeilDiv(int64_t{m_Layout.vertical_resolution} * m_Layout.lower_reach, m_Layout.units_per_inch);
    // Kept in the member for RestartMode::PrintableArea, which takes the page's length from it.
    m_PrintableLength = PrintableLength(m_PageLength + reach);
    const int64_t start = PrintableStart(m_PageLength + reach);
    return {start + m_Inks.smallest_offset, m_PrintableLength - start};
}

int64_t LogicEngine::PrintableLength(int64_t limit) const {
    if (m_Layout.lower_edge_length != 0) return limit + m_Layout.lower_edge_length;
    // Starting at 0 lets only negative last rasters count, those measured from the page's end. A
    // limit of 1000 with a last raster of -40 and a first of -10 gives 1000 + 40 - 10 = 1030.
    int32_t smallest_last = 0;
    int32_t largest_first = INT16_MIN;
    if (const WeavePattern* pattern = m_Layout.Pattern(LOWER_EDGE_PATTERN_SLOT)) {
        for (const WeaveRule& rule : pattern->rules) {
            if (rule.code != RULE_LOWER) continue;
            smallest_last = std::min(smallest_last, rule.last_raster);
            largest_first = std::max(largest_first, rule.first_raster);
        }
    }
    return limit - smallest_last + largest_first;
}

// The first raster of the pass whose last nozzle reaches `limit`.
int64_t LogicEngine::PrintableStart(int64_t limit) const {
    // The search runs from the back, so the last rule with one of these codes is the reference.
    const auto reference = std::find_if(m_Plan.rules.rbegin(), m_Plan.rules.rend(), [](const FeedSequence& rule) {
        const int32_t code = rule.Rule().code;
        return code == RULE_TRANSITION || code == RULE_BODY || code == RULE_LEADING;
    });
    Require(reference != m_Plan.rules.rend(), ERR_AREA_NO_REFERENCE);

    int64_t pass = 0;
    if (!(m_Layout.unit_options & AREA_STARTS_WITH_RULE)) {
        // Where a pass stands when the last nozzle of the last head is on the limit: if that
        // nozzle lies 716 rasters below the position, a limit of 10000 gives 9284.
        const int64_t position = limit - m_Plan.Raster(0, m_FirstNozzles.back() + m_Layout.nozzle_counts.back() - 1);
        Require(position >= reference->first, ERR_AREA_BEFORE_REFERENCE);
        pass = reference->PassesBefore(position);
        for (const Region region : {REGION_BODY, REGION_TRANSITION})
            Require(reference->Rule().code != REGION_RULES[region] || pass < m_Plan.sizes[region],
                    ERR_AREA_OUTSIDE_REGION);
    }
    return m_Plan.Raster(reference->Position(pass), reference->Step(pass).nozzles.first);
}

bool LogicEngine::HasLowerPosition() const {
    return !(m_Layout.patterns.front().options & PATTERN_NO_LOWER_POSITION) &&
           !m_Layout.Pattern(LOWER_EDGE_PATTERN_SLOT);
}

int64_t LogicEngine::GetLowerStart() {
    const auto head_position = [&](int64_t pass) {
        // GetHeadWindow() reads the pass that was built last, so the build has to come first. The
        // current pass needs LoadPass() afterwards.
        BuildPass(pass, ERR_LOWER_START_PASS);
        return GetHeadWindow(0, m_Inks.topmost_ink).position;
    };
    if (m_Plan.sizes[REGION_TRANSITION] > 0) {
        Require(m_Plan.rules.size() >= 2 && m_Plan.rules[1].StepCount() > 0, ERR_LOWER_START_PASS);
        // Goes back to the last body pass that begins a cycle of the second rule: with 23 body
        // passes, 8 upper ones and 5 steps, last is 22 and the pass is 8 + 22 - 2 = 28.
        const int64_t last = m_Plan.sizes[REGION_BODY] - 1;
        return head_position(m_Plan.sizes[REGION_UPPER] + last - last % m_Plan.rules[1].StepCount());
    }
    Require(m_Plan.sizes[REGION_SWITCHING] == 0, ERR_LOWER_START_WITH_SWITCHING);
    if (!HasLowerPosition() || m_Plan.sizes[REGION_LOWER] == 0) return 0;

    // The transition has no passes here, so its region starts where the lower one does.
    const int64_t first_lower = m_Plan.RegionStart(REGION_TRANSITION);
    return m_Plan.pattern->Has(PATTERN_FIXED_LOWER) ? head_position(first_lower) - 1 : head_position(first_lower - 1);
}

// How much shorter the feed into the lower edge is than the body's would be.
int64_t LogicEngine::GetPositioningGap() {
    if (m_Plan.sizes[REGION_TRANSITION] > 0 || !HasLowerPosition() || !m_Plan.pattern->Has(PATTERN_FIXED_LOWER))
        return 0;
    const int64_t pass = m_Plan.sizes[REGION_UPPER] + m_Plan.sizes[REGION_BODY];
    const int64_t before = BuildPass(pass - 1, ERR_GAP_PASS);
    const int64_t feed = BuildPass(pass, ERR_GAP_PASS) - before;

    const auto body =
        std::ranges::find(m_Plan.rules, RULE_BODY, [](const FeedSequence& rule) { return rule.Rule().code; });
    // The body's feed is the one it would have made for this same pass. If that is 45 and the real
    // feed is 30, the gap is 15.
    const int64_t gap = (body == m_Plan.rules.end() ? 0 : body->Feed(m_Plan.sizes[REGION_BODY])) - feed;
    Require(gap >= 0, ERR_NEGATIVE_GAP);
    return gap;
}

// The first raster that is printed after the body.
int64_t LogicEngine::GetLowerLimit() {
    if (m_Layout.lower_mode == NO_LOWER_LIMIT) return NO_POSITION;
    BuildPass(m_Plan.RegionStart(REGION_TRANSITION), ERR_LOWER_LIMIT_PASS);
    // The first head with nozzles in its window decides, even if a later head prints higher up.
    // With no such head the call throws.
    for (size_t head = 0; head < m_FirstNozzles.size(); ++head) {
        const HeadWindow window = GetHeadWindow(head, m_Inks.topmost_ink);
        if (!window.nozzles.Empty()) return window.Raster(window.nozzles.first) + m_Layout.lower_limit_offset;
    }
    throw TaviException(ERR_LOWER_LIMIT_WINDOW);
}

}  // namespace kova::microweave
