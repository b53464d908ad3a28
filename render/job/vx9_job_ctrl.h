#pragma once

#include <array>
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
    KovaErrorCode BandOut(std::span<const area_info> areas, std::span<const bandbmp_info2> records, BandDump dump,
                          const std::function<void()>& checked) override;

private:
    std::unique_ptr<HalftoneProcessor> CreateHalftoneProcessor() override;
    std::unique_ptr<PrinterOutput> CreatePrinterOutput(const HostCallback& host) override;
    KovaErrorCode OutputBand(const Band& band) override;
    std::vector<ChannelSet> RequiredChannels() const override;

    bool HasLayers() const { return m_Context.params.Int(PARAM_LAYER_COUNT) > 1; }
    KovaErrorCode ChangeProcessor(bool stacked);
    bool SendsUnsampled() const { return m_Context.description.SkipPixels() > 0 && Output().IsPrinterDataOn(); }
    KovaErrorCode SendUnsampled(const BandRecords& host);
    KovaErrorCode SendImages(const Band& band);
    Vx9PageOutput& Output() const { return static_cast<Vx9PageOutput&>(*m_Output); }

    bool m_Stacked = false;
    // One for each image, so that all images of a band are laid out before the first is sent.
    std::array<std::vector<uint8_t>, KOVA_IMAGE_NUM_MAX> m_Interleaved;

    // The printer gets every pixel, also while ink amounts are estimated from a sample.
    DepthReducer m_UnsampledReducer;
    int32_t m_NextUnsampledRow = 0;
};

}  // namespace kova::render
