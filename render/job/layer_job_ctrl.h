#pragma once

#include <cstdint>

#include "render/job/band_road.h"

namespace kova::render {

// Layered printing: bands are halftoned here and leave as raster commands, or as planes for the raster callback.
class LayerJobCtrl : public BandRoad {
public:
    using BandRoad::BandRoad;

    KovaErrorCode StartPage() override;
    KovaErrorCode EndJob() override;

private:
    std::unique_ptr<HalftoneProcessor> CreateHalftoneProcessor() override;
    std::unique_ptr<PrinterOutput> CreatePrinterOutput(const HostCallback& host) override;
    KovaErrorCode MoveTo(const Band& band) override;
    KovaErrorCode OutputBand(const Band& band) override;

    int64_t m_PaperRow = 0;  // how far the paper has come, in image rows from the top of the page or banner
};

}  // namespace kova::render
