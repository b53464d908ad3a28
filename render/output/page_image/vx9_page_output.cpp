/*
 * Connects the host's image descriptions to the page that joins and sends bands. An image is
 * mapped to a pixel type, checked against what the job takes, and wrapped in a view that borrows
 * the host's pixels. Jobs without printer data pass through the same type check but never reach
 * the page.
 */
#include "render/output/page_image/vx9_page_output.h"

#include <optional>

#include "render/output/page_image/band_compressor.h"
#include "render/output/page_image/page_parameters.h"

namespace kova::render {
namespace {

std::optional<PixelType> PixelTypeOf(const IMAGE_INFO& image) {
    switch (image.data_type) {
        case KOVA_DATA_RGB: return PixelType::Rgbx;
        case KOVA_DATA_CMYK: return PixelType::Cmyk;
        // Four inks become type 104, whose size BytesPerPixel gives as 104 - 100 = 4.
        case KOVA_DATA_INK: return InkPixelType(image.data_ch_num);
        default: return std::nullopt;
    }
}

// Of an image that the page image carries.
ImageView ViewOf(const IMAGE_INFO& image, const KOVA_RECT& band_rect, const uint8_t* pixels, size_t stride) {
    // Dereferences the pixel type unchecked, so TakesBandsOf must have accepted the image. Right
    // and bottom lie just outside the band: top 64 and bottom 128 make 64 lines.
    return {.data = pixels,
            .stride = stride,
            .type = *PixelTypeOf(image),
            .width = band_rect.right - band_rect.left,
            .lines = band_rect.bottom - band_rect.top,
            .left = band_rect.left,
            .top = band_rect.top,
            .resolution = image.image_res_x};
}

}  // namespace

bool Vx9PageOutput::Carries(const IMAGE_INFO& image) {
    const auto type = PixelTypeOf(image);
    // The type is tested first because the other conditions dereference it. RGB in 3-byte pixels
    // fails the size test, as Rgbx takes 4.
    return type && image.bytes_for_next_pixel == BytesPerPixel(*type) && BandCompressor::HasChunkForm(*type);
}

bool Vx9PageOutput::TakesBandsOf(const IMAGE_INFO& image) const {
    return PixelTypeOf(image) && (!IsPrinterDataOn() || Carries(image));
}

KovaErrorCode Vx9PageOutput::PreparePage() {
    if (const KovaErrorCode code = SetPageImageParameters(Context().params, Context().description.Images().front())) {
        return code;
    }
    // The parameters above are set for every job, but only one that sends printer data needs a
    // thread count.
    if (!IsPrinterDataOn()) return KOVA_OK;
    const auto thread_count = Context().params.Int(PARAM_THREAD_COUNT);
    if (!thread_count) return KOVA_ERR_PARAM_OUTRANGE;
    m_Page.SetThreadCount(*thread_count);
    return KOVA_OK;
}

KovaErrorCode Vx9PageOutput::CheckBandImage(const IMAGE_INFO& image, const KOVA_RECT& band_rect, const uint8_t* pixels,
                                            size_t stride) const {
    if (!TakesBandsOf(image)) return KOVA_ERR_PARAM;
    // A job that only counts never reads the pixels, so neither their address nor the stride
    // matters to it.
    if (!IsPrinterDataOn()) return KOVA_OK;
    // Refused here, since held lines would otherwise only fail the page's end.
    if (!pixels || stride < ViewOf(image, band_rect, pixels, stride).LineBytes()) return KOVA_ERR_PARAM;
    return KOVA_OK;
}

KovaErrorCode Vx9PageOutput::SendBandImage(const IMAGE_INFO& image, const KOVA_RECT& band_rect, const uint8_t* pixels,
                                           size_t stride) {
    if (const KovaErrorCode code = CheckBandImage(image, band_rect, pixels, stride)) return code;
    // The check above is what lets ViewOf be called here. Lines left over are copied by the page,
    // so the host may reuse its memory after the call.
    return IsPrinterDataOn() ? m_Page.AddBand(ViewOf(image, band_rect, pixels, stride)) : KOVA_OK;
}

}  // namespace kova::render
