#pragma once

#include <cstdint>

#include "render/output/page_image/vx9_page.h"
#include "render/output/printer_output.h"

namespace kova::render {

// The output of page-image printing: the printer halftones, and is sent the host's image, compressed. Halftoned
// lines are only counted.
class Vx9PageOutput : public PrinterOutput {
public:
    Vx9PageOutput(const JobContext& context, const HostCallback& host)
        : PrinterOutput(context, host), m_Page(Spool(), context.workers) {}

    // Whether a page image can carry pixels that `image` describes: 8-bit RGB, CMYK or four ink values, side by side in
    // pixels of just that size.
    static bool Carries(const IMAGE_INFO& image);
    // Whether this job takes the bands of such an image. A job that sends printer data takes those that a page image
    // carries; one that only counts dots or ink takes any RGB, CMYK or ink image, whatever the size of its pixels.
    bool TakesBandsOf(const IMAGE_INFO& image) const;

    // One image's band. `image` describes the pixels at `pixels`; KOVA_ERR_PARAM unless the job takes them and, where
    // it sends them, the lines hold them.
    KovaErrorCode CheckBandImage(const IMAGE_INFO& image, const KOVA_RECT& band_rect, const uint8_t* pixels,
                                 size_t stride) const;
    // The same band, checked again and sent.
    KovaErrorCode SendBandImage(const IMAGE_INFO& image, const KOVA_RECT& band_rect, const uint8_t* pixels,
                                size_t stride);
    // A band whose image fails is taken back whole: the images sent before it since the mark go with it.
    VX9Page::Mark BandMark() const { return m_Page.Position(); }
    void TakeBackBand(const VX9Page::Mark& mark, KovaErrorCode failure) { m_Page.TakeBack(mark, failure); }

private:
    KovaErrorCode PreparePage() override;
    KovaErrorCode FinishPage(int32_t /*page_kind*/) override { return m_Page.Flush(); }
    ParameterSource CommandParameters() const override { return {&Context().params, ParamStoreGetValue}; }
    bool ReportsStartPageCommand() const override { return false; }

    VX9Page m_Page;
};

}  // namespace kova::render
