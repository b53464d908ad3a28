/*
 * Turns the job's records into a ColourConversion that holds the geometry, the model and the one
 * selection of kernels or tables that the model needs. CreateColourConversion checks the geometry
 * first, then the scale, and only then lets the model pick its helper. The selection has no tables
 * yet: BindConversionLuts must add them before an RGB, CMYK or gray conversion can look up a
 * colour. CreateCprConversion shares the geometry and model checks but selects nothing.
 */
#include "halftone/pipeline/colour/colour_conversion.h"

#include <algorithm>

namespace kova::halftone {
namespace {

// The two codes with a second value are those that both builds report; the other two occur only
// with NQM_BUILD.
constexpr DetailCode BAD_GEOMETRY{9001, 2010001};
constexpr DetailCode NO_MODEL{9002, 2010002};
constexpr DetailCode INK_COUNT_MISMATCH{9003, 0};
constexpr DetailCode BAD_SCALE{9011, 0};

constexpr CodeList SCALES{1, 2, 4, 8, HALF_SCALE};
constexpr CodeList PASS_THROUGH_INK_COUNTS{1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16};
constexpr CodeList PASS_THROUGH_2_INK_COUNTS{6, 7, 8, 10, 11, 12};

// Zero is accepted for both steps and for the width; only negative values and sample sizes other
// than 1 or 2 bytes fail. The scale is copied unchecked, so a caller that depends on it has to
// test it.
std::optional<LineGeometry> ReadGeometry(const NqmImage& image, const NqmHalftone& halftone, EngineBuild build) {
    const bool valid = image.pixel_offset >= 0 && image.intent_offset >= 0 &&
                       (image.element_size == 1 || image.element_size == 2) && image.h_size_max >= 0;
    if (!valid) return build.Fail(BAD_GEOMETRY);
    return LineGeometry{.pixel_step = image.pixel_offset,
                        .sample_bytes = image.element_size,
                        .attr_step = image.intent_offset,
                        .width = image.h_size_max,
                        .scale = halftone.h_expansion};
}

// One level from 1 to 255 in any group is enough. Levels such as 0, -1 or 256 do not select the
// threshold kernels by themselves.
bool HasThresholds(const NqmValueBlock& values) {
    return std::ranges::any_of(values.threshold_levels, [](const auto& levels) {
        return std::ranges::any_of(levels, [](int32_t level) { return level >= 1 && level <= 255; });
    });
}

// Expects Rgb or Cmyk, as everything but Rgb gets a CMYK set. The blank option has no effect on
// RGB.
const KernelSet& ChooseKernelSet(ConversionModel model, const NqmValueBlock& values) {
    const bool threshold = HasThresholds(values);
    if (model == ConversionModel::Rgb) return threshold ? RGB_THRESHOLD_KERNELS : RGB_BASIC_KERNELS;
    if (values.blank_option != 0) return threshold ? CMYK_THRESHOLD_BLANK_KERNELS : CMYK_BLANK_KERNELS;
    return threshold ? CMYK_THRESHOLD_KERNELS : CMYK_BASIC_KERNELS;
}

// Finds the extra ink's plane and keeps that ink out of its own sum.
bool PlaceExtraInk(ExtraInk& extra_ink, const InkSetList& ink_set) {
    extra_ink.extra_plane = ink_set.FindLutOrderIndex(INK_EXTRA);
    if (extra_ink.extra_plane < 0) return false;
    // The index is used only after the check above, since an ink set without INK_EXTRA gives a
    // negative one.
    extra_ink.reduction_rate[extra_ink.extra_plane] = 0;
    extra_ink.reduction_w_min[extra_ink.extra_plane] = 0;
    return true;
}

std::optional<SeparationContext> SelectSeparationKernels(ConversionModel model, const NqmValueBlock& values,
                                                         int32_t scale, const InkSetList& ink_set) {
    // The set depends on the thresholds even in extra-ink mode, because only the look-up kernels
    // are replaced there and the direct-ink kernels still come from it.
    const KernelSet& set = ChooseKernelSet(model, values);
    const bool extra_ink_mode = model == ConversionModel::Rgb && values.extra_ink.type != ExtraInk::Type::Off;
    // A few ink sets have more inks than their tables have channels; the planes of those stay 0.
    const int inks = ink_set.GetLutOrderCount();
    const auto lut_kernels = FindKernelEntry(extra_ink_mode ? RGB_EXTRA_INK_KERNELS : set.plain, inks, scale);
    const auto direct_ink_kernels = FindKernelEntry(set.direct_ink, inks, scale);
    // Both pairs must exist for this ink count and scale; having one of them is not enough.
    if (!lut_kernels || !direct_ink_kernels) return std::nullopt;

    SeparationContext context{.lut_kernels = *lut_kernels,
                              .direct_ink_kernels = *direct_ink_kernels,
                              .black_white_fix_mode = values.black_white_fix_mode,
                              .extra_ink = values.extra_ink};
    // Works on the context's own copy, so the zeroed rates do not reach the job's value block.
    if (extra_ink_mode && !PlaceExtraInk(context.extra_ink, ink_set)) return std::nullopt;
    return context;
}

// A gray table needs a column for every ink.
std::optional<GraySelection> CreateGraySelection(int32_t scale, const InkSetList& ink_set) {
    if (scale == HALF_SCALE || ink_set.GetInkCount() != ink_set.GetLutOrderCount()) return std::nullopt;
    return GraySelection{};
}

std::optional<InkPassSelection> CreateInkPassSelection(const NqmImage& image, const CodeList& ink_counts, int32_t scale,
                                                       const InkSetList& ink_set) {
    const int inks = ink_set.GetInkCount();
    // An unsupported scale or count ends here without a detail code; only a mismatch on the next
    // line leaves one.
    if (scale == HALF_SCALE || ink_counts.Find(inks) < 0) return std::nullopt;
    // The input type carries its ink count as the distance from the base: base + 4 fits an ink set
    // of four inks and fails with one of five.
    if (image.input_type - DIRECT_INK_INPUT_BASE != inks) return NQM_BUILD.Fail(INK_COUNT_MISMATCH);
    return InkPassSelection{inks};
}

}  // namespace

const GrayLut* ColourConversion::GetConversionGrayLut(int group) const {
    const auto* gray = std::get_if<GraySelection>(&selection);
    // The range test comes before the indexing, so a group outside the array yields null.
    return gray && group >= 0 && group < MAX_PLANE_GROUPS ? gray->luts[group] : nullptr;
}

int32_t ColourConversion::GetBlackWhiteFixMode() const {
    const auto* context = std::get_if<SeparationContext>(&selection);
    return context ? context->black_white_fix_mode : BLACK_WHITE_FIX_OFF;
}

std::optional<ColourConversion> CreateColourConversion(const NqmImage& image, const NqmHalftone& halftone,
                                                       const NqmValueBlock& values, const InkSetList& ink_set) {
    const auto geometry = ReadGeometry(image, halftone, NQM_BUILD);
    if (!geometry) return std::nullopt;
    const int32_t scale = geometry->scale;
    // Half scale passes here, although the gray and pass-through helpers refuse it later.
    if (SCALES.Find(scale) < 0) return NQM_BUILD.Fail(BAD_SCALE);

    const ConversionModel model = GetInputModel(image.input_type, halftone.intent_type);
    // Wraps whichever selection a helper returns into the variant. An empty one is passed on as it
    // is, so a detail code left by the helper is not replaced by NO_MODEL.
    const auto with = [&](const auto& selection) -> std::optional<ColourConversion> {
        if (!selection) return std::nullopt;
        return ColourConversion{model, *geometry, *selection};
    };
    switch (model) {
        case ConversionModel::Rgb:
        case ConversionModel::Cmyk: return with(SelectSeparationKernels(model, values, scale, ink_set));
        case ConversionModel::Gray: return with(CreateGraySelection(scale, ink_set));
        case ConversionModel::InkPassThrough:
            return with(CreateInkPassSelection(image, PASS_THROUGH_INK_COUNTS, scale, ink_set));
        case ConversionModel::InkPassThrough2:
            return with(CreateInkPassSelection(image, PASS_THROUGH_2_INK_COUNTS, scale, ink_set));
        case ConversionModel::None: break;
    }
    return NQM_BUILD.Fail(NO_MODEL);
}

// Pass-through uses no tables and succeeds whatever is handed in. For the other models group 0 is
// tested before anything is stored, so a failed call leaves the conversion unchanged.
bool BindConversionLuts(ColourConversion& conversion, const ColourLut* group_0, const ColourLut* group_1,
                        const DirectInkTable* direct_inks) {
    if (IsInkPassThrough(conversion.model)) return true;
    const auto fits = [&](const ColourLut* lut) { return lut && lut->kind == conversion.GetLutKind(); };
    if (!fits(group_0)) return false;
    // A group 1 table of the wrong kind is replaced as well, not only a null one.
    if (!fits(group_1)) group_1 = group_0;

    // The context is edited in place to keep the kernels chosen at creation. A gray selection is
    // nothing but tables, so it can be replaced whole.
    if (auto* context = std::get_if<SeparationContext>(&conversion.selection)) {
        context->luts = {group_0->grid, group_1->grid};
        context->direct_inks = direct_inks;
    } else {
        conversion.selection = GraySelection{{group_0->gray, group_1->gray}};
    }
    return true;
}

// Neither the scale nor the ink count is checked here, so a value that CreateColourConversion
// refuses can still be described.
std::optional<CprConversion> CreateCprConversion(const NqmImage& image, const NqmHalftone& halftone,
                                                 const InkSetList& ink_set) {
    const auto geometry = ReadGeometry(image, halftone, CPR_BUILD);
    if (!geometry) return std::nullopt;
    const ConversionModel model = GetInputModel(image.input_type, halftone.intent_type);
    if (model == ConversionModel::None) return CPR_BUILD.Fail(NO_MODEL);
    return CprConversion{model, *geometry, ink_set.GetInkCount()};
}

}  // namespace kova::halftone
