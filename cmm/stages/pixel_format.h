// What the caller's pixel format codes mean, and the form in which a stage holds them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "cmm/icc/cmm_types.h"
#include "cmm/icc/colour_space.h"

namespace kova::cmm {

enum class FormatClass : int32_t {
    Rgb,
    Bgr,
    Argb,
    Abgr,
    Rgba,
    Bgra,
    Lab,
    Cmyk,
    Ycc,
    Xyz,
    Gray,
    FourColour,
    FiveColour,
    SixColour,
    SevenColour,
    EightColour,
    NineColour,
};

enum class SampleOrder : int32_t { Bytes, BigEndian, LittleEndian };

struct SampleFormat {
    int32_t bits = 8;
    FormatClass format_class = FormatClass::Rgb;
    SampleOrder order = SampleOrder::Bytes;

    constexpr int32_t BytesPerSample() const { return (bits + 7) / 8; }
};

std::optional<SampleFormat> DecodePixelFormat(PixelFormatCode code);
bool CheckPixelFormatForSpace(PixelFormatCode code, SpaceId space);
std::optional<FormatClass> SpaceToFormatClass(SpaceId space);
int32_t FormatClassChannels(FormatClass format_class);
bool HasAlpha(FormatClass format_class);

// Which sample of a pixel holds each channel. Alpha counts as the fourth channel.
using ChannelLayout = std::array<int32_t, MAX_CHANNELS>;
inline constexpr size_t ALPHA_CHANNEL = 3;
ChannelLayout ChannelLayoutOfFormat(FormatClass format_class);

// One side of a stage.
struct RowFormat {
    SampleFormat samples;
    int32_t samples_per_pixel = 0;
    int32_t bytes_per_row = 0;

    constexpr int64_t BytesPerPixel() const { return int64_t{samples_per_pixel} * samples.BytesPerSample(); }
    bool NeedsByteSwap() const;
};

struct StagePixelRecord {
    int32_t pixels_per_row = 0;
    int32_t max_rows = 0;  // for one call
    RowFormat source;
    RowFormat destination;

    // Pixels and rows then run from the last to the first, so that a buffer can be converted in place.
    constexpr bool RunsBackwards() const { return source.samples_per_pixel < destination.samples_per_pixel; }
};

// Throws FormatMismatch for an unknown format code.
StagePixelRecord BuildStagePixelRecord(const CmmPixelFormat& format);

// Whether a pixel has room for its format and for that many channels, and a row for its pixels.
bool HoldsPixels(const RowFormat& row, int32_t pixels, int32_t channels);

}  // namespace kova::cmm
