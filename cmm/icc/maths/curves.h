// Parametric curves, and the inverses of sampled ones.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cmm/icc/maths/fixed_point.h"

namespace kova::cmm {

// The first five are the ICC function types.
enum class FunctionType : int32_t {
    Gamma = 0,            // x^g
    ShiftedGamma = 1,     // (a x + b)^g
    OffsetGamma = 2,      // (a x + b)^g + c
    LinearToe = 3,        // (a x + b)^g from d on, below it c x
    OffsetLinearToe = 4,  // (a x + b)^g + e from d on, below it c x + f
    TwoSidedGamma = 5,    // x^g, but x^h for the magnitude of a negative value
};

// The identity unless told otherwise.
struct ParametricCurve {
    FunctionType function = FunctionType::Gamma;
    double g = 1, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    double h = 1;
    bool inverse = false;
};

// Both sides run from 0 to 2^bits - 1. `mirrored` says that the value is the magnitude of a negative one.
int32_t EvaluateParametricCurve(const ParametricCurve& curve, int32_t value, BitDepths bits, bool mirrored = false);

// Where a rising table first reaches `level`, with 65536 for its last entry; 0 for a level outside the table.
int32_t InverseLookupLevel(std::span<const int32_t> table, int32_t level);

// The inverse of a rising table of at least two 16-bit values, with a fifth more entries.
std::vector<int32_t> InvertSampledCurve(std::span<const int32_t> table);

// Entry `index` of the table resampled to `count` entries. `stretch` reads one step further at the end, which turns
// the L* scale of version 2 into that of the table.
uint16_t ResampleCurveAt(std::span<const int32_t> table, int32_t count, int32_t index, bool stretch);

}  // namespace kova::cmm
