// What is done to carried values within the connection space: gray in and out, white and black point scaling. All of
// it works in place.
#pragma once

#include <array>
#include <cstdint>

#include "cmm/icc/maths/lab.h"

namespace kova::cmm {

// A gray value is the first of the three.
void GrayToXyz(Triple values);
void GrayToLab(Triple values, LabEncoding encoding);
// The two ways back; each gives the luminance as the gray value.
void DoubleFirst(Triple values);
void LabLToY(Triple values, LabEncoding encoding);

// Factors for X, Y and Z in 16.16.
struct WhiteScaling {
    std::array<int32_t, 3> ratios{};
};

void ScaleByWhiteRatio(const WhiteScaling& scaling, Triple values);

// All in 16.16.
struct BlackPointRecord {
    int32_t lightness = 0;  // L* / 100
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

struct BlackPointScaling {
    BlackPointRecord source;
    BlackPointRecord destination;
};

// Moves the source's black onto the destination's and leaves the white where it is.
void ScaleBlackPoint(const BlackPointScaling& scaling, SpaceId space, LabEncoding encoding, Triple values);

}  // namespace kova::cmm
