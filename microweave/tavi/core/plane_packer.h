#pragma once

#include <cstdint>
#include <span>

#include "microweave/tavi/resource/microweave_resource.h"

namespace kova::microweave {

// How a raster's columns are dealt out. Plane p takes the columns p, p + planes, p + 2 x planes and so on. A pass can
// fire at every `phases`-th column, so that many source bytes make one byte of a plane; where there are more planes
// than phases, a plane's line has idle dots between its own.
struct PlaneLayout {
    static constexpr int32_t MAX_PLANES = 16;

    // Throws ERR_PLANE_LAYOUT for a pair of phases and planes that has no packer.
    explicit PlaneLayout(const BufferParams& params);

    // A pass starts at a multiple of this many source bytes.
    int32_t GroupBytes() const { return bits * bits * phases; }
    // By how many bits a plane's line moves when the raster moves right by `shift` dots, less than a byte.
    int32_t BitShift(int32_t plane, int32_t shift) const;

    int32_t phases;
    int32_t planes;
    int32_t bits;  // of a dot
};

// Splits rasters into their planes with one table look-up for each source byte and plane.
class PlanePacker {
public:
    PlanePacker(const TaviEnvironment& environment, const PlaneLayout& layout);

    // Builds the tables for rasters that are moved right by `shift` dots, less than a byte.
    void SetShift(int32_t shift);

    // The raster's first byte stands at `start_phase` within the bytes that make output[0]. Gives the end of the
    // output, which is one byte more than those groups.
    uint8_t* Pack(std::span<const uint8_t> raster, int32_t start_phase, int32_t plane, uint8_t* output) const {
        return m_Pack(raster, start_phase, &Table(plane, 0), output);
    }

    // For each source byte: its dots in the current output byte (high half) and in the next (low half).
    using ByteTable = uint16_t[256];

private:
    ByteTable& Table(int32_t plane, int32_t phase) const {
        return m_Tables[static_cast<size_t>(plane) * static_cast<size_t>(m_Layout.phases) + static_cast<size_t>(phase)];
    }

    PlaneLayout m_Layout;
    uint8_t* (*m_Pack)(std::span<const uint8_t>, int32_t, const ByteTable*, uint8_t*);
    EngineBuffer<ByteTable> m_Tables;
};

}  // namespace kova::microweave
