// For each ink and dot size, a straight line from a measured density value to a weight. Points into the bytes it was
// parsed from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "halftone/common/engine_build.h"

namespace kova::halftone {

struct InkSegment {
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;

    bool operator==(const InkSegment&) const = default;
};

struct InkResource {
    std::span<const uint8_t> bytes;
    int32_t row_count = 0;
    int32_t column_count = 0;
    EngineBuild build = NQM_BUILD;

    // None when the resource has no such line; a dot size beyond its columns also records a code.
    std::optional<InkSegment> InkResourceSegment(int32_t ink_code, int32_t dot_size) const;

    // 256 times the line's value at `value` (0 to 255), plus 32768; -1 on failure.
    int32_t InkResourceInterpolate(int32_t ink_code, int32_t dot_size, int32_t value) const;
};

std::optional<InkResource> ParseInkResource(std::span<const uint8_t> bytes, EngineBuild build);

// NQM_CPR: the corrections that one entry of an ink selection list allows. Without a list, all of them.
struct InkSelectFlags {
    bool colour_adjustment = true;  // flag A
    bool calibration = true;        // flag B
    bool density = true;            // flag C
};

}  // namespace kova::halftone
