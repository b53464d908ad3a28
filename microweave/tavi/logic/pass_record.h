#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/logic/feed_sequence.h"

namespace kova::microweave {

// How a nozzle prints its raster in one pass.
enum class NozzleKind : uint8_t {
    Off,
    Whole,       // every dot of the plane
    Leading,     // the dots of its mask
    Trailing,    // the dots that the same mask leaves
    Pending,     // the fixed mask or its inverse, by the pass's labels
    FirstShare,  // like Leading and Trailing, for the transition's passes
    SecondShare,
};

struct PassNozzle {
    NozzleKind kind = NozzleKind::Off;
    int16_t head = 0;  // the parameter of the rule that set it
    int16_t map_value = NO_MAP_VALUE;
    int32_t raster_index = 0;  // its place among the nozzles that the rule covers

    bool operator==(const PassNozzle&) const = default;
};

// Nozzles that two heads both print, under a mask and its inverse.
struct SharedNozzles {
    NozzleRange nozzles;
    int16_t map_value = NO_MAP_VALUE;

    bool operator==(const SharedNozzles&) const = default;
};

struct PassHead {
    std::optional<PassLabels> labels;  // none: head 0's
    int32_t edge_width = 0;
    SharedNozzles shared;  // with the head before, counted through all heads

    bool operator==(const PassHead&) const = default;
};

// What every nozzle does in one pass.
struct PassRecord {
    static constexpr int64_t NO_PASS = -1;

    int64_t position = 0;
    int32_t shift = 0;  // PATTERN_FOLDED: the head's nozzle n + shift does the work of nozzles[n]
    NozzleRange scan;   // holds every nozzle that is not off
    bool even = false;
    // The passes by whose numbers the leading and the trailing masks are turned.
    int64_t leading_pass = NO_PASS;
    int64_t trailing_pass = NO_PASS;
    EngineVector<PassHead> heads;
    EngineVector<PassNozzle> nozzles;

    PassLabels Labels(size_t head) const { return heads[head].labels.value_or(heads[0].labels.value_or(PassLabels{})); }

    // Whether the two passes print the same dots with the same masks.
    bool PrintsLike(const PassRecord& other) const {
        if (position != other.position || shift != other.shift || scan != other.scan || heads != other.heads ||
            nozzles != other.nozzles)
            return false;
        const bool masked =
            std::ranges::any_of(nozzles, [](const PassNozzle& nozzle) { return nozzle.kind > NozzleKind::Whole; }) ||
            std::ranges::any_of(heads, [](const PassHead& head) { return !head.shared.nozzles.Empty(); });
        return !masked ||
               (even == other.even && leading_pass == other.leading_pass && trailing_pass == other.trailing_pass);
    }
};

}  // namespace kova::microweave
