#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/util/byte_order.h"
#include "halftone/kernels/lanes.h"
#include "halftone/pipeline/colour/ink_plane_buffer.h"

namespace kova::halftone {

// Writes a kernel's results, WIDTH (1 or 2) output pixels at a time. Its two rows may be the same memory.
template <int INKS, int WIDTH>
class PlaneWriter {
public:
    explicit PlaneWriter(const InkPlaneBuffer& buffer) {
        for (int row = 0; row < InkPlaneBuffer::ROWS; ++row) {
            for (int ink = 0; ink < INKS; ++ink) m_InkRows[row][ink] = buffer.GetInkPlane8(ink, row);
        }
    }

    // With a width of 1, `right` is dropped.
    void WriteInks(int row, size_t x, const InkLanes<INKS>& left, const InkLanes<INKS>& right) const {
        for (int ink = 0; ink < INKS; ++ink) {
            const int word = ink / LANES_PER_WORD;
            const Lanes pairs = left.words[word] | right.words[word] << 8;
            Write(m_InkRows[row][ink] + x, static_cast<uint16_t>(pairs >> LANE_BITS * (ink % LANES_PER_WORD)));
        }
    }

private:
    static void Write(uint8_t* destination, uint16_t pair) {
        if constexpr (WIDTH == 1) {
            *destination = static_cast<uint8_t>(pair);
        } else {
            StoreLittle(destination, pair);
        }
    }

    std::array<std::array<uint8_t*, INKS>, InkPlaneBuffer::ROWS> m_InkRows;
};

}  // namespace kova::halftone
