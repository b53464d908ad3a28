/*
 * Halftones bands into one dump per output group, named by the group's index. The dumps are opened
 * at page start, written as lines arrive and closed at page end, so the same names have to be
 * built at each step.
 */
#include "render/job/plain_job_ctrl.h"

#include <string>

#include "render/job/halftone/normal_halftone_processor.h"

namespace kova::render {
namespace {

std::string GroupDumpName(size_t group) {
    return DumpName("HT[%d]", static_cast<int>(group));
}

int32_t Scaled(int32_t size, int32_t resolution, int32_t image_resolution) {
    // The product is taken in 64 bits and the quotient truncated: 600 pixels at 300 dpi become
    // 2400 dots at 1200 dpi.
    return static_cast<int32_t>(int64_t{size} * resolution / image_resolution);
}

}  // namespace

std::unique_ptr<HalftoneProcessor> PlainJobCtrl::CreateHalftoneProcessor() {
    return std::make_unique<NormalHalftoneProcessor>(m_Context);
}

KovaErrorCode PlainJobCtrl::StartJob() {
    m_Dumps.StartJob();
    return BandRoad::StartJob();
}

KovaErrorCode PlainJobCtrl::StartPage() {
    if (const KovaErrorCode code = BandRoad::StartPage()) return code;
    // The ink order has to be known before the dumps open, because its codes describe their planes
    // and later accompany each write.
    if (const KovaErrorCode code = m_Processor->GetInkOrder(m_Inks)) return code;

    const IMAGE_INFO& image = m_Context.description.Images().front();
    const int32_t resolution_x = m_Context.params.Int(PARAM_HT_PRT_RESOLUTION_X).value_or(0);
    const int32_t resolution_y = m_Context.params.Int(PARAM_HT_PRT_RESOLUTION_Y).value_or(0);
    const DumpImage dots = {resolution_x, resolution_y, Scaled(image.image_size_x, resolution_x, image.image_res_x),
                            Scaled(image.image_size_y, resolution_y, image.image_res_y), m_Inks.codes};
    for (size_t group = 0; group < m_Context.description.OutGroups().size(); ++group) {
        if (const KovaErrorCode code = m_Dumps.OpenDots(GroupDumpName(group), dots)) return code;
    }
    return KOVA_OK;
}

// Lines that reach no printer are a failure, even when the dumps took them.
KovaErrorCode PlainJobCtrl::OutputLines(const BandDescriptorList& lines) {
    // Only the first layer reaches the dumps.
    const auto& groups = lines.layers.front().groups;
    for (size_t group = 0; group < groups.size(); ++group) {
        RawImageDump& dump = m_Dumps[GroupDumpName(group)];
        // A nonzero result ends the writing for the remaining groups too.
        if (dump.WriteHeads({&groups[group], 1}, m_Inks.codes, lines.first_line, lines.line_count)) break;
    }
    return KOVA_ERR_INTERNAL;
}

KovaErrorCode PlainJobCtrl::EndPage(int32_t terminate) {
    // The page's result is held back until the dumps are closed, so a failed page closes them as
    // well. A failure to close takes precedence over that result and leaves the later groups'
    // dumps unclosed here.
    const KovaErrorCode result = BandRoad::EndPage(terminate);
    for (size_t group = 0; group < m_Context.description.OutGroups().size(); ++group) {
        if (const KovaErrorCode code = m_Dumps.Close(GroupDumpName(group))) return code;
    }
    return result;
}

KovaErrorCode PlainJobCtrl::EndJob() {
    // The engines are ended before the base class ends the job.
    m_Processor->TerminateEngines();
    return BandRoad::EndJob();
}

}  // namespace kova::render
