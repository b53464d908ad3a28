/*
 * Converts or halftones a page of one layer: the lane hands each chunk of rows to its single
 * engine handle, which writes straight into layer 0 of the LinePairBuffer. Initialize fixes the
 * mode by which Run later picks the engine call. With dumps on, page start opens one dump for each
 * conversion, and InspectLines builds the same name again to find it.
 */
#include "render/job/halftone/normal_halftone_processor.h"

#include <string>

namespace kova::render {
namespace {

class NormalLane : public ConversionLane {
public:
    using ConversionLane::ConversionLane;

    KovaErrorCode Initialize(const HtInitParam& record) override {
        m_ConvertsOnly = record.ht_mode == HT_MODE_CONVERT_ONLY;
        SetHandleCount(1);
        return m_Module.Initialize(&m_Handles.front(), &record);
    }

    KovaErrorCode StartPage() override {
        return WithOrigin(m_Module.StartPage(InputEngine(), nullptr), KOVA_ORIGIN_HALFTONE);
    }

    KovaErrorCode Run(Pass pass, LinePairBuffer& out, LineRun& lines) override {
        // Both engine calls take the same arguments, so the mode only selects the function; the
        // remainder pass below needs no chunk of rows.
        const auto take_rows = m_ConvertsOnly ? m_Module.DoConvertColor : m_Module.DoHalftone;
        HtDoOutput output = out.AsOutput(0);
        const KovaErrorCode code = pass == Pass::Rows ? take_rows(InputEngine(), &m_Chunk, &output)
                                                      : m_Module.RemaindNormal(InputEngine(), &output);
        // Filled in before the code is returned, so the caller gets the output record's line
        // position and count on failure too.
        lines = {output.vPos, output.outputLineNum};
        return code;
    }

private:
    bool m_ConvertsOnly = false;
};

std::string InkDumpName(size_t conversion) {
    return DumpName("INK[%d]", static_cast<int>(conversion));
}

}  // namespace

std::unique_ptr<ConversionLane> NormalHalftoneProcessor::MakeLane() {
    return std::make_unique<NormalLane>(m_Module);
}

KovaErrorCode NormalHalftoneProcessor::CompletePageStart() {
    const HSCtrl& page = m_Context.description;
    // The dump check is part of the loop condition, so with dumps off no image is described and no
    // file is opened.
    for (int32_t conversion = 0; m_Dumps.IsEnabled() && conversion < std::ssize(page.Conversions()); ++conversion) {
        const DumpImage image =
            m_Dumps.Describe(page.Images()[page.Conversions()[conversion].image_index], m_PrinterInks);
        if (const KovaErrorCode code = m_Dumps.OpenConverted(InkDumpName(conversion), image, conversion)) return code;
    }
    return KOVA_OK;
}

KovaErrorCode NormalHalftoneProcessor::InspectLines(size_t conversion, const LinePairBuffer& buffer, LineRun lines) {
    // Only lines that were converted but not halftoned are written here.
    if (!m_Dumps.IsEnabled() || !ConvertsOnly() || lines.count == 0) return KOVA_OK;
    const auto line_bytes = static_cast<int32_t>(buffer.LineBytes());
    // The plane step has to match the layout of LinePairBuffer: with two lines of 100 bytes, the
    // second ink starts at byte 200.
    const GroupPlanes planes = {buffer.Lines(0, 0), m_Context.description.Conversions()[conversion].out_ink_num,
                                line_bytes, HT_PROCESS_LINES * line_bytes};
    const std::lock_guard lock(m_DumpMutex);
    return m_Dumps[InkDumpName(conversion)].WriteConverted(planes, lines.first_line, lines.count);
}

}  // namespace kova::render
