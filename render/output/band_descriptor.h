// What a halftone processor hands to a printer output: the finished lines of one band. The memory is the processor's
// and stays valid until its next band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kova::render {

inline constexpr int32_t MAX_LAYERS = 16;

// The inks that a page's out groups print. Every group has a plane for each of them, in this order.
struct InkOrder {
    std::vector<int32_t> codes;
    std::vector<uint8_t> engine_codes;  // the same inks as KOVA_HT and KOVA_MW name them
};

// The planes of one out group.
struct GroupPlanes {
    const uint8_t* data = nullptr;
    int32_t ink_count = 0;
    int32_t line_bytes = 0;  // of one ink; its lines lie back to back
    int32_t ink_offset = 0;  // bytes from one ink's plane to the next

    const uint8_t* Plane(int32_t ink) const { return data + static_cast<ptrdiff_t>(ink) * ink_offset; }
};

// One layer. The groups are in head order, which is the reverse of the page's out groups, and each group's first
// plane lies ink_offset bytes behind the last plane of the group before it.
struct BandDescriptor {
    std::vector<GroupPlanes> groups;
};

struct BandDescriptorList {
    int32_t first_line = 0;  // in printer lines
    int32_t line_count = 0;
    std::vector<BandDescriptor> layers;

    bool HasLines() const { return line_count > 0 && !layers.empty(); }
};

}  // namespace kova::render
