#pragma once

#include "render/job/band_road.h"
#include "render/output/dump_set.h"

namespace kova::render {

// The controller of a print mode without layers. It can halftone into dumps but has no printer output, so Init() ends
// in KOVA_ERR_INTERNAL once KOVA_HT has been loaded, and no instance keeps one.
class PlainJobCtrl : public BandRoad {
public:
    using BandRoad::BandRoad;

    KovaErrorCode StartJob() override;
    KovaErrorCode StartPage() override;
    KovaErrorCode EndPage(int32_t terminate) override;
    KovaErrorCode EndJob() override;

private:
    std::unique_ptr<HalftoneProcessor> CreateHalftoneProcessor() override;
    std::unique_ptr<PrinterOutput> CreatePrinterOutput(const HostCallback& /*host*/) override { return nullptr; }
    KovaErrorCode OutputBand(const Band& band) override { return HalftoneAndOutput(band); }
    KovaErrorCode OutputLines(const BandDescriptorList& lines) override;

    DumpSet m_Dumps{m_Context};
    InkOrder m_Inks;
};

}  // namespace kova::render
