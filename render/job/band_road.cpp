/*
 * Leads a job's events to the halftone processor and then to the printer output, and adds each
 * band's own path in between. A band is checked, thinned if the page skips pixels, reduced to 8
 * bits and handed to the controller's OutputBand(), whose halftoning may hold lines back until
 * more rows arrive or the page is flushed. Two row counters carry the position from band to band,
 * one in sampled rows and one in the host's. Init() has to succeed before jobs, and StartPage()
 * before bands, as it resets the counters and works out the channels that the band checks need.
 */
#include "render/job/band_road.h"

#include <utility>
#include <vector>

#include "render/job/band/band_checks.h"

namespace kova::render {
namespace {

void CheckPage(const Checker& check, const JobContext& context) {
    // A resolution that was never set counts as 0 and so fails the checks below.
    const int32_t resolution_x = context.params.Int(PARAM_HT_PRT_RESOLUTION_X).value_or(0);
    const int32_t resolution_y = context.params.Int(PARAM_HT_PRT_RESOLUTION_Y).value_or(0);
    // StartPage() dereferences this parameter once the checks have passed.
    Checker::Require(context.params.Int(PARAM_PAGE_KIND).has_value(), KOVA_ERR_PARAM);
    check.Supported(!context.description.Images().empty(), "ImageInfo num = 0\n");
    check.Supported(!context.description.Conversions().empty(), "ConvInfo num = 0\n");
    check.Require(resolution_x > 0, KOVA_ERR_PARAM, "ht_prt_resolution_x [0 >= %d]\n", resolution_x);
    check.Require(resolution_y > 0, KOVA_ERR_PARAM, "ht_prt_resolution_y [0 >= %d]\n", resolution_y);
}

}  // namespace

KovaErrorCode BandRoad::Init(int32_t spool_func_type, KovaCallback callback, void* user_data) {
    m_Processor = CreateHalftoneProcessor();
    m_Output = CreatePrinterOutput({spool_func_type, callback, user_data});
    // Both objects are in place before anything can fail, so Terminate() finds them after a failed
    // Init() too.
    if (const KovaErrorCode code = m_Processor->LoadModule()) return code;
    return m_Output ? m_Output->Init() : KOVA_ERR_INTERNAL;
}

KovaErrorCode BandRoad::Terminate() {
    if (!m_Output) {
        m_Processor.reset();
        return KOVA_ERR_INTERNAL;
    }
    const KovaErrorCode code = m_Output->Terminate();
    // The closing commands are formed before the first of them leaves: when memory for them is refused, the road stays
    // whole, so that the deletion can be made again.
    if ((code & KOVA_CATEGORY_MASK) == KOVA_ERR_MEMORY) return code;
    m_Processor.reset();
    m_Output.reset();
    return code;
}

KovaErrorCode BandRoad::StartJob() {
    if (!m_Output) return KOVA_ERR_INTERNAL;
    m_Processor->StartJob();
    return m_Output->StartJob();
}

KovaErrorCode BandRoad::EndJob() {
    // The threads are stopped whatever the output then returns.
    m_Workers.Stop();
    return WithOrigin(m_Output ? m_Output->EndJob() : KOVA_OK, KOVA_ORIGIN_OUTPUT);
}

KovaErrorCode BandRoad::StartPage() {
    if (const KovaErrorCode code = m_Context.RunChecks([this](const Checker& check) { CheckPage(check, m_Context); })) {
        return code;
    }
    m_PageKind = *m_Context.params.Int(PARAM_PAGE_KIND);
    m_NextRow = 0;
    m_NextHostRow = 0;
    m_Reducer.StartPage();
    m_RequiredChannels = RequiredChannels();

    InkOrder inks;
    const bool repeat_mode = m_Output && m_Output->InRepeatMode();
    if (const KovaErrorCode code = m_Processor->StartPage(m_PageKind != KOVA_PAGE_CUT_PAPER, repeat_mode)) return code;
    // The ink order is asked for only after the processor has started the page, and is then moved
    // into the output.
    if (const KovaErrorCode code = m_Processor->GetInkOrder(inks)) return code;
    return m_Output ? m_Output->StartPage(std::move(inks), m_PageKind) : KOVA_OK;
}

KovaErrorCode BandRoad::EndPage(int32_t terminate) {
    // Lines still held by the processor must reach the output before either object ends the page.
    if (const KovaErrorCode code = FlushPage()) return code;
    if (const KovaErrorCode code = m_Processor->EndPage()) return code | KOVA_ORIGIN_HALFTONE;
    return WithOrigin(m_Output ? m_Output->EndPage(terminate, m_PageKind) : KOVA_OK, KOVA_ORIGIN_OUTPUT);
}

KovaErrorCode BandRoad::BandOut(std::span<const area_info> areas, std::span<const bandbmp_info2> records, BandDump dump,
                                const std::function<void()>& checked) {
    Band band;
    if (const KovaErrorCode code = PrepareBand({areas, records}, band)) return code;
    // Runs once the band has passed its checks, even if sampling leaves nothing of it to print.
    checked();
    // A sampled band without a sample in it has passed no check of its rows, and has printed none of them.
    if (band.images.empty()) return KOVA_OK;
    // The first read of the host's pixels: a pointer that the host got wrong ends its process after the band's log
    // entry, which names the call.
    if (const KovaErrorCode code = CopySamples({areas, records}, band)) return code;
    m_Context.logger.DumpBand(
        dump, {static_cast<int32_t>(areas.size()), areas.data(), static_cast<int32_t>(records.size()), records.data()},
        m_Context.description.HostImages());

    // A held line has no partner across a gap.
    if (const KovaErrorCode code = band.area.clip.top != m_NextRow ? FlushPage() : KOVA_OK) return code;
    // Comes after the flush, so that held lines go out before the controller moves on to this
    // band.
    if (const KovaErrorCode code = MoveTo(band)) return code;
    // Needs m_NextRow as the band before left it, to pass over the noise of skipped rows. It is
    // therefore updated only after the output.
    if (const KovaErrorCode code = m_Reducer.Reduce(band, m_Context.description.Images(), m_NextRow)) return code;
    if (const KovaErrorCode code = OutputBand(band)) return code;
    m_NextRow = band.area.clip.bottom;
    // With step 4, a fully printed band of host rows 0 to 10 ends at sampled row 3 and host row
    // 10. A next band from row 10 begins at ceil(10 / 4) = 3, so no gap is seen, while the order
    // check still compares unscaled rows.
    m_NextHostRow = PrintedRows(areas.front()).second;
    return KOVA_OK;
}

KovaErrorCode BandRoad::PrepareBand(const BandRecords& host, Band& band) {
    const HSCtrl& page = m_Context.description;
    // Has to come first, because the steps below look areas up by the records' indexes.
    if (const KovaErrorCode code = m_Context.RunChecks(
            [&](const Checker& check) { CheckBandRecords(check, page, m_RequiredChannels, host); })) {
        return code;
    }

    const int32_t step = page.SkipPixels() + 1;
    const bool sampling = step > 1;
    // `prepared` only views these areas, so they must stay alive until the band is made.
    const auto sampled_areas = sampling ? SampleAreas(host.areas, step) : std::vector<area_info>();
    const BandRecords prepared = {sampling ? sampled_areas : host.areas, host.records};
    const bool has_pixels = !sampling || HasPixels(prepared);
    if (const KovaErrorCode code = m_Context.RunChecks([&](const Checker& check) {
            if (has_pixels) CheckBandAreas(check, page.Images(), prepared.areas);
            // Takes the host's area, not the sampled one, as m_NextHostRow is in host rows. It
            // also applies to a band without samples.
            CheckBandOrder(check, host.areas.front(), m_NextHostRow);
        })) {
        return code;
    }
    if (!has_pixels) return KOVA_OK;
    band = MakeBand(prepared, page.Images());
    // Gets the host's areas as well, since the way to the first sample is measured from the
    // unsampled corner.
    return sampling ? PointAtSamples(band, host, step) : KOVA_OK;
}

KovaErrorCode BandRoad::CopySamples(const BandRecords& host, Band& band) {
    const HSCtrl& page = m_Context.description;
    const int32_t step = page.SkipPixels() + 1;
    return step > 1 ? m_SampleCopies.Make(band, host, page.CccImages(), step) : KOVA_OK;
}

std::vector<ChannelSet> BandRoad::RequiredChannels() const {
    return ChannelsRead(m_Context.params, m_Context.description);
}

KovaErrorCode BandRoad::HalftoneAndOutput(const Band& band) {
    if (const KovaErrorCode code = m_Processor->InputBand(band)) return code;
    // The origin is added to failures alone, as it would turn KOVA_OK into an error.
    if (const KovaErrorCode code = m_Processor->HalftoneBand()) return code | KOVA_ORIGIN_HALFTONE;
    return OutputNewLines();
}

KovaErrorCode BandRoad::FlushPage() {
    if (const KovaErrorCode code = m_Processor->FlushRemainingLines()) return code | KOVA_ORIGIN_HALFTONE;
    return OutputNewLines();
}

KovaErrorCode BandRoad::OutputNewLines() {
    const BandDescriptorList& lines = m_Processor->GetOutputDescriptor();
    // A band may yield no finished line yet, in which case the output is not called.
    return lines.HasLines() ? WithOrigin(OutputLines(lines), KOVA_ORIGIN_OUTPUT) : KOVA_OK;
}

KovaErrorCode BandRoad::OutputLines(const BandDescriptorList& lines) {
    return m_Output->BandOut(lines);
}

KovaErrorCode BandRoad::StartRepeatMode() {
    return m_Output ? m_Output->StartRepeatMode() : KOVA_ERR_INTERNAL;
}

KovaErrorCode BandRoad::DoRepeat() {
    return m_Output ? m_Output->DoRepeat() : KOVA_ERR_INTERNAL;
}

KovaErrorCode BandRoad::EndRepeatMode() {
    return m_Output ? m_Output->EndRepeatMode() : KOVA_ERR_INTERNAL;
}

void BandRoad::ParametersChanged(bool changed) {
    if (m_Output) m_Output->SetParametersChanged(changed);
}

KovaErrorCode BandRoad::GetIDFData1(void* output, const void* input) {
    // Without a processor this reports success and leaves `output` untouched.
    return m_Processor ? m_Processor->GetColorConvertData(input, output) : KOVA_OK;
}

KovaErrorCode BandRoad::GetIDFData2(int32_t* dg_lut0, int32_t* dg_lut255, int32_t* dblg0, int32_t* dblg255,
                                    int32_t count) {
    return m_Processor ? m_Processor->GetDoubleGammaOrg(dg_lut0, dg_lut255, dblg0, dblg255, count) : KOVA_OK;
}

}  // namespace kova::render
