#pragma once

#include <cstdint>
#include <vector>

namespace kova::render {

// Rows counted from the first one of a band's clip; `end` is exclusive.
struct RowRange {
    int32_t begin = 0;
    int32_t end = 0;

    int32_t Count() const { return end - begin; }
    bool operator==(const RowRange&) const = default;
};

// Cuts rows into one chunk for each worker, or fewer when they run out. The engines take `process_line` lines at a
// time, so every chunk but the last ends on such a group, the first together with the `held_lines` that its engine
// kept from the band before.
std::vector<RowRange> SplitBandLines(RowRange rows, int32_t workers, int32_t process_line, int32_t held_lines);

}  // namespace kova::render
