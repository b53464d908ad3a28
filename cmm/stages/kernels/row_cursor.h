// What every pixel kernel is made of. These objects copy what they need out of the stage, so that the compiler can
// keep it in registers although a store to the row might alias anything.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "cmm/stages/cmm_stage.h"
#include "cmm/stages/row_steps.h"

namespace kova::cmm {

template <int Bits>
using SampleOfBits = std::conditional_t<Bits == 8, uint8_t, uint16_t>;

template <size_t Channels>
using Pixel = std::array<int32_t, Channels>;

// Walks over the pixels of a row. `Byte` is const for a source.
template <typename Sample, size_t Channels, typename Byte>
class RowCursor {
public:
    RowCursor(Byte* row, const RowFormat& format, int32_t pixels, bool backwards)
        : m_Step(format.samples_per_pixel * static_cast<ptrdiff_t>(sizeof(Sample))) {
        const ChannelLayout layout = ChannelLayoutOfFormat(format.samples.format_class);
        for (size_t channel = 0; channel < Channels; ++channel)
            m_Channels[channel] = row + layout[channel] * sizeof(Sample);
        if (!backwards) return;
        m_Offset = (pixels - 1) * m_Step;
        m_Step = -m_Step;
    }

    Pixel<Channels> Read() {
        Pixel<Channels> pixel;
        for (size_t channel = 0; channel < Channels; ++channel)
            pixel[channel] = LoadSample<Sample>(m_Channels[channel] + m_Offset);
        m_Offset += m_Step;
        return pixel;
    }

    void Write(const Pixel<Channels>& pixel) {
        for (size_t channel = 0; channel < Channels; ++channel)
            StoreSample<Sample>(m_Channels[channel] + m_Offset, pixel[channel]);
        m_Offset += m_Step;
    }

    // Four 8-bit channels that follow each other in the pixel, the first in the low byte.
    void WritePacked(int32_t channels) {
        StoreLittle(m_Channels[0] + m_Offset, channels);
        m_Offset += m_Step;
    }

private:
    std::array<Byte*, Channels> m_Channels;
    ptrdiff_t m_Step;
    ptrdiff_t m_Offset = 0;
};

template <typename Sample, size_t Channels>
auto SourceCursor(const StagePixelRecord& pixels, const uint8_t* row) {
    return RowCursor<Sample, Channels, const uint8_t>(row, pixels.source, pixels.pixels_per_row,
                                                      pixels.RunsBackwards());
}

template <typename Sample, size_t Channels>
auto DestinationCursor(const StagePixelRecord& pixels, uint8_t* row) {
    return RowCursor<Sample, Channels, uint8_t>(row, pixels.destination, pixels.pixels_per_row, pixels.RunsBackwards());
}

// Pages are full of runs of one colour, which need to be interpolated only once.
template <size_t Channels>
class PixelRun {
public:
    // Whether the pixel equals the one that was asked about before.
    bool Continues(const Pixel<Channels>& pixel) {
        int32_t difference = 0;
        for (size_t channel = 0; channel < Channels; ++channel) difference |= pixel[channel] ^ m_Last[channel];
        m_Last = pixel;
        return difference == 0;
    }

private:
    Pixel<Channels> m_Last = {-1};
};

// The noise of one row. Its top bit forms a checkerboard; the others come from the stage's generator.
class RowDither {
public:
    explicit RowDither(const CmmStage& stage) : m_State(stage.dither_state), m_Parity(stage.row_counter) {}

    int32_t Next(int32_t bits = 8) {
        m_State = m_State * MULTIPLIER + 1;
        const uint32_t noise = (m_Parity++ << 31) + (m_State >> 1);
        return static_cast<int32_t>(uint64_t{noise} >> (32 - bits));
    }

    void SaveTo(CmmStage& stage) const { stage.dither_state = m_State; }

private:
    static constexpr uint32_t MULTIPLIER = 13;

    uint32_t m_State;
    uint32_t m_Parity;
};

inline constexpr int32_t BYTE_ROUNDING = 128;

// A 16-bit value with `bias` added, as a byte.
constexpr int32_t ToByte(int32_t value, int32_t bias) {
    return std::clamp((value + bias) >> 8, 0, UINT8_MAX);
}

// The addresses of a set's first tables; null for an empty set.
template <size_t Channels, typename Entry>
std::array<const Entry*, Channels> TableAddresses(const std::vector<std::vector<Entry>>& tables) {
    std::array<const Entry*, Channels> addresses{};
    for (size_t channel = 0; channel < Channels && !tables.empty(); ++channel)
        addresses[channel] = tables[channel].data();
    return addresses;
}

}  // namespace kova::cmm
