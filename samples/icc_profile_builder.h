// Writes ICC profiles and their tags. Nothing is checked, so that tests can write malformed ones too.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kova::samples {

using IccBytes = std::vector<uint8_t>;

// Channel values as fractions of the encoding's full scale.
using UnitColour = std::vector<double>;
using ColourFunction = std::function<UnitColour(const UnitColour&)>;
using CurveFunction = std::function<double(double)>;

class IccProfileBuilder {
public:
    // The first three are four-character signatures, such as "prtr", "CMYK" and "Lab ".
    IccProfileBuilder(std::string_view profile_class, std::string_view data_space, std::string_view connection_space,
                      int major_version = 2);

    // Replaces the tag of that signature, if there is one.
    IccProfileBuilder& Set(std::string_view signature, IccBytes tag);
    IccProfileBuilder& Remove(std::string_view signature);

    IccBytes Build() const;

private:
    std::string m_ClassAndSpaces;
    int m_MajorVersion;
    std::vector<std::pair<std::string, IccBytes>> m_Tags;
};

// A tag that is a run of s15Fixed16 numbers, such as "XYZ " or "sf32".
IccBytes FixedNumbersTag(std::string_view type, const std::vector<double>& numbers);
IccBytes XyzTag(double x, double y, double z);

// "curv": no entry is the identity and one entry a gamma in 8.8 bits.
IccBytes CurveEntriesTag(const std::vector<uint16_t>& entries);
IccBytes SampledCurveTag(const CurveFunction& curve, int entries);
IccBytes CurveFormulaTag(int function_type, const std::vector<double>& parameters);

// A colour table: `function` sampled at evenly spaced nodes.
struct ClutContent {
    std::vector<int> points;  // one count for each input
    int outputs = 0;
    ColourFunction function;
};

// "mft2" and "mft1". All axes have the first one's point count; a missing curve is the identity.
struct LutContent {
    ClutContent clut;
    CurveFunction input_curve;
    CurveFunction output_curve;
    int table_entries = 2;  // "mft1" always has 256
    std::array<double, 9> matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

IccBytes Lut16Tag(const LutContent& content);
IccBytes Lut8Tag(const LutContent& content);

// "mAB " and "mBA ". A curve set is one "curv" or "para" tag for each channel, or empty when it is absent.
struct MultiLutContent {
    int inputs = 0;
    int outputs = 0;
    std::vector<IccBytes> a_curves;
    std::optional<ClutContent> clut;
    int clut_precision = 2;  // bytes for each entry
    std::vector<IccBytes> m_curves;
    std::vector<double> matrix;  // nine coefficients and three offsets, or empty
    std::vector<IccBytes> b_curves;
};

IccBytes LutAToBTag(const MultiLutContent& content);
IccBytes LutBToATag(const MultiLutContent& content);

// A CMYK-to-CMYK device link, which is the form that calibration data takes.
IccBytes CmykLinkProfile(const ColourFunction& function, int grid_points = 17);

}  // namespace kova::samples
