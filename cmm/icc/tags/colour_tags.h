// The parsed forms of the tag types that transforms are built from. Numbers are in host order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "cmm/icc/icc_numbers.h"

namespace kova::cmm {

// "text", "ui08" to "ui64", "sf32", "uf32" and "XYZ ": as many values as the tag has room for.
template <typename T>
struct ArrayTag {
    std::vector<T> values;
};

using XyzArrayTag = ArrayTag<XyzNumber>;

// "curv". No entry is the identity, one entry a gamma in 8.8 bits.
struct CurveTag {
    std::vector<uint16_t> entries;
};

inline constexpr uint16_t LAST_ICC_FUNCTION_TYPE = 4;

// "para"
struct ParametricCurveTag {
    uint16_t function_type = 0;
    uint16_t reserved = 0;
    std::vector<Fixed16Pair> parameters;  // g, a, b, c, d, e, f: as many as the type has
};

using AnyCurveTag = std::variant<CurveTag, ParametricCurveTag>;

// "mft1" and "mft2". In both sets of tables, entry j of channel c is at j x channels + c.
struct LutTag {
    int32_t bytes_per_entry = 0;
    uint8_t inputs = 0;
    uint8_t outputs = 0;
    uint8_t grid_points = 0;
    uint8_t padding = 0;
    std::array<Fixed16Pair, 9> matrix{};
    uint16_t input_entries = 0;
    uint16_t output_entries = 0;
    std::vector<uint16_t> input_tables;
    std::vector<uint16_t> clut;
    std::vector<uint16_t> output_tables;
};

struct ClutElement {
    std::array<uint8_t, 16> grid_points{};
    uint8_t bytes_per_entry = 0;
    std::array<uint8_t, 3> padding{};
    std::vector<uint16_t> entries;
};

// "mAB " runs A curves, CLUT, M curves, matrix, B curves; "mBA " the reverse. An absent curve set is empty.
struct MultiLutTag {
    bool a_to_b = false;
    uint8_t inputs = 0;
    uint8_t outputs = 0;
    uint16_t reserved = 0;
    std::vector<AnyCurveTag> a_curves;
    std::optional<ClutElement> clut;
    std::vector<AnyCurveTag> m_curves;
    std::optional<std::array<Fixed16Pair, 12>> matrix;  // three rows, then three offsets
    std::vector<AnyCurveTag> b_curves;
};

// "grdi", a private type: a curve of 8-bit levels that is applied to the device values ahead of an input LUT.
struct GrayTableTag {
    std::array<uint16_t, 2> head{};
    std::vector<uint16_t> levels;
};

// "ebbp", a private type. The intents run perceptual, relative, absolute, saturation.
struct BlackPointsTag {
    std::array<XyzNumber, 4> source{};
    std::array<XyzNumber, 4> destination{};
};

}  // namespace kova::cmm
