// The adaptive run and difference code of one plane row; docs/formats/page_image.md describes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kova::render {

// Codes rows of one width, each on its own.
class PlaneRowCoder {
public:
    PlaneRowCoder() = default;
    explicit PlaneRowCoder(size_t width) { SetWidth(width); }

    // Codes rows of this width from now on; only rows wider than any before ask for memory.
    void SetWidth(size_t width);

    // Takes every fourth byte from `pixels` on. The result, which lasts until the next call, is the coded row or, where
    // that would be longer than the row, a marker byte and the row itself.
    std::span<const uint8_t> Encode(const uint8_t* pixels);

    static constexpr size_t PIXEL_BYTES = 4;

private:
    size_t m_Width = 0;
    std::vector<uint8_t> m_Row;  // with one byte before it and two behind, which spare the coder its bounds checks
    std::vector<uint8_t> m_Coded;
};

}  // namespace kova::render
