#include "microweave/tavi/logic/logic_engine.h"

#include <algorithm>
#include <utility>

#include "microweave/tavi/logic/pass_builder.h"
#include "microweave/tavi/logic/pattern_checks.h"

namespace kova::microweave {

LogicEngine::LogicEngine(MicroweaveResource& resource, int32_t correction)
    : m_Resource(resource), m_Layout(resource.layout), m_Correction(correction) {
    const bool corrects_skew = m_Layout.Has(UNIT_SKEW_CORRECTION) && correction != 0;
    RequireSoundResource(!corrects_skew || m_Layout.row_distances.size() >= m_Layout.row_codes.size());
    if (const WeavePattern* pattern = m_Layout.Pattern(MAIN_PATTERN_SLOT)) CheckPattern(*pattern, m_Layout);

    int32_t first = 0;
    for (size_t head = 0; head < m_Layout.nozzle_counts.size(); ++head) {
        const int32_t count = m_Layout.nozzle_counts[head];
        if (head > 0) first += m_Layout.nozzle_counts[head - 1] - m_Layout.overlaps[head - 1];
        RequireSoundResource(count >= 0 && count <= INT16_MAX && first >= 0 && first <= INT16_MAX);
        Allocating(ERR_NO_MEMORY_HEAD_OVERLAPS, [&] { m_FirstNozzles.push_back(first); });
    }
}

int64_t LogicEngine::StartPage(int64_t page_length, std::span<const uint8_t> ink_codes) {
    m_Inks = Allocating(ERR_PAGE_SETUP, [&] { return LayOutPageInks(m_Resource, m_Correction, ink_codes); });
    m_PageLength = page_length;
    m_PrintableLength = 0;
    m_StartShift = 0;
    m_WindowFirst = 0;
    m_PassCounter = 0;
    PlanPage(MAIN_PATTERN_SLOT, 0, ERR_FIRST_PASS);
    return m_Inks.start_position;
}

void LogicEngine::SetLength(int64_t page_length) {
    m_PageLength = page_length;
    PlanPage(MAIN_PATTERN_SLOT, 0, ERR_SET_LENGTH_PASS);
}

void LogicEngine::Restart(size_t pattern_slot, RestartMode mode, int64_t value) {
    switch (mode) {
        case RestartMode::NewLength: return Lengthen(pattern_slot, value);
        case RestartMode::NewStart:
            m_PassCounter = 0;
            m_StartShift = value;
            return PlanPage(pattern_slot, value, ERR_RESTART_PASS);
        case RestartMode::PrintableArea:
            m_PageLength = m_PrintableLength;
            return PlanPage(pattern_slot, std::max<int64_t>(m_StartShift, 0), ERR_RESTART_PASS);
    }
}

void LogicEngine::SetWindow(int64_t first_raster, int64_t end_raster) {
    if (first_raster >= 0) m_WindowFirst = first_raster;
    if (end_raster >= 0) m_WindowEnd = end_raster;
}

void LogicEngine::EndPage() {
    m_Plan = {};
    m_Pass = {};
}

void LogicEngine::PlanPage(size_t pattern_slot, int64_t start_shift, TaviErrorCode no_pass) {
    const WeavePattern* const pattern = m_Layout.Pattern(pattern_slot);
    Require(pattern != nullptr, ERR_PATTERN_SLOT_EMPTY);
    CheckPattern(*pattern, m_Layout);
    m_WindowEnd = m_PageLength;
    Allocating(ERR_NO_MEMORY_PLAN, [&] {
        m_Plan = BuildPassPlan({*pattern, m_Layout, m_Inks, m_PageLength, start_shift});
        m_Resource.row_grid.Expand(m_Plan.nozzle_count);
        m_Position = BuildPass(m_PassCounter, no_pass);
    });
}

// Of the passes gone by, only those that the page's end placed can change.
void LogicEngine::Lengthen(size_t pattern_slot, int64_t page_length) {
    const int64_t first_changed = std::min(m_Plan.RegionStart(REGION_TRANSITION), m_PassCounter);
    const EngineVector<PassRecord> gone_by = BuildPasses(first_changed, m_PassCounter);
    m_PageLength = page_length;
    PlanPage(pattern_slot, 0, ERR_RESTART_PASS);
    Require(std::ranges::equal(BuildPasses(first_changed, m_PassCounter), gone_by, &PassRecord::PrintsLike),
            ERR_POSITION_BEHIND_HEAD);
    // Building passes leaves the tables in the state of the last one.
    BuildPass(m_PassCounter, ERR_RESTART_PASS);
}

// A pass that cannot be built is left empty.
EngineVector<PassRecord> LogicEngine::BuildPasses(int64_t first, int64_t end) {
    return Allocating(ERR_NO_MEMORY_PLAN, [&] {
        EngineVector<PassRecord> passes(static_cast<size_t>(end - first));
        for (int64_t number = first; number < end; ++number) {
            PassRecord& pass = passes[static_cast<size_t>(number - first)];
            if (!PassBuilder(m_Plan, m_Inks, m_Resource, pass).Build(number)) pass = {};
        }
        return passes;
    });
}

// Gives the pass's position.
int64_t LogicEngine::BuildPass(int64_t pass, TaviErrorCode no_pass) {
    Require(PassBuilder(m_Plan, m_Inks, m_Resource, m_Pass).Build(pass), no_pass);
    return PositionOf(m_Pass);
}

int64_t LogicEngine::PositionOf(const PassRecord& pass) const {
    const InkHeadTable& ink_heads = m_Resource.ink_heads;
    return pass.position + (ink_heads.Active() ? FirstNozzle(ink_heads.SelectedValue()) * m_Plan.pitch : 0);
}

void LogicEngine::CheckPassesGoDown(int64_t moved_to, bool every_pass_moves) {
    Allocating(ERR_NO_MEMORY_PLAN, [&] {
        PassRecord pass;
        PassBuilder builder(m_Plan, m_Inks, m_Resource, pass);
        for (int64_t number = m_PassCounter; number < m_Plan.PassCount() && builder.Build(number); ++number) {
            if (!every_pass_moves && pass.scan.Empty()) continue;
            Require(PositionOf(pass) >= moved_to, ERR_PLAN_GOES_BACK);
            moved_to = PositionOf(pass);
        }
    });
    // Building passes leaves the tables in the state of the last one.
    BuildPass(m_PassCounter, ERR_CURRENT_PASS);
}

bool LogicEngine::NextPass() {
    if (m_PassCounter < m_Plan.PassCount()) ++m_PassCounter;
    if (m_PassCounter >= m_Plan.PassCount()) return false;
    m_Position = BuildPass(m_PassCounter, ERR_NEXT_PASS);
    return true;
}

bool LogicEngine::IsLowerPass(int64_t pass_number) const {
    const EngineVector<PassMark>& marks = m_Layout.patterns.front().marks;
    const int64_t switching_marks = std::ranges::count(marks, RULE_SWITCHING, &PassMark::rule_code);
    const int64_t switching_passes = m_Plan.sizes[REGION_SWITCHING] + switching_marks;
    const int64_t lower_passes = m_Plan.sizes[REGION_LOWER] + std::ssize(marks) - switching_marks;

    int64_t pass = pass_number - m_Plan.RegionStart(REGION_SWITCHING);
    const int32_t code = pass < switching_passes ? RULE_SWITCHING : RULE_LOWER;
    if (code == RULE_LOWER) pass -= switching_passes;
    if (code == RULE_LOWER && pass >= lower_passes) return false;
    return std::ranges::any_of(marks,
                               [&](const PassMark& mark) { return mark.rule_code == code && mark.pass == pass; });
}

int64_t LogicEngine::FirstNozzle(int64_t head) const {
    RequireSoundResource(head >= 0 && head < std::ssize(m_FirstNozzles));
    return m_FirstNozzles[static_cast<size_t>(head)];
}

// With the head before, counted through all heads.
NozzleRange LogicEngine::Overlap(size_t head) const {
    if (head == 0) return {};
    return {m_FirstNozzles[head], m_FirstNozzles[head] + m_Layout.overlaps[head - 1]};
}

HeadWindow LogicEngine::GetHeadWindow(size_t head, size_t page_ink) const {
    const PageInk& ink = m_Inks.inks[page_ink];
    if (m_Resource.ink_heads.Active()) head += static_cast<size_t>(m_Resource.ink_heads.Difference(ink.code));
    const auto first_nozzle =
        static_cast<int32_t>(FirstNozzle(static_cast<ptrdiff_t>(head)) + m_Resource.ink_offsets.Lookup(ink.code, head));
    const auto shared_by = [&](size_t later_head) -> SharedNozzles {
        if (later_head >= m_Pass.heads.size()) return {};
        const SharedNozzles& shared = m_Pass.heads[later_head].shared;
        return {shared.nozzles.Within(Overlap(later_head)).Moved(-first_nozzle), shared.map_value};
    };

    HeadWindow window{
        .position = m_Plan.Raster(m_Pass.position + ink.offset, first_nozzle),
        .pitch = m_Plan.pitch,
        .labels = m_Pass.Labels(head),
        .edge_width = m_Pass.heads[head].edge_width,
        .overlap = Overlap(head).Moved(-first_nozzle),
        .with_previous = shared_by(head),
        .with_next = shared_by(head + 1),
        .pass = &m_Pass,
        .pass_offset = first_nozzle - ink.shift - m_Pass.shift,
        .grid = m_Resource.row_grid.GetExpanded(ink.grid_row),
        .ink_code = ink.code,
    };
    if (m_Resource.row_grid.GetThirdGridFlag() && m_Resource.head_groups.Active())
        window.head_groups = &m_Resource.head_groups;

    const auto nozzle_at = [&](int64_t raster) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(CeilDiv(raster - window.position, window.pitch), 0, m_Layout.nozzle_counts[head]));
    };
    window.nozzles = m_Pass.scan.Moved(-window.pass_offset).Within({nozzle_at(m_WindowFirst), nozzle_at(m_WindowEnd)});
    while (!window.nozzles.Empty() && window.IsCeded(window.nozzles.first)) ++window.nozzles.first;
    return window;
}

std::span<const SwitchingRecord> LogicEngine::MaskedSwitchingPasses() const {
    if (!m_Plan.pattern || !m_Plan.pattern->Has(PATTERN_SWITCHING_MASKS)) return {};
    return m_Plan.switching;
}

void LogicEngine::RenumberSwitchingPasses(int32_t first_map_value) {
    int32_t map_value = first_map_value;
    for (size_t pass = 1; pass < MaskedSwitchingPasses().size(); ++pass) {
        RequireSoundResource(std::in_range<int16_t>(map_value));
        m_Plan.switching[pass].map_value = static_cast<int16_t>(map_value++);
    }
}

bool LogicEngine::UsesHead(int32_t map_value) const {
    for (const WeavePattern& pattern : m_Layout.patterns)
        for (const WeaveRule& rule : pattern.rules)
            if (std::ranges::count(rule.steps, map_value, &RuleStep::map_value) > 0) return true;
    return false;
}

void LogicEngine::InkAdjust(const InkPositionAdjust& adjust) {
    const auto rasters_for = [&](uint8_t code) -> int64_t {
        for (int i = 0; i < adjust.count; ++i) {
            if (adjust.p_ink_codes[i] != code || adjust.p_divisors[i] == 0) continue;
            const int64_t tenths =
                int64_t{adjust.p_values[i]} * m_Layout.vertical_resolution * 10 / adjust.p_divisors[i];
            return (tenths + (tenths < 0 ? -5 : 5)) / 10;
        }
        return 0;
    };
    const auto codes = std::span(m_Layout.row_codes).first(std::min<size_t>(m_Layout.row_codes.size(), MAX_INKS));
    int64_t topmost = INT64_MAX;
    for (size_t row = 0; row < codes.size(); ++row)
        topmost = std::min(topmost, m_Layout.row_offsets[row] + rasters_for(codes[row]));

    Allocating(ERR_NO_MEMORY_ADJUSTMENT, [&] {
        EngineVector<InkOffsetTable::Adjustment> adjustments;
        for (const uint8_t code : codes)
            adjustments.push_back({code, static_cast<int16_t>(rasters_for(code) - topmost)});
        m_Resource.ink_offsets.SetAdjustment(std::move(adjustments));
    });
}

}  // namespace kova::microweave
