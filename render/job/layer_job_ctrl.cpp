/*
 * Prints bands in layers and tracks how far the paper has come, so that gaps between bands become
 * paper feeds.
 */
#include "render/job/layer_job_ctrl.h"

#include <algorithm>

#include "render/job/halftone/stacked_halftone_processor.h"
#include "render/output/microweave/microweave_output.h"

namespace kova::render {

std::unique_ptr<HalftoneProcessor> LayerJobCtrl::CreateHalftoneProcessor() {
    return std::make_unique<StackedHalftoneProcessor>(m_Context, StackedHalftoneProcessor::Purpose::Rasters);
}

std::unique_ptr<PrinterOutput> LayerJobCtrl::CreatePrinterOutput(const HostCallback& host) {
    return std::make_unique<MicroweaveOutput>(m_Context, host);
}

KovaErrorCode LayerJobCtrl::StartPage() {
    const KovaErrorCode code = BandRoad::StartPage();
    // With a nonzero banner offset the row count carries on from the page before.
    if (m_Processor->BannerOffset() == 0) m_PaperRow = 0;
    return code;
}

KovaErrorCode LayerJobCtrl::EndJob() {
    m_Processor->TerminateEngines();
    return BandRoad::EndJob();
}

KovaErrorCode LayerJobCtrl::MoveTo(const Band& band) {
    // With offset 1000, a band top of 200 and the paper at row 1150, the feed goes from 1150 to
    // 1200.
    const int64_t top = int64_t{m_Processor->BannerOffset()} + band.area.clip.top;
    if (top <= m_PaperRow) return KOVA_OK;
    if (const KovaErrorCode code = m_Output->FeedPaper(m_PaperRow, top)) return code | KOVA_ORIGIN_OUTPUT;
    m_PaperRow = top;
    return KOVA_OK;
}

KovaErrorCode LayerJobCtrl::OutputBand(const Band& band) {
    if (const KovaErrorCode code = HalftoneAndOutput(band)) return code;
    // The maximum keeps the position from moving back after a band that ends higher up.
    m_PaperRow = std::max(m_PaperRow, int64_t{m_Processor->BannerOffset()} + band.area.clip.bottom);
    return KOVA_OK;
}

}  // namespace kova::render
