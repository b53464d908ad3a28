/*
 * Computes the curve from ink value to amount and inverts it by search. The forward table samples
 * DoubleGamma at each whole value; the inverse walks the same function upwards, so both share its
 * roundings.
 */
#include "halftone/pipeline/colour/tone/double_gamma.h"

namespace kova::halftone {
namespace {

constexpr uint32_t POSITIONS_PER_VALUE = 32;
constexpr uint32_t LAST_POSITION = 255 * POSITIONS_PER_VALUE;

}  // namespace

uint32_t DoubleGamma(DoubleGammaPair pair, uint32_t position) {
    // Each division truncates where it stands; stored tables were made to these roundings.
    const uint32_t rest = LAST_POSITION - position;
    // The divisor slides from at_0 to at_255 percent. For 200 and 100 the middle position 4080
    // gives 2040 + 8160 = 10200, hence amount 26112 rather than 32640. The unsigned cast needs
    // at_0 not below at_255.
    const uint32_t bend = static_cast<uint32_t>(pair.at_0 - pair.at_255) * rest / 100 * rest / LAST_POSITION;
    return position * FULL_INK_AMOUNT / (bend + static_cast<uint32_t>(pair.at_255) * LAST_POSITION / 100);
}

ForwardGammaTable BuildForwardGamma(DoubleGammaPair pair) {
    ForwardGammaTable table;
    for (uint32_t value = 0; value < table.size(); ++value)
        table[value] = DoubleGamma(pair, value * POSITIONS_PER_VALUE);
    return table;
}

InverseGammaTable BuildInverseGamma(DoubleGammaPair pair) {
    const uint32_t top = DoubleGamma(pair, LAST_POSITION);
    InverseGammaTable table;
    uint32_t position = 0;
    for (uint32_t level = 0; level < table.size(); ++level) {
        // Capping at the curve's own top ends the search by LAST_POSITION. Targets never fall, so
        // position carries over between levels.
        const uint32_t target = std::min({top, level << 8, FULL_INK_AMOUNT});
        while (DoubleGamma(pair, position) < target) ++position;
        table[level] = position;
    }
    return table;
}

}  // namespace kova::halftone
