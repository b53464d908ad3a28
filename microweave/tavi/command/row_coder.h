#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kova::microweave {

// Run-length coding of raster rows. A repeat packet is (1 - k) and the byte that stands k times, k up to 128; a literal
// packet is (k - 1) and k bytes, k up to 127.
//
// The size of the compression parameter is the shortest run that becomes a repeat. Its sign chooses the coder: a
// literal of coder A (positive) is never shorter than that threshold, even where it swallows the start of a run; one
// of coder B (negative) ends at the first run. A parameter of 0 means no coding, and only IsOn() may be called.
class RowCoder {
public:
    // Writing may touch this many bytes after the packets.
    static constexpr size_t SLACK = 16;
    // No row codes to more than this many times its size.
    static constexpr size_t WORST_GROWTH = 2;

    explicit RowCoder(int8_t compression);

    bool IsOn() const { return m_Threshold != 0; }

    // Each gives the size of the packets.
    size_t Code(std::span<const uint8_t> row, uint8_t* packets) const;
    size_t CodeZeros(size_t count, uint8_t* packets) const;
    size_t CodedSize(std::span<const uint8_t> row) const;

private:
    template <typename Sink>
    size_t Walk(std::span<const uint8_t> row, Sink sink) const;

    size_t m_Threshold;
    size_t m_ShortestLiteral;
};

}  // namespace kova::microweave
