/*
 * Answers questions about an opened profile from its header and its tags, and loads single tags on
 * request. The model and tag queries test only whether a tag is present, so a tag that was found
 * can still fail to load. Loading turns such a failure into an empty optional, and
 * MediaWhitePoint() falls back to D50 on it. Class and space checks throw instead.
 */
#include "cmm/icc/profile_inspection.h"

#include <algorithm>

namespace kova::cmm {
namespace {

// In the order of ProfileClass.
constexpr Signature CLASS_NAMES[] = {"scnr", "mntr", "prtr", "link", "spac", "abst", "nmcl"};

// Named-colour profiles are left out: ProfileClassCode() knows them, but CheckProfileSpaces()
// refuses them.
constexpr Signature SUPPORTED_CLASSES[] = {"scnr", "mntr", "prtr", "link", "spac", "abst"};
constexpr Signature SUPPORTED_DATA_SPACES[] = {"Lab ", "RGB ", "CMYK", "3CLR", "4CLR", "GRAY"};
// Device spaces appear here because a device link names its output space in the connection-space
// field.
constexpr Signature SUPPORTED_CONNECTION_SPACES[] = {"XYZ ", "Lab ", "RGB ", "CMYK", "GRAY", "3CLR",
                                                     "4CLR", "5CLR", "6CLR", "7CLR", "8CLR", "9CLR"};

void RequireOneOf(std::span<const Signature> supported, Signature signature) {
    Require(std::ranges::find(supported, signature) != supported.end(), CmmError::UnsupportedProfile);
}

CmmWhite ToWhite(const XyzNumber& number) {
    return {number[0].Fixed16(), number[1].Fixed16(), number[2].Fixed16()};
}

}  // namespace

ProfileClass ProfileClassCode(const IccProfile& profile) {
    const Signature* found = std::ranges::find(CLASS_NAMES, profile.Header().profile_class);
    Require(found != std::end(CLASS_NAMES), CmmError::BadProfile);
    // The position in CLASS_NAMES is the enum value, so the table and ProfileClass must keep the
    // same order.
    return static_cast<ProfileClass>(found - CLASS_NAMES);
}

SpaceCode ProfileDataSpace(const IccProfile& profile) {
    return ColourSpaceCode(profile.Header().data_space);
}

SpaceCode ProfileConnectionSpace(const IccProfile& profile) {
    return ColourSpaceCode(profile.Header().connection_space);
}

// The shift drops the high nibble and the signed shift back extends the low one: 0x04 gives 4,
// 0x12 gives 2 and 0x0F gives -1.
int32_t ProfileVersionMajor(const IccProfile& profile) {
    // The low nibble, signed.
    return static_cast<int8_t>(profile.Header().version[0] << 4) >> 4;
}

LabEncoding ProfileLabEncoding(const IccProfile& profile) {
    // Any major version other than 2 counts as Version4, also those below it.
    return ProfileVersionMajor(profile) == 2 ? LabEncoding::Version2 : LabEncoding::Version4;
}

void CheckProfileSpaces(const IccProfile& profile) {
    RequireOneOf(SUPPORTED_CLASSES, profile.Header().profile_class);
    RequireOneOf(SUPPORTED_DATA_SPACES, profile.Header().data_space);
    RequireOneOf(SUPPORTED_CONNECTION_SPACES, profile.Header().connection_space);
}

bool HasTag(const IccProfile& profile, Signature signature) {
    return profile.FindTag(signature) != nullptr;
}

bool HasAllTags(const IccProfile& profile, std::span<const Signature> signatures) {
    return std::ranges::all_of(signatures, [&](Signature signature) { return HasTag(profile, signature); });
}

// The order decides for profiles that carry several models: a table wins over colorants, and
// colorants over a gray curve. The tone curves of a matrix profile are not looked at here.
ColourModel ProfileModel(const IccProfile& profile, Direction direction) {
    if (HasTag(profile, LutTagForIntent(RenderingIntent::Perceptual, direction))) return ColourModel::Lut;
    if (HasAllTags(profile, COLORANT_TAGS)) return ColourModel::MatrixTrc;
    return HasTag(profile, GRAY_TRC_TAG) ? ColourModel::GrayTrc : ColourModel::None;
}

Signature LutTagForIntent(RenderingIntent intent, Direction direction) {
    const bool input = direction == Direction::Input;
    switch (intent) {
        case RenderingIntent::Perceptual: return input ? "A2B0" : "B2A0";
        case RenderingIntent::Saturation: return input ? "A2B2" : "B2A2";
        // Both colorimetric intents end up here.
        default: return input ? "A2B1" : "B2A1";
    }
}

std::optional<IccTagObject> LoadTagBySignature(IccProfile& profile, Signature signature) {
    const IccTagInfo* info = profile.FindTag(signature);
    if (!info) return std::nullopt;
    try {
        return ParseTagObject(profile.Header(), profile.ReadTagBytes(*info));
    } catch (const CmmException&) {
        return std::nullopt;
    }
}

std::optional<CmmWhite> LoadXyzNumber(IccProfile& profile, Signature signature) {
    const auto tag = LoadTagAs<XyzArrayTag>(profile, signature);
    // A tag can parse well and hold no numbers, so this check has to come before front().
    if (!tag || tag->values.empty()) return std::nullopt;
    return ToWhite(tag->values.front());
}

CmmWhite MediaWhitePoint(IccProfile& profile) {
    return LoadXyzNumber(profile, "wtpt").value_or(D50_WHITE);
}

CmmWhite HeaderIlluminant(const IccRawHeader& header) {
    return ToWhite(header.illuminant);
}

}  // namespace kova::cmm
