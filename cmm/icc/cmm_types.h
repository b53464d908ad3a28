// The records and constants that a caller hands to the colour management module.
#pragma once

#include <array>
#include <cstdint>

namespace kova::cmm {

class IccProfile;

struct CmmProfileLocation {
    enum class Kind : int32_t { Memory = 0, File = 1 };

    Kind kind = Kind::Memory;
    const void* address = nullptr;  // the profile's bytes, or its NUL-terminated path
    int32_t size = 0;               // bytes; Kind::Memory only
};

enum class RenderingIntent : int32_t {
    Perceptual = 0,
    RelativeColorimetric = 1,
    Saturation = 2,
    AbsoluteColorimetric = 3,
};

struct CmmProfileEntry {
    IccProfile* profile = nullptr;
    RenderingIntent intent = RenderingIntent::Perceptual;
};

enum class CmmQuality : int32_t {
    Draft = 0,      // the nearest node of a 33-point grid, dithered
    Normal = 1,     // a 17-point grid (CMYK: 9)
    High = 2,       // up to 33 points (CMYK: 17)
    Unsampled = 3,  // no grid: every pixel runs through the whole chain
    Finest = 4,     // as many points as the profiles have, up to 65
};

inline constexpr uint32_t CMM_OPTION_BLACK_POINT_COMPENSATION = 0x1;
// The next one and the three CMM_OPTION_PURE_ bits take effect in a chain of exactly two profiles, both CMYK.
inline constexpr uint32_t CMM_OPTION_PRESERVE_BLACK = 0x2;
inline constexpr uint32_t CMM_OPTION_INK_LIMIT = 0x4;
// At qualities High and Finest: tetrahedral interpolation of RGB, and the gray axis is left as sampled.
inline constexpr uint32_t CMM_OPTION_TETRAHEDRAL = 0x8;
inline constexpr uint32_t CMM_OPTION_PURE_CYAN = 0x10;
inline constexpr uint32_t CMM_OPTION_PURE_MAGENTA = 0x20;
inline constexpr uint32_t CMM_OPTION_PURE_YELLOW = 0x40;
// The output is one channel: the Lab distance from the last profile's gamut.
inline constexpr uint32_t CMM_OPTION_GAMUT_CHECK = 0x100;
// The chain's first or last curves stay outside the grid; the converter flag of the same name applies them.
inline constexpr uint32_t CMM_OPTION_INPUT_CURVES = 0x200;
inline constexpr uint32_t CMM_OPTION_OUTPUT_CURVES = 0x400;
// With one of the next two: the connection-space side is Lab, whatever the profile uses.
inline constexpr uint32_t CMM_OPTION_LAB_CONNECTION = 0x1000;
inline constexpr uint32_t CMM_OPTION_TO_CONNECTION_SPACE = 0x1000000;
inline constexpr uint32_t CMM_OPTION_FROM_CONNECTION_SPACE = 0x2000000;

// Percentages.
struct InkLimits {
    std::array<int32_t, 4> per_ink{};  // 0 to 100
    int32_t total = 0;                 // 0 to 400
};

enum class BlackPreservation : int32_t {
    Colorimetric = 0,     // keeps the black and searches for the C, M and Y that restore the colour
    InkExchange = 1,      // trades C, M and Y for black at the link's mean rates
    ColorimetricAlt = 2,  // the same as Colorimetric
};

struct CmmTransformOptions {
    uint32_t bits = 0;  // CMM_OPTION_ bits
    InkLimits ink_limits;
    BlackPreservation black_preservation = BlackPreservation::Colorimetric;
    int32_t gamut_check_value = 0;  // -1, or 0 to 255
    int32_t reserved = 0;

    constexpr bool HasAny(uint32_t mask) const { return (bits & mask) != 0; }
};

inline constexpr uint32_t CMM_CONVERT_DITHER = 0x1;    // 8-bit output
inline constexpr uint32_t CMM_CONVERT_RESERVED = 0x2;  // accepted, without effect
inline constexpr uint32_t CMM_CONVERT_INPUT_CURVES = 0x200;
inline constexpr uint32_t CMM_CONVERT_OUTPUT_CURVES = 0x400;
// A CMYK-to-Lab transform whose source carries a Lab format code and whose destination a CMYK one.
inline constexpr uint32_t CMM_CONVERT_FIXED_CMYK_TO_LAB = 0x1000;

// Samples in memory order, then the bits per sample and, for 16 bits, the byte order.
enum class PixelFormatCode : int32_t {
    // clang-format off
    Rgb8 = 0,          Rgb16Big = 3,          Rgb16Little = 4,
    Bgr8 = 1,          Bgr16Big = 5,          Bgr16Little = 6,
    Argb8 = 2,         Argb16Big = 7,         Argb16Little = 8,
    Cmyk8 = 9,         Cmyk16Big = 10,        Cmyk16Little = 11,
    Lab8 = 12,         Lab16Big = 13,         Lab16Little = 14,
    Gray8 = 15,        Gray16Big = 20,        Gray16Little = 21,
    Ycc8 = 16,
    Abgr8 = 17,        Abgr16Big = 22,        Abgr16Little = 23,
    Rgba8 = 18,        Rgba16Big = 24,        Rgba16Little = 25,
    Bgra8 = 19,        Bgra16Big = 26,        Bgra16Little = 27,
    Xyz8 = 28,         Xyz16Big = 29,         Xyz16Little = 30,
    FourColour8 = 31,  FourColour8Big = 32,   FourColour8Little = 33,
    FiveColour8 = 34,  FiveColour16Big = 35,  FiveColour16Little = 36,
    SixColour8 = 37,   SixColour16Big = 38,   SixColour16Little = 39,
    SevenColour8 = 40, SevenColour16Big = 41, SevenColour16Little = 42,
    EightColour8 = 43, EightColour16Big = 44, EightColour16Little = 45,
    NineColour8 = 46,  NineColour16Big = 47,  NineColour16Little = 48,
    // clang-format on
};

struct CmmPixelFormat {
    int32_t pixels_per_line = 0;
    int32_t line_count = 0;
    int32_t source_stride = 0;       // bytes from line to line
    int32_t destination_stride = 0;  // bytes from line to line
    PixelFormatCode source_format = PixelFormatCode::Rgb8;
    int32_t source_channels = 0;  // samples per pixel, spare ones included
    PixelFormatCode destination_format = PixelFormatCode::Rgb8;
    int32_t destination_channels = 0;
};

}  // namespace kova::cmm
