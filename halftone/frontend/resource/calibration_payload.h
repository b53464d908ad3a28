#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kova::halftone {

// The ICC profile inside a calibration resource, perhaps still packed; it points into the resource. Empty for a
// resource of no known kind, which calibrates nothing, and none for a damaged one.
std::optional<std::span<const uint8_t>> GetPayload(std::span<const uint8_t> resource);

}  // namespace kova::halftone
