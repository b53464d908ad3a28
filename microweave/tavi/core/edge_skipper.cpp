/*
 * Looks ahead for blank rasters before a pass and either steps the LogicEngine over passes or
 * restarts its main pattern at the next dots. m_NextStart carries the search between calls: 0
 * searches from the head, a positive value resumes at that raster, and JUST_RESTARTED lets a pass
 * through. Once the look-ahead reaches the limit or the page's end, skipping stays off until
 * Activate() is called again.
 */
#include "microweave/tavi/core/edge_skipper.h"

#include <algorithm>

namespace kova::microweave {

void EdgeSkipper::Activate(std::optional<int64_t> limit) {
    // StartsPeriod() divides by this period, so zero must be refused here.
    RequireSoundResource(m_Modules.resource.layout.body_period >= 1);
    m_Active = true;
    m_Limit = limit;
    m_NextStart = 0;
}

bool EdgeSkipper::StartsPeriod(const PassProgress& progress) const {
    return progress.pass_number % m_Modules.resource.layout.body_period == 0;
}

bool EdgeSkipper::Skip(PassProgress& progress) {
    // A search from the head may begin only at a period start, while one already under way goes on
    // in mid-period.
    if (!m_Active || (m_NextStart <= 0 && !StartsPeriod(progress))) return false;
    if (m_NextStart == JUST_RESTARTED) {
        m_NextStart = 0;
        return false;
    }

    LogicEngine& logic = m_Modules.logic;
    const bool at_head = m_NextStart == 0;
    const int64_t start = at_head ? logic.GetPosition() + m_Modules.resource.params.skip_start : m_NextStart;
    const int64_t position = logic.GetPosition() + m_Modules.resource.params.skip_reach;
    m_Active = position < std::min(m_Limit.value_or(INT64_MAX), progress.print_length - 1);
    if (!m_Active || (at_head && !AreOffsetInksBlank(start))) return false;

    const int64_t stored = m_Modules.buffer.RastersStored();
    // If the look-ahead is not stored yet, the search stops early enough for the ink offsets: with
    // 100 rasters stored and a smallest offset of -8, it ends at raster 91.
    const int64_t end = position < stored ? position : stored - 1 + logic.Inks().smallest_offset;
    const auto data = m_Modules.buffer.FindDataRaster(start, end - start + 1);
    if (!data) {
        SkipPasses(progress, end, end >= position);
        return true;
    }
    if (*data == start && at_head) return false;
    const int64_t restart = *data == start ? start : *data + BlankLead(*data, position);
    logic.Restart(MAIN_PATTERN_SLOT, LogicEngine::RestartMode::NewStart, restart);
    m_NextStart = JUST_RESTARTED;
    return true;
}

// Inks whose rows lie higher up still have rasters before `start` to print.
bool EdgeSkipper::AreOffsetInksBlank(int64_t start) const {
    const EngineVector<PageInk>& inks = m_Modules.logic.Inks().inks;
    for (size_t ink = 0; ink < inks.size(); ++ink) {
        // For start 100 and offset -8, rasters 92 to 99 of that ink must be blank; the range is
        // cut off at the top of the page.
        const int64_t first = std::max<int64_t>(start + inks[ink].offset, 0);
        if (m_Modules.buffer.CountBlankRasters(first, start - first, ink) < start - first) return false;
    }
    return true;
}

void EdgeSkipper::SkipPasses(PassProgress& progress, int64_t end, bool to_next_period) {
    do {
        progress.page_done = !m_Modules.logic.NextPass();
        ++progress.pass_number;
    } while (to_next_period && !progress.page_done && !StartsPeriod(progress));
    // In mid-period the next search resumes just after the rasters already found blank.
    m_NextStart = StartsPeriod(progress) ? 0 : end + 1;
}

// How much later the pattern may start because the lower rows have nothing to print yet.
int64_t EdgeSkipper::BlankLead(int64_t raster, int64_t position) const {
    const PageInkLayout& layout = m_Modules.logic.Inks();
    if (raster >= position) return 0;
    int64_t lead = std::min(-layout.smallest_offset, position - raster);
    for (size_t ink = 0; ink < layout.inks.size(); ++ink) {
        const int64_t offset = layout.inks[ink].offset;
        if (offset == layout.smallest_offset) continue;
        const int64_t count = std::min(offset - layout.smallest_offset, lead);
        // With a smallest offset of -8, an ink at offset -4 that has 2 blank rasters limits the
        // lead to 2 + 4 = 6.
        lead = std::min(lead, m_Modules.buffer.CountBlankRasters(raster, count, ink) - offset);
    }
    return lead;
}

}  // namespace kova::microweave
