#include "microweave/tavi/logic/pass_builder.h"

#include <utility>

#include "microweave/tavi/logic/pass_operations.h"

namespace kova::microweave {
namespace {

using enum NozzleKind;

// The pass and the transition's passes share rasters.
void MarkTransition(int32_t type, PassOperations& rule) {
    switch (type) {
        case RULE_TRANSITION: return rule.MarkWindow();
        case RULE_TRANSITION_LEADING: return rule.MarkWindowAll(SecondShare);
        case RULE_TRANSITION_TRAILING: return rule.MarkWindowAll(FirstShare);
    }
}

void TakeUpperPass(PassOperations& rule) {
    rule.AssignWhole();
    rule.ClearLater();
    rule.CopyLabels();
}

NozzleKind RangedKind(int32_t type) {
    switch (type) {
        case RULE_LEADING:
        case RULE_UPPER_LEADING:
        case RULE_LOWER_LEADING:
        case RULE_JOINT_LEADING: return Leading;
        case RULE_TRAILING:
        case RULE_UPPER_TRAILING:
        case RULE_LOWER_TRAILING:
        case RULE_JOINT_TRAILING: return Trailing;
        default: return Off;
    }
}

}  // namespace

bool PassBuilder::Build(int64_t pass) {
    const auto local = m_Plan.Locate(pass);
    if (!local) return false;
    Reset();
    m_Record.position = m_Plan.Find(REGION_RULES[local->region])->Position(local->number);

    constexpr void (PassBuilder::*REGION_BUILDERS[REGION_COUNT])(int64_t) = {
        &PassBuilder::BuildUpper,      &PassBuilder::BuildUpperTransition, &PassBuilder::BuildBody,
        &PassBuilder::BuildTransition, &PassBuilder::BuildSwitching,       &PassBuilder::BuildLower,
    };
    if (m_Plan.pattern->Has(PATTERN_RANGED))
        BuildRanged(pass);
    else if (!m_Plan.pattern->Has(PATTERN_FOLDED) || local->region == REGION_BODY)
        (this->*REGION_BUILDERS[local->region])(local->number);
    else if (!BuildFolded(pass - m_Plan.RegionStart(REGION_BODY), m_Record.position))
        return false;
    m_Record.scan = ActiveNozzles(m_Record);
    return true;
}

void PassBuilder::Reset() {
    m_Record = {.heads = std::move(m_Record.heads), .nozzles = std::move(m_Record.nozzles)};
    m_Record.heads.assign(m_Resource.layout.nozzle_counts.size(), {});
    m_Record.nozzles.assign(static_cast<size_t>(m_Plan.nozzle_count), {});
}

template <typename Apply>
void PassBuilder::Sweep(int64_t pass, Apply&& apply) {
    for (const FeedSequence& rule : m_Plan.rules) {
        PassOperations operations(m_Plan, rule, pass, m_Record);
        apply(rule.Rule().Type(), operations, rule);
    }
}

// `pass` counts from the body's first. The head stands at `position`, not where that body pass would, and makes up for
// it with other nozzles.
bool PassBuilder::BuildFolded(int64_t pass, int64_t position) {
    const FeedSequence* const body = m_Plan.Find(RULE_BODY);
    if (!body) return false;
    const int64_t period = m_Resource.layout.body_period;
    const int64_t folded = pass < 0 ? period - -pass % period : pass % period;
    m_Record.position = body->Position(folded);
    BuildBody(folded);
    m_Record.leading_pass += pass - folded;
    m_Record.trailing_pass += pass - folded;

    const int64_t distance = body->Position(pass) - position;
    if (distance % m_Plan.pitch != 0 || !std::in_range<int16_t>(distance / m_Plan.pitch)) return false;
    m_Record.position = position;
    m_Record.shift = static_cast<int32_t>(distance / m_Plan.pitch);
    return true;
}

void PassBuilder::BuildRanged(int64_t pass) {
    RowGridTable& grid = m_Resource.row_grid;
    grid.ClearExpanded();
    if (const FeedSequence* body = m_Plan.Find(RULE_BODY)) m_Record.heads[0].labels = body->Labels(pass - body->origin);

    for (const FeedSequence& rule : m_Plan.rules) {
        const int32_t type = rule.Rule().Type();
        const NozzleKind kind = RangedKind(type);
        // The body's nozzle rules reach back into the upper passes; the later rules wait for their own.
        if (kind == Off || (type >= RULE_LOWER_LEADING && pass < rule.origin)) continue;
        const NozzleRange served = PassOperations(m_Plan, rule, pass - rule.origin, m_Record).AssignRange(kind);
        for (int32_t index = served.first; index < served.end; ++index) {
            const PassNozzle& nozzle = m_Record.nozzles[static_cast<size_t>(index)];
            for (size_t ink = 0; ink < m_Inks.inks.size(); ++ink)
                grid.AssignSlot(ink, m_Inks.inks[ink].grid_row, index, nozzle.map_value, nozzle.raster_index,
                                kind == Trailing);
        }
    }
    NumberAsBodyPass(pass - m_Plan.sizes[REGION_UPPER]);
    m_Record.even = pass % 2 == 0;
}

void PassBuilder::BuildUpper(int64_t pass) {
    Sweep(pass, [&](int32_t type, PassOperations& rule, const FeedSequence& sequence) {
        switch (type) {
            case RULE_UPPER: return TakeUpperPass(rule);
            case RULE_UPPER_TRANSITION:
            case RULE_BODY: return rule.ClearLater();
            case RULE_UPPER_TRANSITION_LEADING:
                rule.EdgeFromRule(Trailing, -m_Plan.sizes[REGION_UPPER_TRANSITION]);
                return rule.SetEdgeWidth();
            case RULE_LEADING: rule.EdgeFromRule(Trailing); return rule.SetEdgeWidth();
            case RULE_LEADING_EXTENSION: return rule.EdgeByReference(Trailing);
            case RULE_UPPER_OVERLAP: return rule.MapOverlap(true);
            case RULE_UPPER_LEADING: return rule.EdgeByNumber(Leading, sequence.Labels(pass));
            case RULE_UPPER_TRAILING: return rule.EdgeByNumber(Trailing, sequence.Labels(pass));
        }
    });
    SpreadEdgeWidth();
    m_Record.even = m_Record.trailing_pass % 2 == 0;
}

void PassBuilder::BuildUpperTransition(int64_t pass) {
    Sweep(pass, [](int32_t type, PassOperations& rule, const FeedSequence&) {
        switch (type) {
            case RULE_UPPER_TRANSITION: return TakeUpperPass(rule);
            case RULE_BODY: return rule.ClearLater();
            case RULE_UPPER_TRANSITION_LEADING: return rule.Assign(Leading);
            case RULE_LEADING: rule.EdgeFromRule(Trailing); return rule.SetEdgeWidth();
            case RULE_LEADING_EXTENSION: return rule.EdgeByReference(Trailing);
            case RULE_UPPER_TRANSITION_OVERLAP: return rule.MapOverlap(true);
        }
    });
    SpreadEdgeWidth();
    m_Record.even = m_Record.trailing_pass % 2 == 0;
    m_Record.leading_pass = pass - m_Plan.sizes[REGION_UPPER_TRANSITION];
}

void PassBuilder::BuildBody(int64_t pass) {
    Sweep(pass, [](int32_t type, PassOperations& rule, const FeedSequence&) {
        switch (type) {
            case RULE_BODY: return rule.AssignWhole();
            case RULE_LOWER: return rule.MarkSlots();
            case RULE_LEADING: return rule.Assign(Leading);
            case RULE_TRAILING: rule.Assign(Trailing); return rule.SetEdgeWidth();
            case RULE_LEADING_EXTENSION: return rule.ExtendEdge(Leading);
            case RULE_TRAILING_EXTENSION: return rule.ExtendEdge(Trailing);
            case RULE_BODY_OVERLAP: return rule.MapOverlap(true);
            default: return MarkTransition(type, rule);
        }
    });
    SpreadEdgeWidth();
    NumberAsBodyPass(pass);
}

void PassBuilder::BuildTransition(int64_t pass) {
    Sweep(pass, [](int32_t type, PassOperations& rule, const FeedSequence&) {
        switch (type) {
            case RULE_TRANSITION: rule.AssignWhole(); return rule.CopyLabels();
            case RULE_BODY_OVERLAP: return rule.MapOverlap(true);
        }
    });
    Sweep(pass, [](int32_t type, PassOperations& rule, const FeedSequence&) {
        switch (type) {
            case RULE_BODY:
            case RULE_TRAILING: return rule.MarkBoth();
            case RULE_LOWER: return rule.MarkSlots();
            default: return MarkTransition(type, rule);
        }
    });
    Sweep(pass, [](int32_t type, PassOperations& rule, const FeedSequence&) {
        if (type == RULE_TRANSITION_LEADING) rule.ResolvePending(FirstShare);
        if (type == RULE_TRANSITION_TRAILING) rule.ResolvePending(SecondShare);
    });
    // The numbers stay as the body left them.
    NumberAsBodyPass(m_Plan.sizes[REGION_BODY] - 1);
}

void PassBuilder::BuildSwitching(int64_t pass) {
    Sweep(pass, [](int32_t type, PassOperations& rule, const FeedSequence&) {
        switch (type) {
            case RULE_SWITCHING:
                rule.TakeSwitchingSlot();
                rule.EdgeFromSwitching();
                return rule.CopyLabels();
            case RULE_TRAILING: return rule.EdgeFromRule(Leading);
            case RULE_TRAILING_EXTENSION: return rule.EdgeByReference(Leading);
            case RULE_SWITCHING_OVERLAP: return rule.MapOverlap(false);
        }
    });
    NumberByLeadingPass();
}

void PassBuilder::BuildLower(int64_t pass) {
    const PassSlot& slot = m_Plan.lower_slots[static_cast<size_t>(pass)];
    const bool directed = m_Plan.edge_direction.has_value();
    Sweep(pass, [&](int32_t type, PassOperations& rule, const FeedSequence&) {
        switch (type) {
            case RULE_LOWER: rule.TakeLowerSlot(); return rule.CopyLabels();
            case RULE_TRAILING:
                if (!directed) return rule.EdgeFromRule(Leading);
                rule.FillEdge();
                return rule.SetEdgeWidth();
            case RULE_SWITCHING: return directed ? void() : rule.EdgeFromSwitching();
            case RULE_TRAILING_EXTENSION: return directed ? void() : rule.EdgeByReference(Leading);
            case RULE_LOWER_OVERLAP: return rule.MapOverlap(false);
            case RULE_LOWER_LEADING: return rule.EdgeByNumber(Leading, slot.labels);
            case RULE_LOWER_TRAILING: return rule.EdgeByNumber(Trailing, slot.labels);
        }
    });
    if (directed)
        FinishDirectedLower(pass);
    else
        Sweep(pass, [](int32_t type, PassOperations& rule, const FeedSequence&) {
            return type == RULE_BODY ? rule.MarkBoth() : MarkTransition(type, rule);
        });
    NumberByLeadingPass();
}

void PassBuilder::FinishDirectedLower(int64_t pass) {
    SpreadEdgeWidth();
    if (!m_Plan.edge_direction->idle_slots[static_cast<size_t>(pass)]) return;
    const NozzleRange nozzles = m_Plan.lower_slots[static_cast<size_t>(pass)].nozzles;
    for (int32_t nozzle = nozzles.first; nozzle < nozzles.end; ++nozzle)
        m_Record.nozzles[static_cast<size_t>(nozzle)].kind = Off;
}

void PassBuilder::NumberAsBodyPass(int64_t pass) {
    m_Record.even = pass % 2 == 0;
    m_Record.leading_pass = pass;
    m_Record.trailing_pass = pass + 1;
}

// The pass completes an earlier one, and so counts as the one after it.
void PassBuilder::NumberByLeadingPass() {
    if (m_Record.leading_pass == PassRecord::NO_PASS) return;
    m_Record.even = m_Record.leading_pass % 2 == 0;
    ++m_Record.leading_pass;
}

void PassBuilder::SpreadEdgeWidth() {
    for (PassHead& head : m_Record.heads)
        if (head.edge_width == 0) head.edge_width = m_Record.heads[0].edge_width;
}

}  // namespace kova::microweave
