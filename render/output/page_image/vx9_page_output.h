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

    // One image's band. `image` describes the 8-bit pixels at `pixels`; KOVA_ERR_PARAM unless they are RGB, CMYK or
    // four ink values that lie side by side in pixels of just that size.
    KovaErrorCode SendBandImage(const IMAGE_INFO& image, const KOVA_RECT& band_rect, const uint8_t* pixels,
                                size_t stride);

private:
    KovaErrorCode PreparePage() override;
    KovaErrorCode FinishPage(int32_t /*page_kind*/) override { return m_Page.Flush(); }
    ParameterSource CommandParameters() const override { return {&Context().params, ParamStoreGetValue}; }
    bool ReportsStartPageCommand() const override { return false; }

    VX9Page m_Page;
};

}  // namespace kova::render
