/*
 * Follows the body past its last printed pass and shares out the rasters it would still have
 * printed. The body's missing passes become a list of slots, and each switching or lower pass
 * claims a run of rasters by moving the start of the slots it uses further down. Switching passes
 * claim before lower ones, so the order of the steps decides who prints what. Afterwards lower
 * passes are trimmed against other passes and idle ones at the end are dropped. The indexes kept
 * in the plan come after that, because they refer to slots by number.
 */
#include "microweave/tavi/logic/lower_edge.h"

#include <map>
#include <utility>

#include "base/util/arithmetic.h"

namespace kova::microweave {
namespace {

// As the label searched for, it matches slots of every plane; lower passes that carry it are never
// marked idle.
constexpr int16_t ANY_LABEL = 0;
constexpr int64_t LABEL_GROUPS_PER_PERIOD = 4;

// Good for one Plan() call, which appends to the plan's slot lists. It reads positions, steps and
// region sizes from the plan, so these must be settled beforehand.
class LowerEdgePlanner {
public:
    LowerEdgePlanner(const PlanRequest& request, PassPlan& plan)
        : m_Request(request), m_Pattern(request.pattern), m_Layout(request.layout), m_Plan(plan) {}

    void Plan(UnprintedPasses unprinted) {
        Require(unprinted.count > 0, ERR_NO_PASS_SLOTS);
        ListUnprintedSlots(unprinted);
        // Stays valid while slots are claimed, because claiming moves only a slot's first nozzle
        // and never its position or its place in the list.
        m_UnprintedIndex = PassIndex(m_Unprinted);
        if (const FeedSequence* switching = m_Plan.Find(RULE_SWITCHING)) PlanSwitching(*switching);
        // Comes after the switching passes, which may claim from every slot; the lower passes find
        // only what is left here.
        if (m_Layout.edge_direction) DropSlotsBeyondDirection(*m_Layout.edge_direction);

        const FeedSequence& lower = *m_Plan.Find(RULE_LOWER);
        for (int64_t pass = 0; pass < m_Plan.sizes[REGION_LOWER]; ++pass)
            m_Plan.lower_slots.push_back(Claim(lower.Position(pass), lower.Step(pass).nozzles));
        TrimLowerSlots();
        DropIdleLastPasses();
        m_Plan.switching_index = PassIndex(m_Plan.switching);
        m_Plan.lower_slot_index = PassIndex(m_Plan.lower_slots);
        // Needs the final list, since there is one idle flag for each lower slot, in the same
        // order.
        if (m_Layout.edge_direction)
            m_Plan.edge_direction = {SplitLeadingNozzles(), IdleSlots(*m_Layout.edge_direction)};
    }

private:
    // For an emptied slot, whose first nozzle equals its end, this is the raster just after its
    // last one. TakeUpTo() relies on that to find the slot that goes on.
    int64_t FirstRaster(const PassSlot& slot) const { return m_Plan.Raster(slot.position, slot.nozzles.first); }

    void ListUnprintedSlots(UnprintedPasses unprinted) {
        for (int64_t pass = unprinted.first; pass < unprinted.first + unprinted.count; ++pass) {
            for (const FeedSequence& rule : m_Plan.rules) {
                if (rule.Rule().Type() != RULE_UNPRINTED_BODY) continue;
                // The plane label can come from the other body rule, while the u label stays the
                // rule's own.
                const PassLabels labels{PlaneSource(rule, pass).Labels(pass).t, rule.Labels(pass).u};
                m_Unprinted.push_back({rule.Position(pass), rule.Step(pass).nozzles, labels});
            }
        }
    }

    // The two body rules can take turns in giving the planes: after every group of passes, or every second.
    const FeedSequence& PlaneSource(const FeedSequence& rule, int64_t pass) const {
        const bool blocked = m_Pattern.Has(PATTERN_BLOCKED_LABELS);
        if (!blocked && !m_Pattern.Has(PATTERN_INTERLEAVED_LABELS)) return rule;
        // With a body period of 32 a group is 8 passes, so pass 20 is in group 2. Interleaved
        // labels take RULE_BODY for it, as 2 is even; blocked labels halve it to 1 and take
        // RULE_SECOND_BODY. The lower bound of 1 avoids a division by zero for periods under 4.
        const int64_t group = pass / std::max<int64_t>(m_Layout.body_period / LABEL_GROUPS_PER_PERIOD, 1);
        const FeedSequence* source = m_Plan.Find((blocked ? group / 2 : group) % 2 == 0 ? RULE_BODY : RULE_SECOND_BODY);
        RequireSoundResource(source != nullptr);
        return *source;
    }

    // The first in the list; its first nozzle, never negative, puts it at most a head's length above `raster`.
    PassSlot* FindUnprinted(int64_t raster, int16_t label) {
        PassSlot* found = nullptr;
        m_UnprintedIndex.ForEachNear(raster, m_Plan.Reach(), [&](size_t number) {
            PassSlot& slot = m_Unprinted[number];
            if (!found && !slot.nozzles.Empty() && FirstRaster(slot) == raster &&
                (label == ANY_LABEL || slot.labels.t == label))
                found = &slot;
        });
        return found;
    }

    // Takes the rasters before `end` from `slot`, and from the slots that go on where it stops.
    void TakeUpTo(PassSlot* slot, int64_t end) {
        while (slot) {
            // With a pitch of 4 and an end of 160, a slot at 100 with nozzles 0 to 10 would need
            // nozzle 15. It is emptied, and the search goes on at raster 140. A slot at 140 then
            // gets (160 - 140) / 4 = 5 as its first nozzle, and the walk ends.
            const int64_t end_nozzle = (end - slot->position) / m_Plan.pitch;
            if (slot->nozzles.end >= end_nozzle) {
                slot->nozzles.first = static_cast<int32_t>(end_nozzle);
                return;
            }
            slot->nozzles.first = slot->nozzles.end;
            // An emptied slot is not found again, so the walk ends, at the latest when no slot of
            // the same plane starts at this raster.
            slot = FindUnprinted(FirstRaster(*slot), slot->labels.t);
        }
    }

    // A pass prints from the first of its nozzles that meets the start of something unprinted.
    PassSlot Claim(int64_t position, NozzleRange nozzles) {
        PassSlot* nearest = nullptr;
        // Starts out empty at the range's end, and stays so when nothing matches. Each better
        // match moves the start up, so slots that begin at nozzles 12 and 5 give 5. The end stays,
        // so the pass claims everything from there on.
        PassSlot claimed{position, {nozzles.end, nozzles.end}};
        m_UnprintedIndex.ForEachNear(position, m_Plan.Reach(), [&](size_t number) {
            PassSlot& slot = m_Unprinted[number];
            const auto same = m_Plan.SameRasters(position, slot.position, slot.nozzles);
            // A slot that begins above the pass's first nozzle is passed over, even if the two
            // overlap further down.
            if (!same || same->first < nozzles.first || same->first >= claimed.nozzles.first) return;
            nearest = &slot;
            claimed.nozzles.first = same->first;
            claimed.labels = slot.labels;
        });
        TakeUpTo(nearest, m_Plan.Raster(position, nozzles.end));
        return claimed;
    }

    void StartAfter(PassSlot& slot, int64_t other_position, NozzleRange other_nozzles) const {
        // Nozzles ahead of the overlap are given up too: 4 to 20 with an overlap of 10 to 15
        // leaves 15 to 20. The bounds keep the start from moving back or going beyond the end.
        if (const auto same = m_Plan.SameRasters(slot.position, other_position, other_nozzles))
            slot.nozzles.first = std::min(std::max(slot.nozzles.first, same->end), slot.nozzles.end);
    }

    // A switching pass shares as many nozzles with later passes as the body's last pass does.
    int32_t SharedCount() const {
        const FeedSequence* const trailing = m_Plan.FindType(RULE_TRAILING);
        if (!trailing || !m_Pattern.Has(PATTERN_SWITCHING_MASKS)) return 0;
        return std::max(trailing->Step(m_Plan.sizes[REGION_BODY] - 1).nozzles.Size(), 0);
    }

    void PlanSwitching(const FeedSequence& rule) {
        const FeedSequence* const masks = m_Plan.Find(RULE_SWITCHING_MASKS);
        EngineVector<PassSlot> positions;
        for (int64_t pass = 0; pass < m_Plan.sizes[REGION_SWITCHING]; ++pass)
            positions.push_back({rule.Position(pass)});
        // Covers all switching passes before any is planned, so the loop below has to skip those
        // without a record yet.
        const PassIndex index(positions);
        for (int64_t pass = 0; pass < m_Plan.sizes[REGION_SWITCHING]; ++pass) {
            const NozzleRange nozzles = rule.Step(pass).nozzles;
            // With nozzles 0 to 180 and 20 shared, the pass claims with 0 to 160 and shares 160 to
            // 180. A pass that claims nothing shares nothing.
            const int32_t own_end = nozzles.end - SharedCount();
            SwitchingRecord record{Claim(rule.Position(pass), {nozzles.first, own_end})};
            if (!record.nozzles.Empty()) record.shared = {own_end, nozzles.end};
            if (!record.shared.Empty() && masks) record.map_value = masks->Step(pass).map_value;
            index.ForEachNear(record.position, m_Plan.Reach(), [&](size_t earlier_pass) {
                if (earlier_pass >= m_Plan.switching.size()) return;
                const SwitchingRecord& earlier = m_Plan.switching[earlier_pass];
                // A claim runs on to the end of its range, so it can meet rasters of an earlier
                // pass of the same plane. The shared range is already set and stays as it is.
                if (earlier.labels.t == record.labels.t) StartAfter(record, earlier.position, earlier.nozzles);
            });
            m_Plan.switching.push_back(record);
        }
    }

    void DropSlotsBeyondDirection(uint8_t direction) {
        EngineMap<int16_t, int64_t> seen;
        for (PassSlot& slot : m_Unprinted) {
            const int16_t label = slot.labels.t;
            if (label < 1 || label > m_Layout.body_period / m_Plan.pitch) continue;
            // Slots are emptied, not erased, so that the index's numbers still fit. With direction
            // 2 and a pitch of 4, the first 4 slots of a label stay and the fifth is emptied.
            // Slots that the switching passes used up count as well.
            if (++seen[label] > (direction - 1) * m_Plan.pitch) slot.nozzles.first = slot.nozzles.end;
        }
    }

    // A lower pass does not come back to a raster whose plane a pass with another u label has printed.
    void TrimLowerSlots() {
        const PassIndex index(m_Plan.lower_slots);
        for (size_t number = 0; number < m_Plan.lower_slots.size(); ++number) {
            PassSlot& slot = m_Plan.lower_slots[number];
            // An overlap within the same u label is left alone.
            const auto keep_off = [&](const PassSlot& other) {
                if (other.labels.t == slot.labels.t && other.labels.u != slot.labels.u)
                    StartAfter(slot, other.position, other.nozzles);
            };
            for (const int32_t code :
                 {RULE_BODY, RULE_LEADING, RULE_TRAILING, RULE_TRANSITION, RULE_TRANSITION_LEADING}) {
                const FeedSequence* const rule = m_Plan.Find(code);
                if (!rule) continue;
                m_Plan.ForEachNearbyPass(*rule, slot.position, INT64_MAX, [&](int64_t pass, int64_t position) {
                    keep_off({position, rule->Step(pass).nozzles, rule->Labels(pass)});
                });
            }
            index.ForEachNear(slot.position, m_Plan.Reach(), [&](size_t earlier) {
                // Only earlier slots count. They are already trimmed, so of two lower passes that
                // meet, the later one gives way.
                if (earlier < number) keep_off(m_Plan.lower_slots[earlier]);
            });
        }
    }

    void DropIdleLastPasses() {
        EngineVector<PassSlot>& slots = m_Plan.lower_slots;
        // Only the end of the list is cut. An idle pass between working ones stays, because the
        // passes after it are found by their number. If slots 1 and 4 of five are empty, only slot
        // 4 goes and the region has 4 passes.
        while (!slots.empty() && (slots.back().nozzles.Empty() || FirstRaster(slots.back()) >= m_Request.InkEnd()))
            slots.pop_back();
        m_Plan.sizes[REGION_LOWER] = std::ssize(slots);
    }

    EdgeDirection::Split SplitLeadingNozzles() const {
        const FeedSequence* const leading = m_Plan.FindType(RULE_LEADING);
        if (!leading) return {};
        const auto rule_count = std::ranges::count(m_Pattern.rules, RULE_LEADING, &WeaveRule::Type);
        const int64_t passes = std::max<int64_t>(m_Layout.body_period / rule_count, 1);
        const int64_t width = leading->Step(0).nozzles.Size();
        // What is left of the leading nozzles after the feeds of one share of the body's period.
        // With 20 nozzles and a pitch of 4, feeds of 60 leave (80 - 60) / 4 = 5 and split them
        // into 5 and 15. Feeds of 100 leave -5, which gives 15 and 5 with the flag set.
        const int64_t rest = (width * m_Plan.pitch - (leading->Position(passes) - leading->first)) / m_Plan.pitch;
        if (rest < 1) return {width + rest, -rest, true};
        return {rest, width - rest, false};
    }

    // Counts the passes that come by each plane of each raster; the early ones of every round stay idle.
    EngineVector<bool> IdleSlots(uint8_t direction) const {
        EngineMap<std::pair<int16_t, int64_t>, int> visits;
        EngineVector<bool> idle;
        for (const PassSlot& slot : m_Plan.lower_slots) {
            int& count = visits[{slot.labels.t, FloorMod(slot.position, m_Plan.pitch)}];
            // With direction 3 the count runs 1, 2, 3, 0, 1, 2, 3, 0, and a pass is idle at 0 and
            // 1. With direction 1 no pass is idle.
            if (++count > direction) count = 0;
            idle.push_back(slot.labels.t != ANY_LABEL && count < direction - 1);
        }
        return idle;
    }

    const PlanRequest& m_Request;
    const WeavePattern& m_Pattern;
    const HeadLayout& m_Layout;
    PassPlan& m_Plan;
    EngineVector<PassSlot> m_Unprinted;  // pass by pass, and within a pass rule by rule
    PassIndex m_UnprintedIndex;
};

}  // namespace

void PlanLowerEdge(const PlanRequest& request, UnprintedPasses unprinted, PassPlan& plan) {
    LowerEdgePlanner(request, plan).Plan(unprinted);
}

}  // namespace kova::microweave
