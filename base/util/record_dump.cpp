/*
 * Appends the job's records to a log file as indented text. Each Dump function opens the file
 * through a RecordWriter of its own, returns without a word when that fails, and hands the writer
 * down to helpers for the nested lists. Counts and pointers come straight from the records, so
 * every loop over an array takes its bound from Shown(), which either accepts the count or finds
 * how far the host's memory may be read. A printed count can therefore be larger than the number
 * of entries below it.
 */
#include "base/util/record_dump.h"

#include <algorithm>

#include "base/util/log_core.h"
#include "base/util/memory.h"

namespace kova {
namespace {

constexpr int32_t VALUES_PER_LINE = 16;
// 160 values, which fill ten lines.
constexpr int32_t DUMPED_VALUES_MAX = 10 * VALUES_PER_LINE;

// Parameters of the system's own records whose values are bytes.
constexpr int32_t BYTE_PARAMS[] = {KOVA_PARAM_RESOURCE_DIRECTORY, KOVA_PARAM_DOT_COUNT,      KOVA_PARAM_PRINTER_ID,
                                   KOVA_PARAM_CALIB_TABLE,        KOVA_PARAM_CALIB_RESOURCE, KOVA_PARAM_MEDIA_PROFILE};

// How many of a list's first `count` elements to show: of the host's, those that its checks have read; of the system's
// own, all of a count that a page may have.
int32_t Shown(const RecordSource& source, const void* list, size_t element_size, int32_t count, int32_t most) {
    // A result of 0 lets callers use the return value as a loop bound without testing the pointer
    // or the sign of the count first.
    if (!list || count <= 0) return 0;
    // All or nothing: with `most` at 4, a count of 4 shows four elements and a count of 5 shows
    // none. Callers that want a long list cut short must limit the count before the call.
    if (!source.host_reads) return count <= most ? count : 0;
    const auto* first = static_cast<const uint8_t*>(list);
    int32_t shown = 0;
    // Walks from the start and stops at the first element that is not covered whole, so what is
    // shown has no gaps. A count of 6 with `most` at 4 and only three elements covered gives 3.
    while (shown < std::min(count, most) &&
           source.host_reads->Covers(first + static_cast<size_t>(shown) * element_size, element_size)) {
        ++shown;
    }
    return shown;
}

// Takes the element size from the pointer's type, so the bytes that are checked are the ones that
// indexing the same pointer will read.
template <typename T>
int32_t Shown(const RecordSource& source, const T* list, int32_t count, int32_t most) {
    return Shown(source, list, sizeof(T), count, most);
}

// Only a result of 1 makes a difference to WriteCustomParams(), which reads values of any other
// size, 0 included, as int32_t. The test of `custom_value_size` comes before the call because
// calling an empty std::function throws.
size_t CustomValueSize(const RecordSource& source, int32_t id) {
    if (source.host_reads) return source.custom_value_size ? source.custom_value_size(id) : 0;
    return FindIdIndex(BYTE_PARAMS, id) >= 0 ? 1 : sizeof(int32_t);
}

// A log file that is open for the length of one dump.
class RecordWriter {
public:
    RecordWriter(const char* path, int tabs) : m_File(path, FileMode::AppendText), m_Tabs(tabs) {}

    bool Open() { return m_File.Open(); }

    void Line(const char* text) { LogCore::WriteText(text, m_File, m_Tabs); }
    // `format` needs exactly one %d and brings its own newline. It reaches the writer as a
    // variable, so a mismatch is easily missed.
    void Field(const char* format, int32_t value) { LogCore::WriteFormat(m_File, m_Tabs, format, value); }

    // The label is indented and the values follow on its line with no indentation of their own. A
    // zero is written with `text_for_zero` as the format, which must hold no conversion: 3, 0, 5
    // becomes "3 0 5 ", or "3 (NULL) 5 " with the other text in use here. A null or empty list
    // still gets its label and newline.
    template <typename T>
    void List(const char* label, const T* values, int32_t count, const char* text_for_zero = "0 ") {
        Line(label);
        for (int32_t i = 0; values && i < count; ++i) {
            LogCore::WriteFormat(m_File, 0, values[i] == 0 ? text_for_zero : "%d ", values[i]);
        }
        LogCore::WriteNewline(m_File);
    }

    // Tells a null list from one that has nothing to show, which List() alone writes alike.
    void ListOrNull(const char* label, const int32_t* values, int32_t count) {
        if (values) return List(label, values, count);
        LogCore::WriteFormat(m_File, m_Tabs, "%sNULL\n", label);
    }

private:
    FileObject m_File;
    int m_Tabs;
};

void WriteOutGroups(RecordWriter& out, int32_t count, const OUTGROUP* groups, const RecordSource& source) {
    if (!groups) return out.Line("\t\t p_out_group_info = NULL\n");
    out.Line("\t\t p_out_group_info\n");
    // A group is read only once Shown() has counted it. Its two lists lie elsewhere in memory, so
    // each needs a check of its own.
    for (int32_t i = 0; i < Shown(source, groups, count, KOVA_OUT_GROUP_NUM_MAX); ++i) {
        const OUTGROUP& group = groups[i];
        out.Field("\t\t\t [%d]\n", i);
        out.Field("\t\t\t\t out_ink_num = %d\n", group.out_ink_num);
        out.List("\t\t\t\t p_out_ink_code = ", group.p_out_ink_code,
                 Shown(source, group.p_out_ink_code, group.out_ink_num, KOVA_INK_NUM_MAX));
        out.Field("\t\t\t\t use_conv_num = %d\n", group.use_conv_num);
        out.List("\t\t\t\t p_use_conv_index = ", group.p_use_conv_index,
                 Shown(source, group.p_use_conv_index, group.use_conv_num, KOVA_CONV_NUM_MAX));
    }
}

void WriteColorConvChannels(RecordWriter& out, int32_t count, const CCC* records, const RecordSource& source) {
    // Written ahead of the null test, so that a count without an array can be seen in the log.
    out.Field("\t\t color_conv_ch_info_num = %d\n", count);
    if (!records) return out.Line("\t\t p_color_conv_ch_info = NULL\n");
    for (int32_t i = 0; i < Shown(source, records, count, KOVA_CCC_NUM_MAX); ++i) {
        const CCC& ccc = records[i];
        // One count serves both lists of the record, but each is checked separately, so they may
        // be shown to different lengths.
        const int32_t values = ccc.color_conv_index_value_num;
        out.Field("\t\t p_color_conv_ch_info[%d]\n", i);
        out.Field("\t\t\t image_index = %d\n", ccc.image_index);
        out.Field("\t\t\t color_conv_index_value_num = %d\n", values);
        out.List("\t\t\t p_conv_info_index = ", ccc.p_conv_info_index,
                 Shown(source, ccc.p_conv_info_index, values, KOVA_CCC_NUM_MAX), "(NULL) ");
        out.List("\t\t\t p_color_conv_ch_value = ", ccc.p_color_conv_ch_value,
                 Shown(source, ccc.p_color_conv_ch_value, values, KOVA_CCC_NUM_MAX), "(NULL) ");
    }
}

template <typename T>
void WriteCustomValues(RecordWriter& out, const RecordSource& source, const T* values, int32_t count) {
    // The count is limited before the call because Shown() gives 0 for the system's own lists
    // above the maximum: 200 values would otherwise show none instead of the first 160.
    const int32_t shown = Shown(source, values, std::min(count, DUMPED_VALUES_MAX), DUMPED_VALUES_MAX);
    out.List("\t\t\t\t the_value = ", values, std::min(shown, VALUES_PER_LINE));
    // The first line carries the label, the others only an indentation. 40 values make lines of
    // 16, 16 and 8.
    for (int32_t first = VALUES_PER_LINE; first < shown; first += VALUES_PER_LINE) {
        out.List("\t\t\t\t\t\t ", values + first, std::min(shown - first, VALUES_PER_LINE));
    }
    // 200 values end with this note, exactly 160 do not. Nor does a host's list that ended early
    // because its memory was not covered.
    if (shown == DUMPED_VALUES_MAX && count > shown) out.Line("\t\t\t\t\t\t ...(more data exist)\n");
}

void WriteCustomParams(RecordWriter& out, int32_t count, const KOVA_CUSTOM_PARAM* params, const RecordSource& source) {
    // A negative count is also written as 0.
    if (count <= 0) return out.Line("\t\t\t custom_param_num = 0\n");
    out.Field("\t\t\t custom_param_num =  %d\n", count);
    if (!params) return out.Field("\t\t\t p_custom_param[%d]\n", 0);
    // The number of parameters has no upper limit here: the system's own are all shown, and the
    // host's end where the covered memory does.
    for (int32_t i = 0; i < Shown(source, params, count, INT32_MAX); ++i) {
        const KOVA_CUSTOM_PARAM& param = params[i];
        out.Field("\t\t\t p_custom_param[%d]\n", i);
        out.Field("\t\t\t\t id =  %d\n", param.id);
        out.Field("\t\t\t\t num = %d\n", param.num);
        if (!param.the_value) {
            out.Line("\t\t\t\t the_value = NULL\n");
        } else if (CustomValueSize(source, param.id) == 1) {
            WriteCustomValues(out, source, static_cast<const uint8_t*>(param.the_value), param.num);
        } else {
            WriteCustomValues(out, source, static_cast<const int32_t*>(param.the_value), param.num);
        }
    }
}

}  // namespace

void DumpBaseInfo(const char* path, const BASE_INFO* base_info, int tabs, const RecordSource& source) {
    RecordWriter out(path, tabs);
    if (!out.Open()) return;
    if (!base_info) return out.Line("\t p_base_info == NULL\n");
    out.Line("\t p_base_info\n");
    out.Field("\t\t paper_size_id = %d\n", base_info->paper_size_id);
    out.Field("\t\t paper_size_x = %d\n", base_info->paper_size_x);
    out.Field("\t\t paper_size_y = %d\n", base_info->paper_size_y);
    // The count is written as it stands, even when WriteOutGroups() then shows fewer groups or
    // none.
    out.Field("\t\t out_group_info_num = %d\n", base_info->out_group_info_num);
    WriteOutGroups(out, base_info->out_group_info_num, base_info->p_out_group_info, source);
    WriteColorConvChannels(out, base_info->color_conv_ch_info_num, base_info->p_color_conv_ch_info, source);
}

// The same text that DumpBaseInfo() nests in its own, without a heading above it.
void DumpColorConvChInfo(const char* path, int32_t count, const CCC* records, int tabs, const RecordSource& source) {
    RecordWriter out(path, tabs);
    if (out.Open()) WriteColorConvChannels(out, count, records, source);
}

void DumpImageInfo(const char* path, int32_t count, const IMAGE_INFO* records, int tabs, const RecordSource& source) {
    RecordWriter out(path, tabs);
    if (!out.Open()) return;
    // Unlike the colour conversion records, a null array here leaves the count out of the log.
    if (!records) return out.Line("\t p_image_info = NULL\n");
    out.Field("\t image_info_num = %d\n", count);
    out.Line("\t p_image_info\n");
    for (int32_t i = 0; i < Shown(source, records, count, KOVA_IMAGE_NUM_MAX); ++i) {
        const IMAGE_INFO& image = records[i];
        out.Field("\t\t [%d]\n", i);
        out.Field("\t\t\t image_res_x = %d\n", image.image_res_x);
        out.Field("\t\t\t image_res_y = %d\n", image.image_res_y);
        out.Field("\t\t\t image_size_x = %d\n", image.image_size_x);
        out.Field("\t\t\t image_size_y = %d\n", image.image_size_y);
        out.Field("\t\t\t data_type = %d\n", image.data_type);
        out.Field("\t\t\t data_ch_num = %d\n", image.data_ch_num);
        out.ListOrNull("\t\t\t data_ch_code = ", image.p_data_ch_code,
                       Shown(source, image.p_data_ch_code, image.data_ch_num, KOVA_INK_NUM_MAX));
        out.Field("\t\t\t bytes_for_next_pixel = %d\n", image.bytes_for_next_pixel);
    }
}

void DumpConvInfo(const char* path, int32_t count, const CONV_INFO* records, int tabs, const RecordSource& source) {
    RecordWriter out(path, tabs);
    if (!out.Open()) return;
    if (!records) return out.Line("\t p_conv_info == NULL\n");
    out.Field("\t conv_info_num = %d\n", count);
    out.Line("\t p_conv_info\n");
    for (int32_t i = 0; i < Shown(source, records, count, KOVA_CONV_NUM_MAX); ++i) {
        const CONV_INFO& conversion = records[i];
        out.Field("\t\t [%d]\n", i);
        out.Field("\t\t\t image_index = %d\n", conversion.image_index);
        out.Field("\t\t\t out_ink_num = %d\n", conversion.out_ink_num);
        out.ListOrNull("\t\t\t p_out_ink_code = ", conversion.p_out_ink_code,
                       Shown(source, conversion.p_out_ink_code, conversion.out_ink_num, KOVA_INK_NUM_MAX));
        out.Field("\t\t\t color_reproduction = %d\n", conversion.color_reproduction);
        // The parameters belong to this conversion and are written below its fields, before the
        // next index.
        WriteCustomParams(out, conversion.custom_param_num, conversion.p_custom_param, source);
    }
}

}  // namespace kova
