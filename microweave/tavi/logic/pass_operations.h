#pragma once

#include <cstdint>

#include "microweave/tavi/logic/pass_plan.h"
#include "microweave/tavi/logic/pass_record.h"

namespace kova::microweave {

// What one rule can do to the pass that is being built. A pass of the rule "covers" the nozzles of this pass that
// print the same rasters; unless a comment says otherwise, only passes that print this pass's plane count.
class PassOperations {
public:
    // `pass` is the number within its region.
    PassOperations(const PassPlan& plan, const FeedSequence& rule, int64_t pass, PassRecord& record)
        : m_Plan(plan), m_Rule(rule), m_Pass(pass), m_Record(record) {}

    // The rule's own pass: its position, labels and nozzles.
    void AssignWhole();
    void TakeLowerSlot();
    void TakeSwitchingSlot();
    void CopyLabels();

    // The rule's step for this pass.
    void Assign(NozzleKind kind);
    void SetEdgeWidth();
    void ResolvePending(NozzleKind kind);
    // Puts the rule's nozzles in place of those of RULE_LEADING or RULE_TRAILING, while the pass is in its range.
    void ExtendEdge(NozzleKind kind);
    void MapOverlap(bool own_labels);

    // Leaves to later passes the rasters that they print too.
    void ClearLater();
    // Whole nozzles that the rule's passes cover become `kind`.
    void EdgeFromRule(NozzleKind kind, int64_t pass_number_base = 0);
    void EdgeFromSwitching();
    // Only the rule's pass of the same number counts, and it takes any nozzle.
    void EdgeByNumber(NozzleKind kind, PassLabels labels);
    // The rule's steps, at the positions of the body's passes.
    void EdgeByReference(NozzleKind kind);
    void FillEdge();

    // Rasters that a pass with another u label prints too are shared with it.
    void MarkBoth();
    void MarkWindow();
    void MarkWindowAll(NozzleKind kind);
    void MarkSlots();

    // PATTERN_RANGED: the nozzles that the rule's pass covers within its raster range; gives them.
    NozzleRange AssignRange(NozzleKind kind);

private:
    struct Cover {
        int64_t pass;
        int64_t position;
        PassLabels labels;
        NozzleRange nozzles;  // of this pass; the first may be negative
    };

    size_t HeadIndex() const { return static_cast<size_t>(m_Rule.Rule().Head()); }
    PassLabels Labels() const { return m_Record.Labels(HeadIndex()); }
    std::span<PassNozzle> Nozzles(NozzleRange range) const;
    // The rule whose nozzles an extension replaces; null when there is none.
    const FeedSequence* ReplacedRule(NozzleKind kind) const;

    void TakeSlot(const PassSlot& slot);
    template <typename Filter>
    void Set(NozzleRange range, NozzleKind kind, int16_t map_value, Filter&& accepts);
    void Share(NozzleRange range, NozzleKind kind);
    void Clear(NozzleRange range, NozzleKind kind);
    void NotePass(NozzleKind kind, int64_t pass);
    int64_t ScanEnd() const;

    template <typename Visit>
    void VisitIfCovering(int64_t pass, const PassSlot& other, Visit&& visit) const;
    template <typename Visit>
    void ForEachCover(int64_t limit, Visit&& visit) const;
    template <typename Visit>
    void ForEachWindowCover(Visit&& visit) const;

    const PassPlan& m_Plan;
    const FeedSequence& m_Rule;
    int64_t m_Pass;
    PassRecord& m_Record;
};

// The smallest range that holds every nozzle that is not off.
NozzleRange ActiveNozzles(const PassRecord& record);

}  // namespace kova::microweave
