#include "halftone/frontend/log/engine_dumps.h"

#include "halftone/common/option_blocks.h"
#include "halftone/engine/value_records.h"

namespace kova::halftone {
namespace {

void DumpStartOf(LogWriter& out, const char* name, const void* block, size_t shown) {
    out.Array(name, static_cast<const uint8_t*>(block), shown + 1, shown);
}

template <size_t Count>
void DumpAll(LogWriter& out, const char* name, const std::array<int32_t, Count>& values) {
    out.Array(name, values.data(), Count);
}

void DumpPrinterId(LogWriter& out, const uint8_t* printer_id) {
    if (!printer_id) return out.Print("\t\t\t printer_id = NULL\n");
    switch (printer_id[0]) {
        case PRINTER_ID_SHORT: return out.Array("printer_id", printer_id, printer_id[1] + 1);
        case PRINTER_ID_LONG: return out.Array("printer_id", printer_id, LoadLittle<uint16_t>(printer_id + 1) + 1);
        default: return DumpStartOf(out, "printer_id", printer_id, DUMPED_BLOCK_BYTES - 1);
    }
}

void DumpDuties(LogWriter& out, const void* record) {
    DumpAll(out, "value", *static_cast<const DutyBlock*>(record));
}

void DumpExtraInkOutput(LogWriter& out, const void* record) {
    out.Print("\t value\n");
    out.Print("\t\t type = %d\n", static_cast<const ExtraInkOutputValue*>(record)->type);
}

void DumpExtraInkCalc(LogWriter& out, const void* record) {
    const auto& value = *static_cast<const ExtraInkCalcValue*>(record);
    out.Print("\t value\n");
    DumpAll(out, "reduction_rate", value.reduction_rate);
    DumpAll(out, "reduction_w_min", value.reduction_w_min);
    out.Print("\t\t w_max = %d, w_min = %d, rate = %d\n", value.w_max, value.w_min, value.rate);
}

void DumpInkReduction(LogWriter& out, const void* record) {
    const auto& value = *static_cast<const InkReductionValue*>(record);
    out.Print("\t value\n");
    out.Array("target_color", value.target_color.data(), value.dimension, value.target_color.size());
    out.Array("range_color", value.range_color.data(), value.dimension, value.range_color.size());
    out.Print("\t\t dimension = %d, reduction_color_idx = %d, reduction_white_idx = %d\n", value.dimension,
              value.reduction_color_idx, value.reduction_white_idx);
    DumpStartOf(out, "reduction_table", value.reduction_table, DUMPED_REDUCTION_BYTES);
}

struct NamedKind {
    int32_t kind;
    const char* name;
    void (*dump)(LogWriter& out, const void* record);
};

constexpr NamedKind NAMED_KINDS[] = {
    {NQM_CALIB_MDF, "NQM_CALIB_MDF", DumpDuties},
    {NQM_CALIB_OTHER_MDF_1, "NQM_CALIB_OTHER_MDF_1", DumpDuties},
    {NQM_LUT_ADJUST_W_PRINT_OUTPUT, "NQM_LUT_ADJUST_W_PRINT_OUTPUT", DumpExtraInkOutput},
    {NQM_LUT_ADJUST_W_PRINT_CALC_W, "NQM_LUT_ADJUST_W_PRINT_CALC_W", DumpExtraInkCalc},
    {NQM_LUT_ADJUST_W_PRINT_REDUCTION_INK, "NQM_LUT_ADJUST_W_PRINT_REDUCTION_INK", DumpInkReduction},
};

}  // namespace

void DumpImage(LogWriter& out, const NqmImage& image) {
    out.Print("\t\t image\n");
    out.Print("\t\t\t input_type = %d, element_size = %d, pixel_offset = %d, intent_offset = %d, h_size_max = %d\n",
              image.input_type, image.element_size, image.pixel_offset, image.intent_offset, image.h_size_max);
}

void DumpHalftone(LogWriter& out, const NqmHalftone& halftone) {
    out.Print("\t\t halftone\n");
    out.Print("\t\t\t output_type = %d, media_type = %d, intent_type = %d, cm_sub_type = %d, ht_type = %d\n",
              halftone.output_type, halftone.media_type, halftone.intent_type, halftone.cm_sub_type, halftone.ht_type);
    out.Print("\t\t\t h_resolution = %d, v_resolution = %d, bit_per_color = %d", halftone.h_resolution,
              halftone.v_resolution, halftone.bit_per_color);
    out.Print(", ht_sub_type = %d, h_expansion = %d, v_expansion = %d\n", halftone.ht_sub_type, halftone.h_expansion,
              halftone.v_expansion);
}

void DumpOption(LogWriter& out, const NqmOption& option) {
    const NqmColorAdj& colour = option.color_adj;
    out.Print("\t\t option\n");
    out.Print("\t\t color_adj\n");
    out.Print("\t\t\t gamma = %d, brightness = %d, saturation = %d", colour.gamma, colour.brightness,
              colour.saturation);
    out.Print(", r_strength = %d, g_strength = %d, b_strength = %d\n", colour.r_strength, colour.g_strength,
              colour.b_strength);

    const NqmAbwpAdj& gray = option.abwp_adj;
    out.Print("\t\t abwp_adj\n");
    out.Print("\t\t\t circle_x = %d, circle_y = %d, mono_gamma = %d, mono_brightness = %d, mono_contrast = %d",
              gray.circle_x, gray.circle_y, gray.mono_gamma, gray.mono_brightness, gray.mono_contrast);
    out.Print(", shadow_tonality = %d, highlight_tonality = %d, max_od = %d, highlight_point = %d\n",
              gray.shadow_tonality, gray.highlight_tonality, gray.max_od, gray.highlight_point);

    DumpPrinterId(out, option.printer_id);
    DumpStartOf(out, "calib_table", option.calib_table, DUMPED_BLOCK_BYTES);
    DumpAll(out, "multi_duty", option.multi_duty);
    DumpStartOf(out, "user_spec_color", option.user_spec_color, DUMPED_BLOCK_BYTES);
    out.Print("\t\t\t clear_flag = %d, intchg_intent_type = %d, intchg_clear_flag = %d\n", option.clear_flag,
              option.intchg_intent_type, option.intchg_clear_flag);
}

void DumpValue(LogWriter& out, int32_t kind, const void* record) {
    const NamedKind* named = std::ranges::find(NAMED_KINDS, kind, &NamedKind::kind);
    if (named == std::end(NAMED_KINDS)) {
        out.Print("\t kind = %d\n", kind);
        return DumpStartOf(out, "value", record, DUMPED_BLOCK_BYTES);
    }
    out.Print("\t kind = %s\n", named->name);
    if (!record) return out.Print("\t value = NULL\n");
    named->dump(out, record);
}

}  // namespace kova::halftone
