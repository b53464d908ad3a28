#pragma once

#include <cstdint>
#include <vector>

#include "render/job/band_road.h"
#include "render/output/page_image/vx9_page_output.h"

namespace kova::render {

// Page-image printing: the host's image goes to the printer, and is halftoned here only to count its dots.
class Vx9JobCtrl : public BandRoad {
public:
    using BandRoad::BandRoad;

    KovaErrorCode StartPage() override;

private:
    std::unique_ptr<HalftoneProcessor> CreateHalftoneProcessor() override;
    std::unique_ptr<PrinterOutput> CreatePrinterOutput(const HostCallback& host) override;
    KovaErrorCode OutputBand(const Band& band, const BandRecords& host) override;

    KovaErrorCode SendUnsampled(const BandRecords& host);
    KovaErrorCode SendImages(const Band& band);
    Vx9PageOutput& Output() const { return static_cast<Vx9PageOutput&>(*m_Output); }

    std::vector<uint8_t> m_Interleaved;

    // The printer gets every pixel, also while ink amounts are estimated from a sample.
    DepthReducer m_UnsampledReducer;
    int32_t m_NextUnsampledRow = 0;
};

}  // namespace kova::render
