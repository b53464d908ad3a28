/*
 * Gives kernels random access to the pixels of two input lines, whatever the layout of the
 * samples. The constructor turns the geometry into byte steps and moves each channel pointer to
 * the byte that is read, so that a lookup is one multiplication per channel. It copies the
 * pointers only, so the lines must outlive the source.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "halftone/kernels/lanes.h"
#include "halftone/kernels/separation_kernel.h"
#include "halftone/pipeline/colour/ink_plane_buffer.h"

namespace kova::halftone {

struct Pixel {
    Lanes colour;  // one lane per channel
    uint8_t attribute;

    int Group() const { return PlaneGroupOfAttribute(attribute); }
};

// Reads the pixels of a line pair. Of a 16-bit sample it reads the high byte.
template <int CHANNELS>
class PixelSource {
public:
    explicit PixelSource(const LinePair& lines)
        : m_AttributeRows(lines.attribute_rows),
          m_PixelBytes(static_cast<size_t>(lines.geometry.pixel_step) * lines.geometry.sample_bytes),
          m_AttributeBytes(lines.geometry.attribute_step) {
        // Samples are little-endian: the high byte is at offset 1 of a 16-bit sample, and at 0 of
        // an 8-bit one.
        for (int i = 0; i < 2 * CHANNELS; ++i) m_Rows[i] = lines.rows[i] + (lines.geometry.sample_bytes - 1);
    }

    bool HasAttributes() const { return m_AttributeBytes != 0; }

    Lanes Colour(int line, size_t x) const {
        Lanes colour = 0;
        for (int channel = 0; channel < CHANNELS; ++channel) {
            // Widened before the shift, since channel 2 moves by 32 bits. Channels 1, 2, 3 become
            // 0x0003'0002'0001.
            colour |= Lanes{m_Rows[line * CHANNELS + channel][x * m_PixelBytes]} << LANE_BITS * channel;
        }
        return colour;
    }

    uint8_t Attribute(int line, size_t x) const {
        // Without attributes the rows are not touched, and the pixel's group is that of attribute
        // 0.
        return HasAttributes() ? m_AttributeRows[line][x * m_AttributeBytes] : 0;
    }

    Pixel At(int line, size_t x) const { return {Colour(line, x), Attribute(line, x)}; }

private:
    std::array<const uint8_t*, 2 * CHANNELS> m_Rows;
    std::array<const uint8_t*, 2> m_AttributeRows;
    size_t m_PixelBytes;
    size_t m_AttributeBytes;
};

}  // namespace kova::halftone
