#pragma once

#include <cstdint>

#include "microweave/tavi/core/edge_skipper.h"
#include "microweave/tavi/core/pass_writer.h"
#include "microweave/tavi/tavi_job.h"

namespace kova::microweave {

// Prints each pass of a page as soon as all its rasters are in the RasterBuffer, and feeds the paper between them.
class PassEngine {
public:
    PassEngine(const JobSettings& settings, const CoreModules& modules);

    // The LogicEngine has planned the page, whose paper stands at `start_position`.
    void StartPage(int64_t print_length, int64_t start_position);
    int64_t PrintLength() const { return m_Progress.print_length; }
    bool HasPrinted() const { return m_Progress.pass_number > 0; }

    // Plans the page again now.
    void SetLength(int64_t print_length);
    // For endless paper: plans it again before the next pass.
    void Grow(int64_t print_length);

    // To be called after each raster that is stored, before the ring moves on.
    void RunPassLoop();
    // All rasters are stored.
    void FinishPage();

private:
    int64_t RastersNeeded() const;
    bool MovedByNewLength();
    bool SignalMarkedPass();
    void CheckFeedGoesDown();
    void CheckPlanGoesDown();
    void PrintPass();
    void ApplyFeedStep();
    void AdvanceHeadCycle();

    CoreModules m_Modules;
    bool m_Endless;
    bool m_FeedAfterPass;
    PassWriter m_PassWriter;
    EdgeSkipper m_EdgeSkipper;

    PassProgress m_Progress;
    bool m_MayGrow = false;
    bool m_LengthChanged = false;
    int64_t m_LastMovedTo = INT64_MIN;  // the position of the last pass that may be sent a move
    int64_t m_FeedSteps = 0;
    int64_t m_LastFeedPosition = 0;
    size_t m_CycleIndex = 0;
    int32_t m_CyclePasses = 0;
};

}  // namespace kova::microweave
