/*
 * Translates pixel format codes into sample size, channel class and byte order, and answers
 * questions about them from one table. CLASSES is indexed by FormatClass, so its rows and the
 * enumerators must stay in step; decoding searches it by code, while the channel count and layout
 * look it up by class. BuildStagePixelRecord decodes both sides of a stage but does not check
 * strides or sample counts, which is left to HoldsPixels.
 */
#include "cmm/stages/pixel_format.h"

#include <algorithm>
#include <numeric>

#include "cmm/icc/cmm_error.h"

namespace kova::cmm {
namespace {

using enum PixelFormatCode;

struct ClassTraits {
    int32_t channels;
    PixelFormatCode bytes;
    std::optional<PixelFormatCode> big_endian;
    std::optional<PixelFormatCode> little_endian;
    // The sample that holds each channel, not the channel of each sample. For Argb, {1, 2, 3, 0}
    // puts red in sample 1 and alpha, channel 3, in sample 0.
    std::array<int32_t, 4> positions = {0, 1, 2, 3};
};

// In the order of FormatClass.
constexpr ClassTraits CLASSES[] = {
    {3, Rgb8, Rgb16Big, Rgb16Little},
    {3, Bgr8, Bgr16Big, Bgr16Little, {2, 1, 0, 3}},
    {4, Argb8, Argb16Big, Argb16Little, {1, 2, 3, 0}},
    {4, Abgr8, Abgr16Big, Abgr16Little, {3, 2, 1, 0}},
    {4, Rgba8, Rgba16Big, Rgba16Little},
    {4, Bgra8, Bgra16Big, Bgra16Little, {2, 1, 0, 3}},
    {3, Lab8, Lab16Big, Lab16Little},
    {4, Cmyk8, Cmyk16Big, Cmyk16Little},
    {3, Ycc8},
    {3, Xyz8, Xyz16Big, Xyz16Little},
    {1, Gray8, Gray16Big, Gray16Little},
    {4, FourColour8},
    {5, FiveColour8, FiveColour16Big, FiveColour16Little},
    {6, SixColour8, SixColour16Big, SixColour16Little},
    {7, SevenColour8, SevenColour16Big, SevenColour16Little},
    {8, EightColour8, EightColour16Big, EightColour16Little},
    {9, NineColour8, NineColour16Big, NineColour16Little},
};

// There is no bounds check. Classes from DecodePixelFormat are in range, and CheckStage tests the
// range before it calls HoldsPixels.
const ClassTraits& TraitsOf(FormatClass format_class) {
    return CLASSES[static_cast<size_t>(format_class)];
}

RowFormat DecodeRow(PixelFormatCode code, int32_t channels, int32_t stride) {
    const std::optional<SampleFormat> samples = DecodePixelFormat(code);
    Require(samples.has_value(), CmmError::FormatMismatch);
    return {*samples, channels, stride};
}

}  // namespace

std::optional<SampleFormat> DecodePixelFormat(PixelFormatCode code) {
    // Byte order means nothing to one-byte samples, so both variants are read as the plain code.
    if (code == FourColour8Big || code == FourColour8Little) code = FourColour8;
    for (const ClassTraits& traits : CLASSES) {
        // The row's distance from the start of the table is its class, which is why the loop must
        // go by reference. A class without 16-bit codes has empty optionals, and these never equal
        // a code.
        const auto format_class = static_cast<FormatClass>(&traits - CLASSES);
        if (code == traits.bytes) return SampleFormat{8, format_class, SampleOrder::Bytes};
        if (code == traits.big_endian) return SampleFormat{16, format_class, SampleOrder::BigEndian};
        if (code == traits.little_endian) return SampleFormat{16, format_class, SampleOrder::LittleEndian};
    }
    return std::nullopt;
}

bool CheckPixelFormatForSpace(PixelFormatCode code, SpaceId space) {
    const std::optional<SampleFormat> samples = DecodePixelFormat(code);
    // TwoColour must be refused here, because SpaceToFormatClass maps it to Rgb and it would then
    // pass. The upper bound depends on the order of the SpaceId enumerators.
    if (!samples || space == SpaceId::TwoColour || space > SpaceId::SixColour) return false;
    const FormatClass given = samples->format_class;
    const std::optional<FormatClass> wanted = SpaceToFormatClass(space);
    // An RGB space takes the first six classes, whatever their channel order or alpha. This relies
    // on Rgb to Bgra coming first in FormatClass.
    if (wanted == FormatClass::Rgb) return given <= FormatClass::Bgra;
    // An unmapped space leaves `wanted` empty, which equals no class. No space maps to Ycc, so
    // that format is refused for all of them. FourColour accepts Cmyk, but not the reverse.
    return given == wanted || (wanted == FormatClass::FourColour && given == FormatClass::Cmyk);
}

std::optional<FormatClass> SpaceToFormatClass(SpaceId space) {
    switch (space) {
        case SpaceId::Gray: return FormatClass::Gray;
        case SpaceId::Rgb:
        case SpaceId::TwoColour:
        case SpaceId::ThreeColour: return FormatClass::Rgb;
        case SpaceId::Lab: return FormatClass::Lab;
        case SpaceId::Xyz: return FormatClass::Xyz;
        case SpaceId::Cmyk: return FormatClass::Cmyk;
        case SpaceId::FourColour: return FormatClass::FourColour;
        case SpaceId::FiveColour: return FormatClass::FiveColour;
        case SpaceId::SixColour: return FormatClass::SixColour;
        case SpaceId::SevenColour: return FormatClass::SevenColour;
        case SpaceId::EightColour: return FormatClass::EightColour;
        case SpaceId::NineColour: return FormatClass::NineColour;
        default: return std::nullopt;
    }
}

int32_t FormatClassChannels(FormatClass format_class) {
    return TraitsOf(format_class).channels;
}

bool HasAlpha(FormatClass format_class) {
    // Relies on the four classes with alpha being neighbours in the enumeration.
    return format_class >= FormatClass::Argb && format_class <= FormatClass::Bgra;
}

ChannelLayout ChannelLayoutOfFormat(FormatClass format_class) {
    ChannelLayout layout;
    // Every channel starts at its own index; the table then replaces the first four, so channels
    // from the fifth on keep theirs.
    std::iota(layout.begin(), layout.end(), 0);
    std::ranges::copy(TraitsOf(format_class).positions, layout.begin());
    return layout;
}

bool RowFormat::NeedsByteSwap() const {
    const SampleOrder foreign =
        NATIVE_BYTE_ORDER == ByteOrder::Little ? SampleOrder::BigEndian : SampleOrder::LittleEndian;
    return samples.bits == 16 && samples.order == foreign;
}

StagePixelRecord BuildStagePixelRecord(const CmmPixelFormat& format) {
    return {format.pixels_per_line, format.line_count,
            DecodeRow(format.source_format, format.source_channels, format.source_stride),
            DecodeRow(format.destination_format, format.destination_channels, format.destination_stride)};
}

bool HoldsPixels(const RowFormat& row, int32_t pixels, int32_t channels) {
    // Spare samples are allowed: Rgb8 with four samples per pixel passes. The row size is computed
    // in 64 bits, so a large pixel count cannot wrap; 100 pixels of three 16-bit samples need 600
    // bytes.
    return row.samples_per_pixel >= std::max(channels, FormatClassChannels(row.samples.format_class)) &&
           row.samples_per_pixel <= MAX_CHANNELS && row.bytes_per_row >= pixels * row.BytesPerPixel();
}

}  // namespace kova::cmm
