// Finds the darkest colour that a profile can take in or give out, for black point compensation.
#pragma once

#include <span>

#include "cmm/icc/cmm_types.h"
#include "cmm/icc/maths/connection_scaling.h"

namespace kova::cmm {

// Both take the private "ebbp" tag when the profile has one. Otherwise the result is never lighter than L* 50, and
// true black when the profile does not tell.
BlackPointRecord SourceBlackPoint(IccProfile& profile, RenderingIntent intent);
BlackPointRecord DestinationBlackPoint(IccProfile& profile, RenderingIntent intent);

struct RampPoint {
    double lightness;
    double response;
};

// Where the least-squares parabola through the points rises through zero, kept between 0 and 50. It is 0 when there
// are fewer than four points or no such place.
double FitQuadraticRoot(std::span<const RampPoint> points);

}  // namespace kova::cmm
