#pragma once

#include <array>
#include <cstdint>

#include "microweave/tavi/logic/logic_engine.h"
#include "microweave/tavi/tavi_job.h"

namespace kova::microweave {

// A job's weave resource and LogicEngine, with the value queries that both paths answer from them. The job checks its
// own state first. `unit_raster` is what positions are rounded to, 0 when the host has set none.
class PagePlanner {
public:
    explicit PagePlanner(const JobSettings& settings);
    PagePlanner(const PagePlanner&) = delete;
    PagePlanner& operator=(const PagePlanner&) = delete;

    MicroweaveResource& Resource() { return m_Resource; }
    LogicEngine& Logic() { return m_Logic; }

    bool HasZeroData() const;
    void GetZeroStartJob(int32_t start_raster, ZeroPosition& answer) const;
    void GetZeroStartPage(uint32_t unit_raster, ZeroPosition& answer);
    // The lower limit is reported `top_margin` further down.
    SwitchingPosition GetSwitchingPosition(uint32_t unit_raster, int32_t top_margin);
    int32_t GetMinimumLength() const;
    void GetStartValue(int32_t& answer) const;
    const HeadUse* GetHeadUse(TaviErrorCode without_heads) const;

    void CheckLength(int32_t length) const;

private:
    // The lower correction and the lower limit.
    std::array<int64_t, 2> GetCorrectLower();

    MicroweaveResource m_Resource;
    LogicEngine m_Logic;
    HeadUse m_HeadUse;
    std::array<int32_t, 2> m_SwitchingPositions{};
};

}  // namespace kova::microweave
