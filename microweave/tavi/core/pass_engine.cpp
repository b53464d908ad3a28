#include "microweave/tavi/core/pass_engine.h"

#include <algorithm>
#include <utility>

namespace kova::microweave {

PassEngine::PassEngine(const JobSettings& settings, const CoreModules& modules)
    : m_Modules(modules),
      m_Endless(settings.paper_source == PAPER_SOURCE_ENDLESS),
      m_FeedAfterPass(settings.feed_after_pass),
      m_PassWriter(settings.environment, modules),
      m_EdgeSkipper(modules) {
    const WeaveJobParams& params = modules.resource.params;
    RequireSoundResource(!params.head_cycle || !params.head_cycle->pass_counts.empty());
    RequireSoundResource(!params.feed_steps || !params.feed_steps->corrections.empty());
    RequireSoundResource(!params.feed_steps || modules.resource.layout.vertical_resolution >= 1);
}

void PassEngine::StartPage(int64_t print_length, int64_t start_position) {
    m_Progress = {.print_length = print_length};
    m_MayGrow = m_Endless;
    m_LengthChanged = false;
    m_CycleIndex = 0;
    m_CyclePasses = 0;
    m_LastMovedTo = INT64_MIN;
    CheckPlanGoesDown();

    // This also drops the feeds of the blank passes at the end of the last page.
    m_Modules.writer.TakeMove(start_position);
    m_FeedSteps = 0;
    m_LastFeedPosition = start_position;
    ApplyFeedStep();
}

void PassEngine::SetLength(int64_t print_length) {
    m_Modules.logic.SetLength(print_length);
    m_Progress.print_length = print_length;
    m_Modules.masks.Slots().RebuildPageTables(m_Modules.logic, m_Modules.inks.row_codes);
    // No pass has been sent yet.
    m_LastMovedTo = INT64_MIN;
    CheckPlanGoesDown();
}

void PassEngine::Grow(int64_t print_length) {
    m_Progress.print_length = print_length;
    m_LengthChanged = true;
    // The last pass may have ended exactly with the page as it was.
    m_Progress.page_done = false;
    // A pass that waited at the old end has its rasters in the ring only until the next one is stored.
    RunPassLoop();
}

int64_t PassEngine::RastersNeeded() const {
    const LogicEngine& logic = m_Modules.logic;
    const int64_t needed = logic.GetPosition() + m_Modules.resource.params.ring_size + logic.Inks().smallest_offset;
    if (!m_MayGrow) return std::min(needed, m_Progress.print_length);
    // Whether such a pass belongs to the page is known only once a band goes past the end, or the page ends. Waiting
    // costs nothing: no raster past the end is stored before the page grows.
    return needed < m_Progress.print_length ? needed : m_Progress.print_length + 1;
}

void PassEngine::RunPassLoop() {
    while (!m_Progress.page_done && m_Modules.buffer.RastersStored() >= RastersNeeded()) {
        if (m_EdgeSkipper.Skip(m_Progress) || MovedByNewLength()) continue;
        if (m_FeedAfterPass || !SignalMarkedPass()) PrintPass();
    }
}

void PassEngine::FinishPage() {
    m_MayGrow = false;
    RunPassLoop();
}

bool PassEngine::MovedByNewLength() {
    if (!std::exchange(m_LengthChanged, false)) return false;
    LogicEngine& logic = m_Modules.logic;
    const int64_t before = logic.GetPosition();
    logic.Restart(MAIN_PATTERN_SLOT, LogicEngine::RestartMode::NewLength, m_Progress.print_length);
    m_Modules.masks.Slots().RebuildPageTables(logic, m_Modules.inks.row_codes);
    Require(logic.GetPosition() >= before, ERR_POSITION_BEHIND_HEAD);
    CheckPlanGoesDown();
    return logic.GetPosition() > before;
}

// The paper cannot be fed back: a plan whose pass stands above the last one that was moved to does not fit the page. A
// pass that prints nothing is sent no move, unless every pass is moved to, so it may stand higher.
void PassEngine::CheckFeedGoesDown() {
    const LogicEngine& logic = m_Modules.logic;
    if (!m_FeedAfterPass && !logic.PassPrints()) return;
    Require(logic.GetPosition() >= m_LastMovedTo, ERR_PLAN_GOES_BACK);
    m_LastMovedTo = logic.GetPosition();
}

// The whole plan, so that a page that would go back up is refused before any of it is sent.
void PassEngine::CheckPlanGoesDown() {
    m_Modules.logic.CheckPassesGoDown(m_LastMovedTo, m_FeedAfterPass);
    CheckFeedGoesDown();
}

// The LogicEngine keeps its pass.
bool PassEngine::SignalMarkedPass() {
    if (!m_Modules.logic.IsLowerPass(m_Progress.pass_number)) return false;
    m_Modules.writer.SendZeroMove();
    ++m_Progress.pass_number;
    return true;
}

void PassEngine::PrintPass() {
    m_PassWriter.SendPass(!m_FeedAfterPass, m_CycleIndex);
    const bool was_last = m_Modules.logic.IsLastPass();
    m_Progress.page_done = !m_Modules.logic.NextPass();
    if (!m_Progress.page_done) CheckFeedGoesDown();
    ++m_Progress.pass_number;

    if (m_FeedAfterPass) {
        SignalMarkedPass();
        if (was_last)
            m_Modules.writer.SendZeroMove();
        else
            m_Modules.writer.MoveTo(m_Modules.logic.GetPosition());
    }
    ApplyFeedStep();
    AdvanceHeadCycle();
}

// States the feed to the current pass in the printer's own unit.
void PassEngine::ApplyFeedStep() {
    const auto& steps = m_Modules.resource.params.feed_steps;
    if (!steps) return;
    const int64_t position = m_Modules.logic.GetPosition();
    const int64_t scaled = steps->resolution * (position - std::exchange(m_LastFeedPosition, position));
    const int64_t rasters_per_inch = m_Modules.resource.layout.vertical_resolution;
    const int64_t amount = m_FeedSteps == 0 ? CeilDiv(scaled, rasters_per_inch) : scaled / rasters_per_inch;
    const auto correction = static_cast<size_t>(m_FeedSteps++ % std::ssize(steps->corrections));
    m_Modules.writer.AddPendingMove(amount + steps->corrections[correction]);
}

void PassEngine::AdvanceHeadCycle() {
    const auto& cycle = m_Modules.resource.params.head_cycle;
    if (!cycle || ++m_CyclePasses < cycle->pass_counts[m_CycleIndex]) return;
    m_CyclePasses = 0;
    m_CycleIndex = (m_CycleIndex + 1) % cycle->pass_counts.size();
}

}  // namespace kova::microweave
