#include "microweave/tavi/logic/pass_operations.h"

#include <algorithm>

#include "base/util/arithmetic.h"

namespace kova::microweave {
namespace {

using enum NozzleKind;

constexpr int64_t NO_LIMIT = INT64_MAX;

bool Any(NozzleKind) {
    return true;
}

bool IsWhole(NozzleKind kind) {
    return kind == Whole;
}

bool IsOn(NozzleKind kind) {
    return kind != Off;
}

}  // namespace

NozzleRange ActiveNozzles(const PassRecord& record) {
    NozzleRange range{0, static_cast<int32_t>(record.nozzles.size())};
    while (!range.Empty() && record.nozzles[static_cast<size_t>(range.first)].kind == Off) ++range.first;
    while (!range.Empty() && record.nozzles[static_cast<size_t>(range.end - 1)].kind == Off) --range.end;
    return range;
}

std::span<PassNozzle> PassOperations::Nozzles(NozzleRange range) const {
    range = range.Within({0, m_Plan.nozzle_count});
    if (range.Empty()) return {};
    return std::span(m_Record.nozzles).subspan(static_cast<size_t>(range.first), static_cast<size_t>(range.Size()));
}

const FeedSequence* PassOperations::ReplacedRule(NozzleKind kind) const {
    return kind == Leading ? m_Plan.Find(RULE_LEADING) : m_Plan.FindType(RULE_TRAILING);
}

template <typename Filter>
void PassOperations::Set(NozzleRange range, NozzleKind kind, int16_t map_value, Filter&& accepts) {
    int32_t raster_index = std::max(-range.first, 0);
    for (PassNozzle& nozzle : Nozzles(range)) {
        if (accepts(nozzle.kind)) nozzle = {kind, static_cast<int16_t>(HeadIndex()), map_value, raster_index};
        ++raster_index;
    }
}

void PassOperations::Share(NozzleRange range, NozzleKind kind) {
    for (PassNozzle& nozzle : Nozzles(range))
        if (nozzle.kind == Whole || nozzle.kind == Leading || nozzle.kind == Trailing) nozzle.kind = kind;
}

void PassOperations::Clear(NozzleRange range, NozzleKind kind) {
    for (PassNozzle& nozzle : Nozzles(range))
        if (nozzle.kind == kind) nozzle = {};
}

void PassOperations::NotePass(NozzleKind kind, int64_t pass) {
    (kind == Leading ? m_Record.leading_pass : m_Record.trailing_pass) = pass;
}

// The raster of the last nozzle that prints so far.
int64_t PassOperations::ScanEnd() const {
    return m_Plan.Raster(m_Record.position, ActiveNozzles(m_Record).end - 1);
}

template <typename Visit>
void PassOperations::VisitIfCovering(int64_t pass, const PassSlot& other, Visit&& visit) const {
    if (other.labels.t != Labels().t) return;
    if (const auto nozzles = m_Plan.SameRasters(m_Record.position, other.position, other.nozzles))
        visit(Cover{pass, other.position, other.labels, *nozzles});
}

template <typename Visit>
void PassOperations::ForEachCover(int64_t limit, Visit&& visit) const {
    m_Plan.ForEachNearbyPass(m_Rule, m_Record.position, limit, [&](int64_t pass, int64_t position) {
        VisitIfCovering(pass, {position, m_Rule.Step(pass).nozzles, m_Rule.Labels(pass)}, visit);
    });
}

template <typename Visit>
void PassOperations::ForEachWindowCover(Visit&& visit) const {
    ForEachCover(NO_LIMIT, [&](const Cover& cover) {
        const bool in_window = cover.pass < m_Plan.sizes[REGION_TRANSITION];
        if (in_window && cover.position != m_Record.position && cover.labels.u != Labels().u) visit(cover);
    });
}

void PassOperations::TakeSlot(const PassSlot& slot) {
    m_Record.position = slot.position;
    m_Record.heads[HeadIndex()].labels = slot.labels;
    Set(slot.nozzles, Whole, NO_MAP_VALUE, Any);
}

void PassOperations::AssignWhole() {
    TakeSlot({m_Rule.Position(m_Pass), {}, m_Rule.Labels(m_Pass)});
    Assign(Whole);
}

void PassOperations::TakeLowerSlot() {
    TakeSlot(m_Plan.lower_slots[static_cast<size_t>(m_Pass)]);
}

void PassOperations::TakeSwitchingSlot() {
    // Without a lower edge to finish the page, the switching passes have been given nothing.
    if (m_Plan.switching.empty()) return;
    const SwitchingRecord& record = m_Plan.switching[static_cast<size_t>(m_Pass)];
    TakeSlot(record);
    Set(record.shared, Trailing, record.map_value, Any);
    if (!record.shared.Empty()) NotePass(Trailing, m_Plan.sizes[REGION_BODY] + m_Pass + 1);
}

void PassOperations::CopyLabels() {
    for (PassHead& head : std::span(m_Record.heads).subspan(1)) head.labels.reset();
}

void PassOperations::Assign(NozzleKind kind) {
    const RuleStep& step = m_Rule.Step(m_Pass);
    Set(step.nozzles, kind, step.map_value, Any);
}

void PassOperations::SetEdgeWidth() {
    int32_t& width = m_Record.heads[HeadIndex()].edge_width;
    if (width == 0) width = m_Rule.Step(m_Pass).nozzles.Size();
}

void PassOperations::ResolvePending(NozzleKind kind) {
    const RuleStep& step = m_Rule.Step(m_Pass);
    Set(step.nozzles, kind, step.map_value, [](NozzleKind now) { return now == Pending; });
}

void PassOperations::ExtendEdge(NozzleKind kind) {
    const FeedSequence* const body = m_Plan.Find(RULE_BODY);
    if (!body || m_Record.position < m_Rule.first || m_Record.position > m_Rule.last) return;
    if (const FeedSequence* replaced = ReplacedRule(kind))
        std::ranges::fill(Nozzles(replaced->Step(m_Pass).nozzles),
                          PassNozzle{Whole, static_cast<int16_t>(HeadIndex())});
    const RuleStep& step = m_Rule.Step(m_Pass - body->PassesBefore(m_Rule.first));
    Set(step.nozzles, kind, step.map_value, Any);
}

void PassOperations::MapOverlap(bool own_labels) {
    if (m_Record.heads.size() < 2) return;
    const RuleStep& step = m_Rule.Step(m_Pass);
    PassHead& head = m_Record.heads[HeadIndex()];
    head.labels = own_labels ? m_Rule.Labels(m_Pass) : m_Record.Labels(0);
    head.shared = {step.nozzles, step.map_value};
}

void PassOperations::ClearLater() {
    ForEachCover(NO_LIMIT, [&](const Cover& cover) {
        if (cover.position > m_Record.position) Clear(cover.nozzles, Whole);
    });
}

void PassOperations::EdgeFromRule(NozzleKind kind, int64_t pass_number_base) {
    ForEachCover(ScanEnd(), [&](const Cover& cover) {
        if (kind != Leading && cover.position == m_Record.position) return;
        Set(cover.nozzles, kind, m_Rule.Step(cover.pass).map_value, IsWhole);
        NotePass(kind, pass_number_base + cover.pass);
    });
}

void PassOperations::EdgeFromSwitching() {
    m_Plan.switching_index.ForEachNear(m_Record.position, m_Plan.Reach(), [&](size_t pass) {
        const SwitchingRecord& record = m_Plan.switching[pass];
        VisitIfCovering(static_cast<int64_t>(pass), {record.position, record.shared, record.labels},
                        [&](const Cover& cover) {
                            Set(cover.nozzles, Leading, record.map_value, IsWhole);
                            NotePass(Leading, m_Plan.sizes[REGION_BODY] + cover.pass);
                        });
    });
}

void PassOperations::EdgeByNumber(NozzleKind kind, PassLabels labels) {
    const RuleStep& step = m_Rule.Step(m_Pass);
    VisitIfCovering(m_Pass, {m_Rule.Position(m_Pass), step.nozzles, labels}, [&](const Cover& cover) {
        Set(cover.nozzles, kind, step.map_value, Any);
        NotePass(kind, m_Pass);
    });
}

void PassOperations::EdgeByReference(NozzleKind kind) {
    const FeedSequence* const body = m_Plan.Find(RULE_BODY);
    if (!body) return;
    // The body's pass meets these rasters with nozzles of the other kind.
    const FeedSequence* const replaced = ReplacedRule(kind == Leading ? Trailing : Leading);
    const int64_t first_pass = body->PassesBefore(m_Rule.first);
    const NozzleRange scan = ActiveNozzles(m_Record);

    m_Plan.ForEachNearbyPass(*body, m_Record.position, m_Rule.last, [&](int64_t body_pass, int64_t position) {
        if (body_pass < first_pass || position == m_Record.position) return;
        if (kind == Trailing && position < m_Record.position) return;
        const int64_t pass = body_pass - first_pass;
        const RuleStep& step = m_Rule.Step(pass);
        VisitIfCovering(pass, {position, step.nozzles, m_Rule.Labels(pass)}, [&](const Cover& cover) {
            if (cover.nozzles.Within(scan).Empty()) return;
            const NozzleRange usual = (replaced ? replaced->Step(body_pass) : step).nozzles;
            const NozzleRange before = usual.Moved(cover.nozzles.first - step.nozzles.first);
            Clear({before.first, cover.nozzles.first}, Leading);
            Clear({cover.nozzles.end, before.end}, Trailing);
            Set(cover.nozzles, kind, step.map_value, Any);
            NotePass(kind, body_pass);
        });
    });
}

void PassOperations::FillEdge() {
    int32_t covered_end = 0;
    ForEachCover(ScanEnd(), [&](const Cover& cover) {
        Set(cover.nozzles, Whole, m_Rule.Step(cover.pass).map_value, IsWhole);
        m_Record.leading_pass = m_Record.trailing_pass = cover.pass;
        covered_end = std::max(covered_end, cover.nozzles.end);
    });

    const int32_t width = m_Rule.Step(m_Pass).nozzles.Size();
    int32_t index = 0;
    for (PassNozzle& nozzle : Nozzles({m_Plan.lower_slots[static_cast<size_t>(m_Pass)].nozzles.first, covered_end})) {
        nozzle.kind = index < width ? Leading : Trailing;
        nozzle.raster_index = index < width ? index : index - std::max(width, 0);
        ++index;
    }
}

void PassOperations::MarkBoth() {
    NozzleKind kind = Pending;
    ForEachCover(NO_LIMIT, [&](const Cover& cover) {
        if (cover.position == m_Record.position) return;
        // The body has printed this pass's own share.
        if (cover.labels.u == Labels().u) kind = Off;
        Share(cover.nozzles, kind);
    });
}

void PassOperations::MarkWindow() {
    ForEachWindowCover([&](const Cover& cover) { Share(cover.nozzles, Pending); });
}

void PassOperations::MarkWindowAll(NozzleKind kind) {
    ForEachWindowCover([&](const Cover& cover) { Set(cover.nozzles, kind, m_Rule.Step(cover.pass).map_value, IsOn); });
}

void PassOperations::MarkSlots() {
    m_Plan.lower_slot_index.ForEachNear(m_Record.position, m_Plan.Reach(), [&](size_t pass) {
        const PassSlot& slot = m_Plan.lower_slots[pass];
        if (slot.position == m_Record.position || slot.labels.u == Labels().u) return;
        VisitIfCovering(0, slot, [&](const Cover& cover) { Share(cover.nozzles, Pending); });
    });
}

NozzleRange PassOperations::AssignRange(NozzleKind kind) {
    const RuleStep& step = m_Rule.Step(m_Pass);
    const auto covered = m_Plan.SameRasters(m_Record.position, m_Rule.Position(m_Pass), step.nozzles);
    if (!covered) return {};
    const auto nozzle_at = [&](int64_t raster) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(CeilDiv(raster - m_Record.position, m_Plan.pitch), 0, m_Plan.nozzle_count));
    };
    const NozzleRange served = covered->Within({nozzle_at(m_Rule.range_start), nozzle_at(m_Rule.range_end)});
    Set(served, kind, step.map_value, Any);
    for (PassNozzle& nozzle : Nozzles(served)) nozzle.raster_index += served.first - covered->first;
    return served;
}

}  // namespace kova::microweave
