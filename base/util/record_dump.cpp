#include "base/util/record_dump.h"

#include <algorithm>

#include "base/util/log_core.h"
#include "base/util/memory.h"

namespace kova {
namespace {

constexpr int32_t VALUES_PER_LINE = 16;
constexpr int32_t DUMPED_VALUES_MAX = 10 * VALUES_PER_LINE;

// Read as integers, their values would end behind the host's buffer.
constexpr int32_t BYTE_PARAMS[] = {KOVA_PARAM_RESOURCE_DIRECTORY, KOVA_PARAM_DOT_COUNT,      KOVA_PARAM_PRINTER_ID,
                                   KOVA_PARAM_CALIB_TABLE,        KOVA_PARAM_CALIB_RESOURCE, KOVA_PARAM_MEDIA_PROFILE};

// The entries of a list to show. The checks refuse a count above what the page may have before they read the list.
int32_t Shown(int32_t count, int32_t most) {
    return count >= 0 && count <= most ? count : 0;
}

// A log file that is open for the length of one dump.
class RecordWriter {
public:
    RecordWriter(const char* path, int tabs) : m_File(path, FileMode::AppendText), m_Tabs(tabs) {}

    bool Open() { return m_File.Open(); }

    void Line(const char* text) { LogCore::WriteText(text, m_File, m_Tabs); }
    void Field(const char* format, int32_t value) { LogCore::WriteFormat(m_File, m_Tabs, format, value); }

    template <typename T>
    void List(const char* label, const T* values, int32_t count, const char* text_for_zero = "0 ") {
        Line(label);
        for (int32_t i = 0; values && i < count; ++i) {
            LogCore::WriteFormat(m_File, 0, values[i] == 0 ? text_for_zero : "%d ", values[i]);
        }
        LogCore::WriteNewline(m_File);
    }

    void ListOrNull(const char* label, const int32_t* values, int32_t count) {
        if (values) return List(label, values, count);
        LogCore::WriteFormat(m_File, m_Tabs, "%sNULL\n", label);
    }

private:
    FileObject m_File;
    int m_Tabs;
};

void WriteOutGroups(RecordWriter& out, int32_t count, const OUTGROUP* groups, const RecordLimits& limits) {
    if (!groups) return out.Line("\t\t p_out_group_info = NULL\n");
    out.Line("\t\t p_out_group_info\n");
    for (int32_t i = 0; i < Shown(count, limits.out_groups); ++i) {
        const OUTGROUP& group = groups[i];
        out.Field("\t\t\t [%d]\n", i);
        out.Field("\t\t\t\t out_ink_num = %d\n", group.out_ink_num);
        out.List("\t\t\t\t p_out_ink_code = ", group.p_out_ink_code, Shown(group.out_ink_num, limits.out_inks));
        out.Field("\t\t\t\t use_conv_num = %d\n", group.use_conv_num);
        out.List("\t\t\t\t p_use_conv_index = ", group.p_use_conv_index, Shown(group.use_conv_num, KOVA_CONV_NUM_MAX));
    }
}

void WriteColorConvChannels(RecordWriter& out, int32_t count, const CCC* records, const RecordLimits& limits) {
    out.Field("\t\t color_conv_ch_info_num = %d\n", count);
    if (!records) return out.Line("\t\t p_color_conv_ch_info = NULL\n");
    for (int32_t i = 0; i < Shown(count, limits.cccs); ++i) {
        const CCC& ccc = records[i];
        const int32_t values = Shown(ccc.color_conv_index_value_num, limits.ccc_values);
        out.Field("\t\t p_color_conv_ch_info[%d]\n", i);
        out.Field("\t\t\t image_index = %d\n", ccc.image_index);
        out.Field("\t\t\t color_conv_index_value_num = %d\n", ccc.color_conv_index_value_num);
        out.List("\t\t\t p_conv_info_index = ", ccc.p_conv_info_index, values, "(NULL) ");
        out.List("\t\t\t p_color_conv_ch_value = ", ccc.p_color_conv_ch_value, values, "(NULL) ");
    }
}

template <typename T>
void WriteCustomValues(RecordWriter& out, const T* values, int32_t count) {
    const int32_t shown = std::clamp(count, 0, DUMPED_VALUES_MAX);
    out.List("\t\t\t\t the_value = ", values, std::min(shown, VALUES_PER_LINE));
    for (int32_t first = VALUES_PER_LINE; first < shown; first += VALUES_PER_LINE) {
        out.List("\t\t\t\t\t\t ", values + first, std::min(shown - first, VALUES_PER_LINE));
    }
    if (count > shown) out.Line("\t\t\t\t\t\t ...(more data exist)\n");
}

size_t UncheckedValueSize(const KOVA_CUSTOM_PARAM& param) {
    return FindIdIndex(BYTE_PARAMS, param.id) >= 0 ? 1 : sizeof(int32_t);
}

void WriteCustomParams(RecordWriter& out, int32_t count, const KOVA_CUSTOM_PARAM* params,
                       const CustomParamCheck& accepted) {
    if (count <= 0) return out.Line("\t\t\t custom_param_num = 0\n");
    out.Field("\t\t\t custom_param_num =  %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        out.Field("\t\t\t p_custom_param[%d]\n", i);
        if (!params) return;
        const KOVA_CUSTOM_PARAM& param = params[i];
        out.Field("\t\t\t\t id =  %d\n", param.id);
        out.Field("\t\t\t\t num = %d\n", param.num);
        // Asked before any value is read: the host's array may be shorter than a count that the checks refuse.
        const std::optional<size_t> value_size = accepted ? accepted(param) : UncheckedValueSize(param);
        if (!param.the_value) {
            out.Line("\t\t\t\t the_value = NULL\n");
        } else if (!value_size) {
            out.Line("\t\t\t\t the_value = \n");
        } else if (*value_size == 1) {
            WriteCustomValues(out, static_cast<const uint8_t*>(param.the_value), param.num);
        } else {
            WriteCustomValues(out, static_cast<const int32_t*>(param.the_value), param.num);
        }
        if (!value_size) return;
    }
}

}  // namespace

void DumpBaseInfo(const char* path, const BASE_INFO* base_info, int tabs, const RecordLimits& limits) {
    RecordWriter out(path, tabs);
    if (!out.Open()) return;
    if (!base_info) return out.Line("\t p_base_info == NULL\n");
    out.Line("\t p_base_info\n");
    out.Field("\t\t paper_size_id = %d\n", base_info->paper_size_id);
    out.Field("\t\t paper_size_x = %d\n", base_info->paper_size_x);
    out.Field("\t\t paper_size_y = %d\n", base_info->paper_size_y);
    out.Field("\t\t out_group_info_num = %d\n", base_info->out_group_info_num);
    WriteOutGroups(out, base_info->out_group_info_num, base_info->p_out_group_info, limits);
    WriteColorConvChannels(out, base_info->color_conv_ch_info_num, base_info->p_color_conv_ch_info, limits);
}

void DumpColorConvChInfo(const char* path, int32_t count, const CCC* records, int tabs, const RecordLimits& limits) {
    RecordWriter out(path, tabs);
    if (out.Open()) WriteColorConvChannels(out, count, records, limits);
}

void DumpImageInfo(const char* path, int32_t count, const IMAGE_INFO* records, int tabs, const RecordLimits& limits) {
    RecordWriter out(path, tabs);
    if (!out.Open()) return;
    if (!records) return out.Line("\t p_image_info = NULL\n");
    out.Field("\t image_info_num = %d\n", count);
    out.Line("\t p_image_info\n");
    for (int32_t i = 0; i < Shown(count, limits.images); ++i) {
        const IMAGE_INFO& image = records[i];
        out.Field("\t\t [%d]\n", i);
        out.Field("\t\t\t image_res_x = %d\n", image.image_res_x);
        out.Field("\t\t\t image_res_y = %d\n", image.image_res_y);
        out.Field("\t\t\t image_size_x = %d\n", image.image_size_x);
        out.Field("\t\t\t image_size_y = %d\n", image.image_size_y);
        out.Field("\t\t\t data_type = %d\n", image.data_type);
        out.Field("\t\t\t data_ch_num = %d\n", image.data_ch_num);
        out.ListOrNull("\t\t\t data_ch_code = ", image.p_data_ch_code, Shown(image.data_ch_num, KOVA_INK_NUM_MAX));
        out.Field("\t\t\t bytes_for_next_pixel = %d\n", image.bytes_for_next_pixel);
    }
}

void DumpConvInfo(const char* path, int32_t count, const CONV_INFO* records, int tabs, const RecordLimits& limits) {
    RecordWriter out(path, tabs);
    if (!out.Open()) return;
    if (!records) return out.Line("\t p_conv_info == NULL\n");
    out.Field("\t conv_info_num = %d\n", count);
    out.Line("\t p_conv_info\n");
    for (int32_t i = 0; i < Shown(count, limits.conversions); ++i) {
        const CONV_INFO& conversion = records[i];
        out.Field("\t\t [%d]\n", i);
        out.Field("\t\t\t image_index = %d\n", conversion.image_index);
        out.Field("\t\t\t out_ink_num = %d\n", conversion.out_ink_num);
        out.ListOrNull("\t\t\t p_out_ink_code = ", conversion.p_out_ink_code,
                       Shown(conversion.out_ink_num, limits.out_inks));
        out.Field("\t\t\t color_reproduction = %d\n", conversion.color_reproduction);
        WriteCustomParams(out, conversion.custom_param_num, conversion.p_custom_param, limits.custom_param_accepted);
    }
}

}  // namespace kova
