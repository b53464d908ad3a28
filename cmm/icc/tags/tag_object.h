#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "cmm/icc/icc_header.h"
#include "cmm/icc/tags/colour_tags.h"
#include "cmm/icc/tags/descriptive_tags.h"

namespace kova::cmm {

enum class TagKind {
    Chromaticity,
    ColorantOrder,
    ColorantTable,
    CrdInfo,
    Curve,
    Data,
    DateTime,
    DeviceSettings,
    Lut16,
    Lut8,
    LutAToB,
    LutBToA,
    Measurement,
    LocalisedText,
    NamedColour,
    NamedColour2,
    ParametricCurve,
    ProfileSequence,
    ResponseCurves,
    S15Fixed16Array,
    Screening,
    Signature,
    Text,
    U16Fixed16Array,
    UnderColourRemoval,
    UInt8Array,
    UInt16Array,
    UInt32Array,
    UInt64Array,
    ViewingConditions,
    Xyz,
    Description,
    GrayTable,
    BlackPoints,
};

enum class TagWarning {
    UnterminatedText = 2,
    BadLanguageCode = 3,
    LargeExponent = 4,
};

inline constexpr size_t MAX_TAG_WARNINGS = 7;

using TagData =
    std::variant<ArrayTag<char>, ArrayTag<uint8_t>, ArrayTag<uint16_t>, ArrayTag<uint32_t>, ArrayTag<uint64_t>,
                 ArrayTag<Fixed16Pair>, XyzArrayTag, CurveTag, ParametricCurveTag, LutTag, MultiLutTag, GrayTableTag,
                 BlackPointsTag, ChromaticityTag, ColorantOrderTag, ColorantTableTag, CrdInfoTag, DataTag, DateTimeTag,
                 DeviceSettingsTag, MeasurementTag, LocalisedTextTag, NamedColourTag, NamedColour2Tag, DescriptionTag,
                 ProfileSequenceTag, ResponseCurvesTag, ScreeningTag, SignatureTag, UnderColourRemovalTag,
                 ViewingConditionsTag>;

// A parsed tag. It owns all its content.
struct IccTagObject {
    TagKind kind = TagKind::Data;
    uint32_t reserved = 0;
    // The bytes that the content would take as a packed record. It measures the tag; nothing is laid out by it.
    int32_t nominal_size = 0;
    std::vector<TagWarning> warnings;
    TagData data;
};

// None when the bytes are of no known type or do not hold all that their counts and offsets promise.
std::optional<IccTagObject> ParseTagObject(const IccRawHeader& header, std::span<const uint8_t> bytes);

// The nominal size with the object's own head, or 0 for bytes that do not parse.
int32_t TagObjectSize(const IccRawHeader& header, std::span<const uint8_t> bytes);

}  // namespace kova::cmm
