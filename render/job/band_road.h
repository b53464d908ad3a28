#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/job/band/band.h"
#include "render/job/band/band_checks.h"
#include "render/job/band/band_sampling.h"
#include "render/job/band/depth_reducer.h"
#include "render/job/halftone/halftone_processor.h"
#include "render/job/job_ctrl.h"
#include "render/output/job_context.h"
#include "render/output/printer_output.h"

namespace kova::render {

// What the job controllers have in common: the order in which the halftone processor and the printer output hear of
// each event, and a band's way through checks, sampling and depth reduction. A controller supplies the two objects and
// the band's last step.
class BandRoad : public JobCtrl {
public:
    BandRoad(CPRTInfoSet& params, ApiLogger& logger, const HSCtrl& description)
        : m_Context{params, logger, description, m_Workers} {}

    KovaErrorCode Init(int32_t spool_func_type, KovaCallback callback, void* user_data) final;
    KovaErrorCode Terminate() final;
    KovaErrorCode StartJob() override;
    KovaErrorCode EndJob() override;
    KovaErrorCode StartPage() override;
    KovaErrorCode EndPage(int32_t terminate) override;
    KovaErrorCode BandOut(std::span<const area_info> areas, std::span<const bandbmp_info2> records, BandDump dump,
                          const std::function<void()>& checked) override;

    KovaErrorCode StartRepeatMode() final;
    KovaErrorCode DoRepeat() final;
    KovaErrorCode EndRepeatMode() final;
    void ParametersChanged(bool changed) final;
    SpoolOutput* Spool() final { return m_Output ? &m_Output->Spool() : nullptr; }

    KovaErrorCode GetIDFData1(void* output, const void* input) final;
    KovaErrorCode GetIDFData2(int32_t* dg_lut0, int32_t* dg_lut255, int32_t* dblg0, int32_t* dblg255,
                              int32_t count) final;

protected:
    virtual std::unique_ptr<HalftoneProcessor> CreateHalftoneProcessor() = 0;
    // Null for a controller that has none, which then cannot be initialised.
    virtual std::unique_ptr<PrinterOutput> CreatePrinterOutput(const HostCallback& host) = 0;

    // Before a band, once the lines above it are out.
    virtual KovaErrorCode MoveTo(const Band& /*band*/) { return KOVA_OK; }
    // Takes a band of 8-bit samples.
    virtual KovaErrorCode OutputBand(const Band& band) = 0;
    // Hands the processor's new lines on.
    virtual KovaErrorCode OutputLines(const BandDescriptorList& lines);

    // For each image of the page, the channels that its band records must point to, since printing reads them.
    virtual std::vector<ChannelSet> RequiredChannels() const;

    KovaErrorCode HalftoneAndOutput(const Band& band);

    WorkerPool m_Workers;  // its threads last no longer than a job
    JobContext m_Context;
    std::unique_ptr<HalftoneProcessor> m_Processor;
    std::unique_ptr<PrinterOutput> m_Output;

private:
    // Checks the band and points it at its pixels, without reading any. Leaves `band` without images when sampling
    // finds no pixel in it.
    KovaErrorCode PrepareBand(const BandRecords& host, Band& band);
    // Reads the pixels of a sampled band that are taken one after the other.
    KovaErrorCode CopySamples(const BandRecords& host, Band& band);
    KovaErrorCode FlushPage();
    KovaErrorCode OutputNewLines();

    int32_t m_PageKind = KOVA_PAGE_CUT_PAPER;
    int32_t m_NextRow = 0;      // where the last band's clip ended
    int64_t m_NextHostRow = 0;  // the same in the host's rows, which sampling does not scale
    SampleCopies m_SampleCopies;
    DepthReducer m_Reducer;
    std::vector<ChannelSet> m_RequiredChannels;  // of the page's images
};

}  // namespace kova::render
