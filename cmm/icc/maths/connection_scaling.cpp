/*
 * Adjusts a triple of carried values in place: gray is spread to XYZ or Lab and brought back, and
 * XYZ is scaled for another white or black point. The Lab variants take the encoding, because it
 * determines which carried value stands for L* 100.
 */
#include "cmm/icc/maths/connection_scaling.h"

#include "base/util/arithmetic.h"

namespace kova::cmm {
namespace {

double LabScale(LabEncoding encoding) {
    return encoding == LabEncoding::Version2 ? ToVersion2Scale<double>(CARRY_ONE) : CARRY_ONE;
}

double Luminance(const BlackPointRecord& black) {
    return black.y / double{FIXED16_ONE - 1};
}

}  // namespace

void GrayToXyz(Triple values) {
    // Kept apart because the loop overwrites values[0].
    const int32_t gray = values[0];
    for (size_t i = 0; i < 3; ++i) values[i] = SaturatingCast(gray * D50[i]) >> 1;
}

void GrayToLab(Triple values, LabEncoding encoding) {
    values[1] = values[2] = SaturatingCast(LabScale(encoding) / 255 * 128 + 0.5);
}

void DoubleFirst(Triple values) {
    values[0] = ShiftLeftSaturated(values[1], CARRY_BITS - XYZ_CARRY_BITS);
}

void LabLToY(Triple values, LabEncoding encoding) {
    // L* 100 gives (100 + 16) / 116 = 1, the full luminance.
    values[0] = SaturatingCast(CARRY_ONE * LabFInverse((100 / LabScale(encoding) * values[0] + 16) / 116));
}

void ScaleByWhiteRatio(const WhiteScaling& scaling, Triple values) {
    for (size_t i = 0; i < 3; ++i) values[i] = SaturatingCast(scaling.ratios[i] / double{FIXED16_ONE} * values[i]);
}

void ScaleBlackPoint(const BlackPointScaling& scaling, SpaceId space, LabEncoding encoding, Triple values) {
    const double source_range = 1 - Luminance(scaling.source);
    // Only the luminances count. With blacks at 0.02 and 0.01 the gain is 0.99 / 0.98, which takes
    // 0.02 to 0.01 and keeps 1 at 1.
    const double gain = source_range == 0 ? 1 : (1 - Luminance(scaling.destination)) / source_range;
    const double scale = FullScale(space == SpaceId::Xyz ? XYZ_CARRY_BITS : CARRY_BITS);

    if (space == SpaceId::Lab) LabToXyzFixed(values, {}, encoding, true);
    for (size_t i = 0; i < 3; ++i)
        values[i] = std::max(SaturatingCast(scale * ((1 - gain) * D50[i] + gain * values[i] / scale) + 0.5), 0);
    if (space == SpaceId::Lab) XyzToLabFixed(values, {}, encoding);
}

}  // namespace kova::cmm
