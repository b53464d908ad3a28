#pragma once

#include <cstdint>
#include <span>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/logic/head_window.h"
#include "microweave/tavi/logic/pass_plan.h"
#include "microweave/tavi/tavi.h"

namespace kova::microweave {

// Decides how the head crosses a page: where each pass stands, and which nozzle prints which raster in it. Positions
// are rasters below the page's top margin. The resource is borrowed; the engine keeps its tables' working state.
class LogicEngine {
public:
    enum class RestartMode {
        NewLength,      // the value is the page's length; the passes so far stand
        NewStart,       // the passes begin again, moved down by the value
        PrintableArea,  // the page is as long as GetPrintableArea() last found
    };

    struct PrintableArea {
        int64_t first_raster;
        int64_t length;
    };

    LogicEngine(MicroweaveResource& resource, int32_t correction);

    // Lays out the inks, given by their rows' codes, and plans the page from the main pattern. Gives the paper's
    // position before the first pass, which becomes the current one.
    int64_t StartPage(int64_t page_length, std::span<const uint8_t> ink_codes);
    void SetLength(int64_t page_length);
    // A new length throws ERR_POSITION_BEHIND_HEAD when a pass before the current one is not the same in the new plan:
    // it is gone by.
    void Restart(size_t pattern_slot, RestartMode mode, int64_t value);
    // Narrows the rasters that passes print, until the page is planned again. A negative value changes nothing.
    void SetWindow(int64_t first_raster, int64_t end_raster);
    void EndPage();

    // False, with the position unchanged, when the page has no further pass.
    bool NextPass();
    bool IsLastPass() const { return m_PassCounter + 1 >= m_Plan.PassCount(); }
    int64_t GetPosition() const { return m_Position; }
    // Whether any nozzle of the current pass prints.
    bool PassPrints() const { return !m_Pass.scan.Empty(); }
    // Whether a pass, numbered with the marked ones, is only signalled.
    bool IsLowerPass(int64_t pass_number) const;
    // Throws ERR_PLAN_GOES_BACK when a pass from the current one on that is sent a move stands above `moved_to`, or
    // above such a pass before it. With `every_pass_moves` each pass is sent one, else those that print. The walk
    // stops at a pass that cannot be built, which fails when it is reached. The current pass stays the current one.
    void CheckPassesGoDown(int64_t moved_to, bool every_pass_moves);

    // Builds the current pass afresh; the windows are those of the pass that was built last.
    void LoadPass() { BuildPass(m_PassCounter, ERR_CURRENT_PASS); }
    HeadWindow GetHeadWindow(size_t head, size_t page_ink) const;

    const PageInkLayout& Inks() const { return m_Inks; }
    const PassPlan& Plan() const { return m_Plan; }

    // The switching passes that print under masks, and a map value of its own for each after the first.
    std::span<const SwitchingRecord> MaskedSwitchingPasses() const;
    void RenumberSwitchingPasses(int32_t first_map_value);
    // Whether a rule of any pattern has this map value.
    bool UsesHead(int32_t map_value) const;

    // Takes effect from the next page on.
    void InkAdjust(const InkPositionAdjust& adjust);

    // Where the lower edge begins. These build other passes than the current one.
    PrintableArea GetPrintableArea();
    int64_t GetLowerStart();
    int64_t GetPositioningGap();
    int64_t GetLowerLimit();

private:
    void PlanPage(size_t pattern_slot, int64_t start_shift, TaviErrorCode no_pass);
    void Lengthen(size_t pattern_slot, int64_t page_length);
    EngineVector<PassRecord> BuildPasses(int64_t first, int64_t end);
    int64_t BuildPass(int64_t pass, TaviErrorCode no_pass);
    int64_t PositionOf(const PassRecord& pass) const;
    int64_t FirstNozzle(int64_t head) const;
    NozzleRange Overlap(size_t head) const;
    bool HasLowerPosition() const;
    int64_t PrintableLength(int64_t limit) const;
    int64_t PrintableStart(int64_t limit) const;

    MicroweaveResource& m_Resource;
    const HeadLayout& m_Layout;
    int32_t m_Correction;
    EngineVector<int32_t> m_FirstNozzles;  // of each head, counted through all heads

    PageInkLayout m_Inks;
    int64_t m_PageLength = 0;
    int64_t m_PrintableLength = 0;
    int64_t m_StartShift = 0;
    int64_t m_WindowFirst = 0;
    int64_t m_WindowEnd = 0;
    PassPlan m_Plan;

    int64_t m_PassCounter = 0;
    int64_t m_Position = 0;
    PassRecord m_Pass;
};

}  // namespace kova::microweave
