// What the parsers of the tag types share. Each gets a reader whose offset 0 is the start of its tag and which stands
// behind the type signature and the reserved word; it refuses the tag by leaving that reader failed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/util/byte_reader.h"
#include "cmm/icc/tags/tag_object.h"

namespace kova::cmm {

inline constexpr size_t TAG_ALIGNMENT = 4;
inline constexpr int32_t TAG_OBJECT_HEAD_SIZE = 44;

// Collects the warnings and the nominal size of one tag, with all the tags nested in it.
class TagContext {
public:
    TagContext(const IccRawHeader& header, size_t tag_size)
        : m_Header(header),
          m_Limit(std::min<uint64_t>(SHARING_ALLOWANCE + MAX_GROWTH * tag_size, INT32_MAX - TAG_OBJECT_HEAD_SIZE)) {}

    const IccRawHeader& Header() const { return m_Header; }
    int32_t NominalSize() const { return static_cast<int32_t>(m_Size); }
    const std::vector<TagWarning>& Warnings() const { return m_Warnings; }

    // Adds to the nominal size, and fails the reader when that passes the limit. The numbers that the parsers add to
    // their content are the fixed heads of the packed records.
    void Count(ByteReader& in, uint64_t bytes) {
        m_Size += bytes;
        if (m_Size > m_Limit) in.Fail();
    }

    void Warn(TagWarning warning) {
        if (m_Warnings.size() < MAX_TAG_WARNINGS) m_Warnings.push_back(warning);
    }

private:
    // Records may share bytes, so a small tag could otherwise unfold into gigabytes.
    static constexpr uint64_t SHARING_ALLOWANCE = 16 << 20;
    static constexpr uint64_t MAX_GROWTH = 8;

    const IccRawHeader& m_Header;
    uint64_t m_Limit;
    uint64_t m_Size = 0;
    std::vector<TagWarning> m_Warnings;
};

// Reads elements that are as large in the file as in memory. Allocates only when they are all there.
template <typename Container>
void ReadElements(ByteReader& in, Container& elements, uint64_t count) {
    if (!in.Has(count, sizeof(typename Container::value_type))) return in.Fail();
    elements.resize(static_cast<size_t>(count));
    for (auto& element : elements) ReadField(in, element);
}

// A reader for the tag that starts at the position of `in` and may run to its end.
inline ByteReader NestedTagReader(const ByteReader& in) {
    ByteReader rest = in;
    return {rest.Take(rest.Remaining()), ByteOrder::Big};
}

CurveTag ParseCurve(ByteReader& in, TagContext& context);
ParametricCurveTag ParseParametricCurve(ByteReader& in, TagContext& context);
LutTag ParseLut16(ByteReader& in, TagContext& context);
LutTag ParseLut8(ByteReader& in, TagContext& context);
MultiLutTag ParseLutAToB(ByteReader& in, TagContext& context);
MultiLutTag ParseLutBToA(ByteReader& in, TagContext& context);
GrayTableTag ParseGrayTable(ByteReader& in, TagContext& context);
BlackPointsTag ParseBlackPoints(ByteReader& in, TagContext& context);

CrdInfoTag ParseCrdInfo(ByteReader& in, TagContext& context);
DescriptionTag ParseDescription(ByteReader& in, TagContext& context);
LocalisedTextTag ParseLocalisedText(ByteReader& in, TagContext& context);
NamedColourTag ParseNamedColour(ByteReader& in, TagContext& context);
NamedColour2Tag ParseNamedColour2(ByteReader& in, TagContext& context);
ProfileSequenceTag ParseProfileSequence(ByteReader& in, TagContext& context);

ChromaticityTag ParseChromaticity(ByteReader& in, TagContext& context);
ColorantOrderTag ParseColorantOrder(ByteReader& in, TagContext& context);
ColorantTableTag ParseColorantTable(ByteReader& in, TagContext& context);
DeviceSettingsTag ParseDeviceSettings(ByteReader& in, TagContext& context);
MeasurementTag ParseMeasurement(ByteReader& in, TagContext& context);
ResponseCurvesTag ParseResponseCurves(ByteReader& in, TagContext& context);
ScreeningTag ParseScreening(ByteReader& in, TagContext& context);
UnderColourRemovalTag ParseUnderColourRemoval(ByteReader& in, TagContext& context);
ViewingConditionsTag ParseViewingConditions(ByteReader& in, TagContext& context);

}  // namespace kova::cmm
