// What the transform builder asks about a profile. Failures throw CmmException.
#pragma once

#include <array>
#include <optional>

#include "cmm/icc/cmm_error.h"
#include "cmm/icc/colour_space.h"
#include "cmm/icc/icc_profile.h"
#include "cmm/icc/maths/lab.h"
#include "cmm/icc/tags/tag_object.h"

namespace kova::cmm {

enum class ProfileClass { Input, Display, Output, DeviceLink, ColourSpace, Abstract, NamedColour };

// Input is from the device to the connection space.
enum class Direction { Input, Output };

enum class ColourModel { None, Lut, MatrixTrc, GrayTrc };

// X, Y and Z in 16.16.
using CmmWhite = std::array<int32_t, 3>;
inline constexpr CmmWhite D50_WHITE = {63190, 65536, 54061};

inline constexpr std::array<Signature, 3> COLORANT_TAGS = {"rXYZ", "gXYZ", "bXYZ"};
inline constexpr std::array<Signature, 3> TRC_TAGS = {"rTRC", "gTRC", "bTRC"};
inline constexpr Signature GRAY_TRC_TAG = "kTRC";

// BadProfile for an unknown class.
ProfileClass ProfileClassCode(const IccProfile& profile);
SpaceCode ProfileDataSpace(const IccProfile& profile);
SpaceCode ProfileConnectionSpace(const IccProfile& profile);
int32_t ProfileVersionMajor(const IccProfile& profile);
LabEncoding ProfileLabEncoding(const IccProfile& profile);

// UnsupportedProfile unless the module handles the profile's class, data space and connection space.
void CheckProfileSpaces(const IccProfile& profile);

bool HasTag(const IccProfile& profile, Signature signature);
bool HasAllTags(const IccProfile& profile, std::span<const Signature> signatures);

// Only the perceptual table decides whether the profile has the LUT model.
ColourModel ProfileModel(const IccProfile& profile, Direction direction);

// The absolute intent uses the relative intent's table.
Signature LutTagForIntent(RenderingIntent intent, Direction direction);

// None when the tag is absent, cut short or of no known type.
std::optional<IccTagObject> LoadTagBySignature(IccProfile& profile, Signature signature);

// None also when the tag is of another type.
template <typename Tag>
std::optional<Tag> LoadTagAs(IccProfile& profile, Signature signature) {
    std::optional<IccTagObject> object = LoadTagBySignature(profile, signature);
    Tag* tag = object ? std::get_if<Tag>(&object->data) : nullptr;
    return tag ? std::optional(std::move(*tag)) : std::nullopt;
}

// The first number of an "XYZ " tag, in 16.16.
std::optional<CmmWhite> LoadXyzNumber(IccProfile& profile, Signature signature);

// D50 when the profile has no usable "wtpt".
CmmWhite MediaWhitePoint(IccProfile& profile);
CmmWhite HeaderIlluminant(const IccRawHeader& header);

}  // namespace kova::cmm
