#pragma once

#include <cstdint>

#include "microweave/tavi/logic/pass_plan.h"
#include "microweave/tavi/logic/pass_record.h"

namespace kova::microweave {

// Fills a PassRecord by applying the plan's rules, in their order, as the pass's region prescribes. It borrows all.
class PassBuilder {
public:
    PassBuilder(const PassPlan& plan, const PageInkLayout& inks, MicroweaveResource& resource, PassRecord& record)
        : m_Plan(plan), m_Inks(inks), m_Resource(resource), m_Record(record) {}

    // False when the page has no such pass, or a folded one cannot be placed.
    bool Build(int64_t pass);

private:
    template <typename Apply>
    void Sweep(int64_t pass, Apply&& apply);

    void Reset();
    bool BuildFolded(int64_t pass, int64_t position);
    void BuildRanged(int64_t pass);
    void BuildUpper(int64_t pass);
    void BuildUpperTransition(int64_t pass);
    void BuildBody(int64_t pass);
    void BuildTransition(int64_t pass);
    void BuildSwitching(int64_t pass);
    void BuildLower(int64_t pass);
    void FinishDirectedLower(int64_t pass);

    void NumberAsBodyPass(int64_t pass);
    void NumberByLeadingPass();
    void SpreadEdgeWidth();

    const PassPlan& m_Plan;
    const PageInkLayout& m_Inks;
    MicroweaveResource& m_Resource;
    PassRecord& m_Record;
};

}  // namespace kova::microweave
