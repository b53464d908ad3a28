// The two numberings of colour spaces: profiles and their elements carry a SpaceCode; operations, grids and
// transforms carry a SpaceId. In both, the spaces of 2 to 15 colours are numbered 6 to 19.
#pragma once

#include <cstdint>

#include "cmm/icc/icc_numbers.h"

namespace kova::cmm {

inline constexpr int32_t MAX_CHANNELS = 16;

enum class SpaceCode : int32_t {
    Unknown = 0,
    Rgb = 1,
    Gray = 2,
    Lab = 3,
    Cmyk = 4,
    Xyz = 5,
    TwoColour = 6,
    ThreeColour = 7,  // also every three-channel space without a code of its own
    FourColour = 8,
    FifteenColour = 19,
};

enum class SpaceId : int32_t {
    Gray = 0,
    Rgb = 1,
    Lab = 2,
    Xyz = 3,
    Cmyk = 4,
    LumaChroma = 5,  // neutral along (t, 1/2, 1/2); no profile maps to it
    TwoColour = 6,
    ThreeColour = 7,
    FourColour = 8,
    FiveColour = 9,
    SixColour = 10,
    SevenColour = 11,
    EightColour = 12,
    NineColour = 13,
    FifteenColour = 19,
};

SpaceCode ColourSpaceCode(Signature signature);
SpaceId SpaceCodeToSpaceId(SpaceCode code);

// 0 for an unknown space.
int32_t ChannelCountOfSpaceCode(SpaceCode code);
int32_t SpaceChannelCount(SpaceId space);

constexpr bool IsConnectionSpace(SpaceCode code) {
    return code == SpaceCode::Xyz || code == SpaceCode::Lab;
}

}  // namespace kova::cmm
