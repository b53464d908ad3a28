#pragma once

#include <cstddef>
#include <cstdint>

namespace kova::render {

// The layout of a pixel. Only the first three and four-ink pixels can be compressed.
enum class PixelType : int32_t { Cmyk = 0, Rgbx = 1, Gray = 2, Cmyk16 = 3, Rgbx16 = 4, Gray16 = 5 };

inline constexpr int32_t INK_PIXEL_TYPE_BASE = 100;

constexpr PixelType InkPixelType(int32_t channels) {
    return static_cast<PixelType>(INK_PIXEL_TYPE_BASE + channels);
}

// 0 for a type that has no size.
constexpr int32_t BytesPerPixel(PixelType type) {
    switch (type) {
        case PixelType::Gray: return 1;
        case PixelType::Gray16: return 2;
        case PixelType::Cmyk:
        case PixelType::Rgbx: return 4;
        case PixelType::Cmyk16:
        case PixelType::Rgbx16: return 8;
    }
    const auto number = static_cast<int32_t>(type);
    if (number > 2 * INK_PIXEL_TYPE_BASE) return number - 2 * INK_PIXEL_TYPE_BASE;
    return number > INK_PIXEL_TYPE_BASE ? number - INK_PIXEL_TYPE_BASE : 0;
}

// Borrowed lines of whole pixels, and their place on the page.
struct ImageView {
    const uint8_t* data = nullptr;
    size_t stride = 0;  // bytes from one line to the next
    PixelType type = PixelType::Rgbx;
    int32_t width = 0;
    int32_t lines = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t resolution = 0;

    size_t LineBytes() const { return static_cast<size_t>(width) * BytesPerPixel(type); }
    const uint8_t* Line(int32_t line) const { return data + line * stride; }

    // Removes up to `count` lines from the top and returns them.
    ImageView TakeLines(int32_t count) {
        ImageView taken = *this;
        if (count < lines) {
            taken.lines = count;
            data = Line(count);
        }
        lines -= taken.lines;
        top += taken.lines;
        return taken;
    }
};

}  // namespace kova::render
