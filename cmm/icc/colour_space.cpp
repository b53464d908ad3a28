/*
 * Translates colour space signatures into SpaceCode, SpaceCode into SpaceId, and either numbering
 * into a channel count. Signatures are looked up among the named spaces first and then among the
 * multi-colour ones. The multi-colour conversions are plain arithmetic on enumeration values, so
 * they depend on both enumerations numbering those spaces alike and without gaps.
 */
#include "cmm/icc/colour_space.h"

#include <algorithm>
#include <utility>

namespace kova::cmm {
namespace {

constexpr std::pair<Signature, SpaceCode> NAMED_SPACES[] = {
    {"RGB ", SpaceCode::Rgb},         {"GRAY", SpaceCode::Gray},        {"Lab ", SpaceCode::Lab},
    {"CMYK", SpaceCode::Cmyk},        {"XYZ ", SpaceCode::Xyz},         {"Luv ", SpaceCode::ThreeColour},
    {"YCbr", SpaceCode::ThreeColour}, {"Yxy ", SpaceCode::ThreeColour}, {"HSV ", SpaceCode::ThreeColour},
    {"HLS ", SpaceCode::ThreeColour}, {"CMY ", SpaceCode::ThreeColour},
};

// The order matters, because ColourSpaceCode adds the index to TwoColour: "4CLR" at index 2
// becomes 6 + 2 = 8, FourColour.
constexpr Signature MULTI_COLOUR_SPACES[] = {"2CLR", "3CLR", "4CLR", "5CLR", "6CLR", "7CLR", "8CLR",
                                             "9CLR", "ACLR", "BCLR", "CCLR", "DCLR", "ECLR", "FCLR"};

}  // namespace

SpaceCode ColourSpaceCode(Signature signature) {
    for (const auto& [name, code] : NAMED_SPACES)
        if (name == signature) return code;
    const Signature* found = std::ranges::find(MULTI_COLOUR_SPACES, signature);
    if (found == std::end(MULTI_COLOUR_SPACES)) return SpaceCode::Unknown;
    return static_cast<SpaceCode>(static_cast<int32_t>(SpaceCode::TwoColour) + (found - MULTI_COLOUR_SPACES));
}

SpaceId SpaceCodeToSpaceId(SpaceCode code) {
    switch (code) {
        case SpaceCode::Gray: return SpaceId::Gray;
        case SpaceCode::Lab: return SpaceId::Lab;
        case SpaceCode::Cmyk: return SpaceId::Cmyk;
        case SpaceCode::Xyz: return SpaceId::Xyz;
        default: break;
    }
    const bool multi_colour = code >= SpaceCode::TwoColour && code <= SpaceCode::FifteenColour;
    // Whatever is left becomes Rgb, even Unknown, so a caller that must tell an unknown space
    // apart has to test the code first.
    return multi_colour ? static_cast<SpaceId>(code) : SpaceId::Rgb;
}

int32_t ChannelCountOfSpaceCode(SpaceCode code) {
    // Without this test an unknown code would pass as Rgb and count 3 channels.
    const bool known = code > SpaceCode::Unknown && code <= SpaceCode::FifteenColour;
    return known ? SpaceChannelCount(SpaceCodeToSpaceId(code)) : 0;
}

int32_t SpaceChannelCount(SpaceId space) {
    switch (space) {
        case SpaceId::Gray: return 1;
        case SpaceId::Rgb:
        case SpaceId::Lab:
        case SpaceId::Xyz:
        case SpaceId::LumaChroma: return 3;
        case SpaceId::Cmyk: return 4;
        default: break;
    }
    if (space < SpaceId::TwoColour || space > SpaceId::FifteenColour) return 0;
    // SixColour is 10, so this gives 2 + 10 - 6 = 6.
    return 2 + static_cast<int32_t>(space) - static_cast<int32_t>(SpaceId::TwoColour);
}

}  // namespace kova::cmm
