// The drops of the sample printer, and how many of each an ink level prints.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kova::samples {

inline constexpr int DOT_MODEL_LEVELS = 256;
inline constexpr int DOT_MODEL_FULL_COVERAGE = 4080;

struct DotSizeModel {
    int volume;                                      // picolitres
    std::array<uint16_t, DOT_MODEL_LEVELS> amounts;  // the share of the pixels that get this drop, by level
};

// The sizes of 1-bit dots (one) or 2-bit dots (three, smallest first). Level 0 is blank, level 255 is solid with the
// largest drop, and the volume rises in a straight line between them: the double-gamma pair is 100, 100.
std::vector<DotSizeModel> MakeDotModel(int bits);

}  // namespace kova::samples
