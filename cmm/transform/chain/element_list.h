// The tags that one conversion step applies: one profile, in one direction, with one intent.
#pragma once

#include <array>
#include <optional>
#include <variant>
#include <vector>

#include "cmm/icc/maths/connection_scaling.h"
#include "cmm/icc/profile_inspection.h"

namespace kova::cmm {

struct ColorantElement {
    std::array<CmmWhite, 3> colorants;  // red, green, blue
};

struct TrcElement {
    std::vector<AnyCurveTag> curves;  // red, green, blue
};

struct GrayTrcElement {
    AnyCurveTag curve;
};

struct WhiteElement {
    CmmWhite media_white;
};

using ProfileElement = std::variant<ColorantElement, TrcElement, GrayTrcElement, LutTag, MultiLutTag, WhiteElement,
                                    BlackPointScaling, GrayTableTag>;

// Owns its tags and does not refer to the profile. Each tag's shape fits the step's spaces.
struct ElementList {
    Direction direction = Direction::Input;
    ColourModel model = ColourModel::None;
    SpaceCode input_space = SpaceCode::Unknown;
    SpaceCode output_space = SpaceCode::Unknown;
    LabEncoding lab_encoding = LabEncoding::Version4;
    CmmWhite illuminant = D50_WHITE;
    std::vector<ProfileElement> elements;  // in the order in which they apply
};

struct ConversionStep {
    CmmProfileEntry previous;  // the first step of a chain is its own predecessor
    CmmProfileEntry current;
    Direction direction = Direction::Input;
};

// `compensation` is for an output step. Throws BadProfile when the profile has no model for the direction or a tag of
// the model is malformed.
ElementList BuildElementList(const ConversionStep& step, const std::optional<BlackPointScaling>& compensation = {});

}  // namespace kova::cmm
