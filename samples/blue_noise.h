#pragma once

#include <cstdint>
#include <vector>

namespace kova::samples {

inline constexpr int BLUE_NOISE_SIZE = 128;

// A square threshold matrix, row by row, that tiles without seams and whose dots lie evenly but in no pattern at every
// level. The thresholds cover 0 to 4079 evenly. The same size gives the same matrix on every platform.
std::vector<uint16_t> MakeBlueNoise(int size = BLUE_NOISE_SIZE);

}  // namespace kova::samples
