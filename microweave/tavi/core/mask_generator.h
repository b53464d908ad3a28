#pragma once

#include <cstdint>
#include <span>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/resource/mask_sources.h"

namespace kova::microweave {

// The masks made for one mode record: one or more sets of `period` masks, each of `length` bytes. A dot that a mask
// leaves is printed under the inverted mask of the same number.
struct GeneratedMasks {
    size_t length = 0;
    size_t period = 0;
    EngineVector<uint8_t> masks;
    EngineVector<uint8_t> inverted;
    std::span<const uint32_t> phases;  // of a table mask's plane record

    std::span<const uint8_t> Mask(size_t set, size_t index, bool inverse) const {
        return std::span(inverse ? inverted : masks).subspan((set * period + index % period) * length, length);
    }
};

// The resource's list, or the built-in one when that is empty.
std::span<const uint8_t> RotationList(const MaskSources& sources, int32_t bits_per_dot);
std::span<const uint8_t> PhaseList(const MaskSources& sources);

// `mode` has a MODE_GENERATED flag, and `count` is at least 1. The result borrows from `sources`.
GeneratedMasks GenerateMasks(const ModeRecord& mode, int32_t count, const MaskSources& sources, int32_t bits_per_dot);

}  // namespace kova::microweave
