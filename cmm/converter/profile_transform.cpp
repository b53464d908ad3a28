/*
 * Sends CMYK pixels through an ICC profile as a single line of 8-bit samples. Profile, transform
 * and converter are created in turn, each from the one before, and the first error is returned at
 * once. Only the length of the input is used, so the results must have room for as many pixels.
 */
#include "cmm/converter/profile_transform.h"

#include "base/util/arithmetic.h"
#include "cmm/cmm_interface.h"

namespace kova::cmm {

CmmError ProfileTransform::Convert(std::span<const CmykPixel> pixels, std::span<CmykPixel> results) const {
    // Each sample takes one byte, so the size of a pixel is also its channel count.
    constexpr int32_t CHANNELS = sizeof(CmykPixel);
    // For 6561 pixels a line has 26244 bytes; a product that overflows is refused.
    const auto line_bytes = CheckedProduct({std::ssize(pixels), CHANNELS});
    if (!line_bytes) return CmmError::BadArgument;
    const CmmPixelFormat one_line = {.pixels_per_line = static_cast<int32_t>(pixels.size()),
                                     .line_count = 1,
                                     .source_stride = *line_bytes,
                                     .destination_stride = *line_bytes,
                                     .source_format = PixelFormatCode::Cmyk8,
                                     .source_channels = CHANNELS,
                                     .destination_format = PixelFormatCode::Cmyk8,
                                     .destination_channels = CHANNELS};

    CmmProfileHandle profile;
    CmmError error =
        CmmOpenProfile({.address = m_Profile.data(), .size = static_cast<int32_t>(m_Profile.size())}, &profile);
    if (error != CmmError::None) return error;

    // The chain is one profile, which must by itself lead from CMYK to CMYK.
    CmmProfileEntry chain[] = {{profile.get(), RenderingIntent::RelativeColorimetric}};
    CmmTransformOptions options{.bits = CMM_OPTION_PRESERVE_BLACK};
    CmmTransformHandle transform;
    error = CmmCreateTransform(chain, CmmQuality::High, &options, &transform);
    if (error != CmmError::None) return error;

    // Locals are destroyed in reverse order, so the converter goes before the transform it was
    // made from, and that before the profile.
    CmmConverterHandle converter;
    error = CmmCreateConverter(transform.get(), &one_line, 0, &converter);
    if (error != CmmError::None) return error;
    return CmmConvert(converter.get(), 1, pixels.data(), results.data());
}

}  // namespace kova::cmm
