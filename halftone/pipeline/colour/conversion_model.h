// What kind of pixels a job hands in, and so which road they take to the ink planes.
#pragma once

#include <cstdint>

#include "halftone/common/nqm_records.h"

namespace kova::halftone {

enum class ConversionModel : int32_t {
    None = 0,
    Rgb = 1,
    Cmyk = 2,
    Gray = 4,             // RGB input, printed from its luminance
    InkPassThrough = 5,   // the input already holds one channel per ink
    InkPassThrough2 = 6,  // the same with the gray intent, halftoned through 16-bit level tables
};

enum class LutKind : int32_t { None = 0, Rgb = 3, Cmyk = 4, Gray = 17 };

inline constexpr int RGB_CHANNELS = 3;
inline constexpr int CMYK_CHANNELS = 4;

// Nodes per axis of the tables that the kernels read.
inline constexpr int RGB_GRID_NODES = 64;
inline constexpr int CMYK_GRID_NODES = 32;
inline constexpr int GRAY_TABLE_ROWS = 256;

constexpr bool IsDirectInkInputType(int32_t input_type) {
    const int64_t inks = int64_t{input_type} - DIRECT_INK_INPUT_BASE;
    return inks == 1 || (inks >= 4 && inks <= 12) || inks == 16;
}

constexpr ConversionModel GetInputModel(int32_t input_type, int32_t intent_type) {
    const bool gray = intent_type == INTENT_TYPE_GRAY;
    if (IsDirectInkInputType(input_type)) {
        return gray ? ConversionModel::InkPassThrough2 : ConversionModel::InkPassThrough;
    }
    if (input_type == INPUT_TYPE_RGB) return gray ? ConversionModel::Gray : ConversionModel::Rgb;
    return input_type == INPUT_TYPE_CMYK && !gray ? ConversionModel::Cmyk : ConversionModel::None;
}

constexpr bool IsInkPassThrough(ConversionModel model) {
    return model == ConversionModel::InkPassThrough || model == ConversionModel::InkPassThrough2;
}

constexpr LutKind ColourLutKindOfModel(ConversionModel model) {
    switch (model) {
        case ConversionModel::Rgb: return LutKind::Rgb;
        case ConversionModel::Cmyk: return LutKind::Cmyk;
        case ConversionModel::Gray: return LutKind::Gray;
        default: return LutKind::None;
    }
}

constexpr bool IsGridLutKind(LutKind kind) {
    return kind == LutKind::Rgb || kind == LutKind::Cmyk;
}

// The input channels behind a table of this kind. Gray input is RGB.
constexpr int GridDimension(LutKind kind) {
    return kind == LutKind::Cmyk ? CMYK_CHANNELS : RGB_CHANNELS;
}

// Nodes per axis of a colour table of this kind; 0 without a table.
constexpr int GetConversionGridSize(LutKind kind) {
    switch (kind) {
        case LutKind::Rgb: return RGB_GRID_NODES;
        case LutKind::Cmyk: return CMYK_GRID_NODES;
        case LutKind::Gray: return GRAY_TABLE_ROWS;
        default: return 0;
    }
}

}  // namespace kova::halftone
