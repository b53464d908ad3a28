// A colour set packs better when its LUT is stored channel by channel (planar) than node by node (interleaved).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kova::codec {

// The values of a colour set's LUT, one byte each. They stay inside the colour set.
struct LutValues {
    std::span<uint8_t> bytes;
    size_t channels;  // at least 1
};

// Whether the data begins like a colour set.
bool HasColourSetMark(std::span<const uint8_t> data);

// None when the data is no colour set of a known layout or its LUT does not lie wholly inside it.
std::optional<LutValues> FindLutValues(std::span<uint8_t> colour_set);

// Both rewrite the LUT in place. `scratch` holds at least as many bytes as the LUT.
void MakeLutPlanar(LutValues lut, std::span<uint8_t> scratch);
void MakeLutInterleaved(LutValues lut, std::span<uint8_t> scratch);

}  // namespace kova::codec
