// The first half of a band's road: from the host's pixels to the ink planes. Everything is chosen at job start, so a
// call only checks its arguments and runs one kernel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/nqm_records.h"
#include "halftone/common/value_block.h"
#include "halftone/kernels/separation_kernel.h"
#include "halftone/pipeline/colour/conversion_model.h"
#include "halftone/pipeline/colour/ink_plane_buffer.h"
#include "halftone/pipeline/colour/input_lines.h"
#include "halftone/pipeline/colour/lut/colour_lut.h"
#include "halftone/pipeline/colour/lut/direct_ink_table.h"

namespace kova::halftone {

// The kernels and tables of an RGB or CMYK job.
struct SeparationContext {
    KernelPair lut_kernels;  // in extra-ink mode, the extra-ink kernels
    KernelPair direct_ink_kernels;
    std::array<const GridLut*, MAX_PLANE_GROUPS> luts{};
    const DirectInkTable* direct_inks = nullptr;
    int32_t black_white_fix_mode = BLACK_WHITE_FIX_OFF;
    ExtraInk extra_ink;
};

struct GraySelection {
    std::array<const GrayLut*, MAX_PLANE_GROUPS> luts{};
};

struct InkPassSelection {
    int ink_count = 0;
};

struct ColourConversion {
    ConversionModel model = ConversionModel::None;
    LineGeometry geometry;
    std::variant<SeparationContext, GraySelection, InkPassSelection> selection;

    ConversionModel GetConversionModel() const { return model; }
    LutKind GetLutKind() const { return ColourLutKindOfModel(model); }
    // Of the ink planes. Only pass-through keeps the input's 16 bits.
    int GetInkSampleBytes() const { return IsInkPassThrough(model) ? geometry.sample_bytes : 1; }
    // Null unless this is a gray conversion with its tables bound.
    const GrayLut* GetConversionGrayLut(int group) const;
    // BLACK_WHITE_FIX_OFF unless this is an RGB or CMYK conversion.
    int32_t GetBlackWhiteFixMode() const;
};

// None for an image, scale or ink count that no kernel serves; the first two leave a detail code.
std::optional<ColourConversion> CreateColourConversion(const NqmImage& image, const NqmHalftone& halftone,
                                                       const NqmValueBlock& values, const InkSetList& ink_set);

// Hands the conversion the tables of the plane groups, which must outlive it. Group 1 may be null and then takes
// group 0's; so may `direct_inks`. False when group 0 lacks the table that the model needs.
bool BindConversionLuts(ColourConversion& conversion, const ColourLut* group_0, const ColourLut* group_1,
                        const DirectInkTable* direct_inks);

// Converts one or two lines into the buffer that was made for the conversion. False, with nothing written, for lines
// that are missing or do not fit.
bool SeparateBand(const ColourConversion& conversion, InkPlaneBuffer& ink_buffer, const InputLines& lines);

// One colour, interpolated and without dither: its channel bytes, followed by an attribute byte if the image has
// those. Fills `inks` in LUT order, with zeros behind the last ink. False for a conversion of the other model or an
// image with 16-bit samples.
bool ConvertRgbColour(const ColourConversion& conversion, const NqmImage& image, const uint8_t* colour,
                      std::span<uint8_t> inks);
bool ConvertCmykColour(const ColourConversion& conversion, const NqmImage& image, const uint8_t* colour,
                       std::span<uint8_t> inks);

// The NQM_CPR build converts nothing, so its conversion only describes the input.
struct CprConversion {
    ConversionModel model = ConversionModel::None;
    LineGeometry geometry;
    int ink_count = 0;

    LutKind GetLutKind() const { return ColourLutKindOfModel(model); }
};

// None, with a detail code, for an impossible image or one without a model.
std::optional<CprConversion> CreateCprConversion(const NqmImage& image, const NqmHalftone& halftone,
                                                 const InkSetList& ink_set);

}  // namespace kova::halftone
