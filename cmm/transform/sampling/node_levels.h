// Chooses where on the axis from 0 to 255 the nodes of a grid go, from a chain's response along that axis.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kova::cmm {

inline constexpr int32_t RESPONSE_SAMPLES = 256;

using NodeLevels = std::vector<int32_t>;

// Each gives `count` rising levels, at least two. A response has RESPONSE_SAMPLES values on the 16-bit scale; when it
// leads to no usable levels, they are the uniform ones.
NodeLevels UniformLevels256(int32_t count);
// At even steps of a rising response.
NodeLevels PlaceNodesByCurve(int32_t count, std::span<const int32_t> response);
// About half of them where the response bends most, the others in the widest gaps.
NodeLevels PlaceNodesByCurvature(int32_t count, std::span<const int32_t> response);

}  // namespace kova::cmm
