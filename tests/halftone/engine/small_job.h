// Jobs of both builds on the small resources.
#pragma once

#include <cstring>

#include "tests/support/cpr_rig.h"
#include "tests/support/small_halftone_resources.h"

namespace kova::test {

inline constexpr halftone::NqmImage SMALL_IMAGE{halftone::INPUT_TYPE_RGB, 1, 3, 0, 16};

// Everything is fixed by the constructor, so a test can use the job as a base or a local without
// setup.
struct SmallJob : NqmRig {
    SmallJob() : NqmRig(SmallHalftoneResources(), SMALL_IMAGE, HalftoneOf(SMALL_MODE)) {}
};

struct SmallCprJob : CprRig {
    explicit SmallCprJob(const samples::HalftoneMode& mode = SMALL_MODE)
        : CprRig(SmallHalftoneResources(), HalftoneOf(mode)) {}
};

// The 16 characters go in without a terminator and fill elements 0 to 3 of a block of 4-byte
// integers, so the factor follows in element 4. Elements after it stay -1.
template <typename Block>
Block DutyFactor(int32_t factor) {
    Block block;
    block.fill(-1);
    std::memcpy(block.data(), "DUTY_FACTOR_MODE", 16);
    block[4] = factor;
    return block;
}

}  // namespace kova::test
