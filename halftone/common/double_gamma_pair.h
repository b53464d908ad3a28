#pragma once

#include <cstdint>

namespace kova::halftone {

// The reciprocal of the curve's slope at its two ends, in percent: {100, 100} is a straight line.
struct DoubleGammaPair {
    int32_t at_0 = 100;
    int32_t at_255 = 100;

    // Other pairs divide by zero or give no rising curve.
    constexpr bool IsValid() const { return at_255 > 0 && at_255 <= at_0; }
    bool operator==(const DoubleGammaPair&) const = default;
};

}  // namespace kova::halftone
