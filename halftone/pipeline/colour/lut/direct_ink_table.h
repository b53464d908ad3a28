#pragma once

#include <cstdint>
#include <span>

#include "halftone/common/ink_set_list.h"

namespace kova::halftone {

class MemoryPool;

// The inks of the pixels that are marked ATTRIBUTE_DIRECT_INK: one node (node_format.h) for each value of their last
// channel. It lives in the engine's pool.
struct DirectInkTable {
    static constexpr int ENTRIES = 256;

    std::span<const uint32_t> nodes;
};

// From the host's `user_spec_color` block. Null, with a detail code, when that is damaged or made for other inks.
const DirectInkTable* BuildDirectInkTable(std::span<const uint8_t> record, int32_t clear_option,
                                          const InkSetList& ink_set, MemoryPool& pool);

}  // namespace kova::halftone
