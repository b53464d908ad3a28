#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "include/kova/kova.h"
#include "render/job/halftone/line_pair_buffer.h"
#include "render/output/band_descriptor.h"

namespace kova::render {

// The finished lines of a band, in the layout of BandDescriptorList. A group's plane is the union of the dots of the
// group's conversions, and blank for an ink that the group does not print. Every line that is published has been
// written whole, so nothing is cleared between bands.
class OutGroupPlanes {
public:
    void StartPage(std::span<const OUTGROUP> groups, std::span<const CONV_INFO> conversions,
                   std::span<const int32_t> output_inks, size_t layers, int32_t line_bytes);

    // Makes room for that many lines and publishes none. Throws std::bad_alloc.
    void StartBand(int32_t lines);

    // Writes `count` lines at `line` from one pass of every conversion. Threads may compose different lines at once.
    void Compose(std::span<const LinePairBuffer> conversions, int32_t line, int32_t count);

    void Publish(LineRun lines);
    const BandDescriptorList& Descriptor() const { return m_Descriptor; }

private:
    struct Source {
        size_t conversion;
        size_t ink;  // in the conversion's own list
    };

    std::vector<std::vector<Source>> m_PlaneSources;  // for each plane of a layer
    int32_t m_InkCount = 0;
    int32_t m_LineBytes = 0;
    size_t m_PlaneBytes = 0;
    std::vector<uint8_t> m_Bytes;  // only ever grows
    BandDescriptorList m_Descriptor;
};

}  // namespace kova::render
