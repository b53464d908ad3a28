#include "cmm/transform/chain/element_list.h"

#include <algorithm>

namespace kova::cmm {
namespace {

constexpr Signature GRAY_TABLE_TAG = "grdi";
constexpr int MIN_POINTS = 2;

template <typename T>
T Needed(std::optional<T> loaded) {
    Require(loaded.has_value(), CmmError::BadProfile);
    return std::move(*loaded);
}

void CheckUsable(const IccProfile& profile, Direction direction) {
    Require(ProfileModel(profile, direction) != ColourModel::None && ProfileDataSpace(profile) != SpaceCode::Unknown &&
                ProfileConnectionSpace(profile) != SpaceCode::Unknown,
            CmmError::BadProfile);
}

void CheckChannels(const ElementList& list, int32_t inputs, int32_t outputs) {
    Require(
        inputs == ChannelCountOfSpaceCode(list.input_space) && outputs == ChannelCountOfSpaceCode(list.output_space),
        CmmError::BadProfile);
}

AnyCurveTag LoadCurve(IccProfile& profile, Signature signature) {
    TagData data = Needed(LoadTagBySignature(profile, signature)).data;
    if (auto* curve = std::get_if<CurveTag>(&data)) return std::move(*curve);
    Require(std::holds_alternative<ParametricCurveTag>(data), CmmError::BadProfile);
    return std::get<ParametricCurveTag>(std::move(data));
}

bool HasEnoughPoints(const LutTag& lut) {
    return lut.grid_points >= MIN_POINTS && lut.input_entries >= MIN_POINTS && lut.output_entries >= MIN_POINTS;
}

bool HasEnoughPoints(const MultiLutTag& lut) {
    if (!lut.clut) return lut.inputs == lut.outputs;
    return std::ranges::min(std::span(lut.clut->grid_points).first(lut.inputs)) >= MIN_POINTS;
}

template <typename Lut>
bool AddLutOfType(ElementList& list, TagData& data) {
    Lut* lut = std::get_if<Lut>(&data);
    if (!lut) return false;
    CheckChannels(list, lut->inputs, lut->outputs);
    Require(HasEnoughPoints(*lut), CmmError::BadProfile);
    list.elements.emplace_back(std::move(*lut));
    return true;
}

void AddLutModel(ElementList& list, IccProfile& profile, RenderingIntent intent) {
    if (list.direction == Direction::Input && HasTag(profile, GRAY_TABLE_TAG)) {
        GrayTableTag table = Needed(LoadTagAs<GrayTableTag>(profile, GRAY_TABLE_TAG));
        Require(table.levels.empty() || table.levels.size() >= MIN_POINTS, CmmError::BadProfile);
        list.elements.emplace_back(std::move(table));
    }
    if (!HasTag(profile, LutTagForIntent(intent, list.direction))) intent = RenderingIntent::Perceptual;
    TagData data = Needed(LoadTagBySignature(profile, LutTagForIntent(intent, list.direction))).data;
    Require(AddLutOfType<LutTag>(list, data) || AddLutOfType<MultiLutTag>(list, data), CmmError::BadProfile);
}

void AddTrcElement(ElementList& list, IccProfile& profile) {
    if (!HasAllTags(profile, TRC_TAGS)) return;
    TrcElement element;
    for (const Signature signature : TRC_TAGS) element.curves.push_back(LoadCurve(profile, signature));
    list.elements.emplace_back(std::move(element));
}

void AddMatrixModel(ElementList& list, IccProfile& profile) {
    CheckChannels(list, COLORANT_TAGS.size(), COLORANT_TAGS.size());
    ColorantElement matrix;
    for (size_t i = 0; i < COLORANT_TAGS.size(); ++i)
        matrix.colorants[i] = Needed(LoadXyzNumber(profile, COLORANT_TAGS[i]));

    if (list.direction == Direction::Input) AddTrcElement(list, profile);
    list.elements.emplace_back(matrix);
    if (list.direction == Direction::Output) AddTrcElement(list, profile);
}

void AddGrayModel(ElementList& list, IccProfile& profile) {
    const SpaceCode connection = ProfileConnectionSpace(profile);
    Require(ProfileDataSpace(profile) == SpaceCode::Gray &&
                (IsConnectionSpace(connection) || connection == SpaceCode::Gray),
            CmmError::BadProfile);
    list.elements.emplace_back(GrayTrcElement{LoadCurve(profile, GRAY_TRC_TAG)});
}

void AddModel(ElementList& list, const CmmProfileEntry& entry) {
    switch (list.model) {
        case ColourModel::Lut: return AddLutModel(list, *entry.profile, entry.intent);
        case ColourModel::MatrixTrc: return AddMatrixModel(list, *entry.profile);
        default: return AddGrayModel(list, *entry.profile);
    }
}

void AddWhite(ElementList& list, const CmmProfileEntry& entry) {
    if (entry.intent == RenderingIntent::AbsoluteColorimetric)
        list.elements.emplace_back(WhiteElement{MediaWhitePoint(*entry.profile)});
}

bool IsAboveZero(const BlackPointRecord& black) {
    return black.lightness > 0 || black.y > 0;
}

}  // namespace

ElementList BuildElementList(const ConversionStep& step, const std::optional<BlackPointScaling>& compensation) {
    const IccProfile& profile = *step.current.profile;
    CheckUsable(profile, step.direction);
    ElementList list = {.direction = step.direction,
                        .model = ProfileModel(profile, step.direction),
                        .input_space = ProfileDataSpace(profile),
                        .output_space = ProfileConnectionSpace(profile),
                        .lab_encoding = ProfileLabEncoding(profile),
                        .illuminant = HeaderIlluminant(profile.Header())};
    if (step.direction == Direction::Input) {
        AddModel(list, step.current);
        AddWhite(list, step.current);
        return list;
    }

    CheckUsable(*step.previous.profile, Direction::Input);
    std::swap(list.input_space, list.output_space);
    AddWhite(list, step.current);
    // Gray output goes without compensation.
    if (compensation && list.model != ColourModel::GrayTrc &&
        (IsAboveZero(compensation->source) || IsAboveZero(compensation->destination)))
        list.elements.emplace_back(*compensation);
    AddModel(list, step.current);
    return list;
}

}  // namespace kova::cmm
