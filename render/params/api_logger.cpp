#include "render/params/api_logger.h"

#include <algorithm>
#include <cinttypes>
#include <functional>

#include "base/util/byte_order.h"
#include "render/params/page_description.h"

namespace kova::render {

// One entry of a log: the file stays open while it is written. An entry of a log that is off writes nothing.
class ApiLogger::Entry {
public:
    Entry(const PathText& path, bool wanted) : m_File(path.CStr(), FileMode::AppendText) {
        if (wanted && !path.Empty()) m_File.Open();
    }

    explicit operator bool() const { return m_File.IsOpen(); }

    void Write(const char* format, ...) KOVA_PRINTF_FORMAT(2, 3) {
        if (!m_File.IsOpen()) return;
        MessageText line;
        va_list arguments;
        va_start(arguments, format);
        line.VFormat(format, arguments);
        va_end(arguments);
        m_File.Puts(line.View());
    }

    void WriteValue(ParamType type, const void* value, int32_t count);
    void WriteList(const char* name, const FilledList& list);

    // The areas and records that the band's checks have read, which are those that may be shown.
    template <typename Record, typename WritePointers>
    void WriteBand(const HostBand<Record>& band, const HostReads& reads, WritePointers write_pointers);

private:
    FileObject m_File;
};

namespace {

constexpr int32_t VALUES_PER_LINE = 16;
constexpr int32_t VALUES_SHOWN = 160;

uintptr_t Address(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

const char* OrNull(const char* text) {
    return text ? text : "NULL";
}

// No band has more areas or records than a page has images; one that claims more is refused before they are read.
template <typename T>
std::span<const T> Records(const T* records, int32_t count) {
    return {records, records && count >= 0 && count <= KOVA_IMAGE_NUM_MAX ? static_cast<size_t>(count) : 0};
}

int64_t Height(const KOVA_RECT& rect) {
    return int64_t{rect.bottom} - rect.top;
}

// The height of the band's first area, as far as the record's own area holds lines of its image: a sampled band may
// pass its checks with a line below the image, and a column to the right of it.
int64_t LinesToDump(const HostBand<bandbmp_info2>& band, const bandbmp_info2& record, const IMAGE_INFO& image) {
    const auto areas = Records(band.areas, band.area_num);
    const auto own = static_cast<size_t>(record.area_info_index);
    if (own >= areas.size()) return 0;
    const KOVA_RECT& rect = areas[own].band_rect;
    const int64_t own_lines = std::min<int64_t>(Height(rect), int64_t{image.image_size_y} - rect.top);
    return std::max<int64_t>(std::min(Height(areas[0].band_rect), own_lines), 0);
}

int64_t OwnWidth(const HostBand<bandbmp_info2>& band, const bandbmp_info2& record, const IMAGE_INFO& image) {
    const auto areas = Records(band.areas, band.area_num);
    const auto own = static_cast<size_t>(record.area_info_index);
    if (own >= areas.size()) return 0;
    const KOVA_RECT& rect = areas[own].band_rect;
    return std::max<int64_t>(std::min(rect.right, image.image_size_x) - int64_t{rect.left}, 0);
}

// The bytes of a line from one channel's first sample to the end of its last, which is all that the halftoning reads
// of it. Ready-made dots are packed.
int64_t ChannelLineBytes(const IMAGE_INFO& image, int64_t width) {
    const int32_t pixel_size = image.bytes_for_next_pixel;
    if (pixel_size <= 0 || width <= 0) return HostLineBytes(image, 1, width);
    const int32_t sample_size = image.data_type < 0 ? 2 : 1;
    return (width - 1) * pixel_size + sample_size;
}

// One line of all channels at once: from the first of their samples, whichever channel that is, to the end of the
// last. Channels that the host left out have no samples.
struct PixelLine {
    const uint8_t* first = nullptr;
    int64_t bytes = 0;
};

PixelLine PixelLineOf(std::span<const uint8_t* const> channels, int64_t channel_bytes) {
    const std::less<const uint8_t*> before;
    PixelLine line;
    const uint8_t* last = nullptr;
    for (const uint8_t* channel : channels) {
        if (!channel) continue;
        if (!line.first || before(channel, line.first)) line.first = channel;
        if (!last || before(last, channel)) last = channel;
    }
    if (line.first) line.bytes = static_cast<int64_t>(Address(last) - Address(line.first)) + channel_bytes;
    return line;
}

bool WriteZeros(FileObject& file, size_t count) {
    static constexpr uint8_t ZEROS[4096] = {};
    while (count > 0) {
        const size_t written = file.Write(ZEROS, std::min(count, sizeof(ZEROS)));
        if (written == 0) return false;
        count -= written;
    }
    return true;
}

bool IsPlanar(const IMAGE_INFO& image) {
    const int32_t sample_size = image.data_type < 0 ? 2 : 1;
    return image.bytes_for_next_pixel < image.data_ch_num * sample_size;
}

}  // namespace

void ApiLogger::Entry::WriteValue(ParamType type, const void* value, int32_t count) {
    if (!*this || type == ParamType::Undefined) return;
    if (!value) return Write("\t p_value = NULL\n");
    if (type == ParamType::Text)
        return Write("\t p_value = %.*s\n", std::max(count, 0), static_cast<const char*>(value));

    const auto* bytes = static_cast<const uint8_t*>(value);
    Write("\t p_value = ");
    for (int32_t i = 0; i < std::min(count, VALUES_SHOWN); ++i) {
        if (i > 0 && i % VALUES_PER_LINE == 0) Write("\n\t\t\t ");
        if (type == ParamType::Uint08Array) {
            Write("%02X ", bytes[i]);
        } else {
            Write("%d ", Load<int32_t>(bytes + static_cast<size_t>(i) * sizeof(int32_t), NATIVE_BYTE_ORDER));
        }
    }
    Write("\n");
    if (count > VALUES_SHOWN) Write("\t\t\t ...(more data exist)\n");
}

void ApiLogger::Entry::WriteList(const char* name, const FilledList& list) {
    if (!list.values) Write("\t %s = NULL\n", name);
    if (!list.count) return Write("\t p_data_num = NULL\n");
    Write("\t p_data_num = %d\n", *list.count);
    if (!*this || !list.values || !list.filled) return;
    for (int32_t i = 0; i < *list.count; ++i) Write("\t %s[%d] = %d\n", name, i, list.values[i]);
}

template <typename Record, typename WritePointers>
void ApiLogger::Entry::WriteBand(const HostBand<Record>& band, const HostReads& reads, WritePointers write_pointers) {
    if (!*this) return;
    if (!band.areas) Write("\t p_area_info == NULL\n");
    for (int32_t i = 0; const area_info& area : Records(band.areas, band.area_num)) {
        if (reads.Covers(&area, sizeof(area))) {
            Write("\t p_area_info[%d]\n", i);
            for (const auto& [name, rect] : {std::pair("band", area.band_rect), std::pair("clip", area.clip_rect)})
                Write("\t\t %s_rect%d = {(%d,%d),(%d,%d)}\n", name, i, rect.left, rect.top, rect.right, rect.bottom);
        }
        ++i;
    }

    Write(band.records ? "\t p_bandbmp_info\n" : "\t p_bandbmp_info == NULL\n");
    for (int32_t i = 0; const Record& record : Records(band.records, band.record_num)) {
        if (!reads.Covers(&record, sizeof(record))) break;
        Write("\t\t [%d]\n", i);
        write_pointers(static_cast<size_t>(i), record);
        Write("\t\t\t bytes_for_next_line%d = %d\n", i, record.bytes_for_next_line);
        Write("\t\t\t area_info_index%d = %d\n", i, record.area_info_index);
        ++i;
    }
}

ApiLogger::Entry ApiLogger::OpenEntry(const PathText& path) const {
    return {path, IsLevel(LOG_LEVEL_API)};
}

bool ApiLogger::SetLogFolder(const char* directory) {
    if (!m_Core.EnableErrStrInfo(directory)) return false;
    const char* prefix = m_Core.GetLogPrefix();
    m_ApiLogPath.Format("%s%s", prefix, "API.log");
    m_HalftoneLogPath.Format("%sHTO.log", prefix);
    m_InkAmountLogPath.Format("%sIKO.log", prefix);
    m_TableLogPath.Format("%sTableInfo.log", prefix);
    m_OperationLogPath.Format("%sOp.log", prefix);
    m_BandDumpPrefix.Format("%sIMG", prefix);
    m_HalftoneDumpPrefix.Format("%sHTO", prefix);
    return true;
}

void ApiLogger::ReportFormat(const char* format, ...) {
    MessageText message;
    va_list arguments;
    va_start(arguments, format);
    message.VFormat(format, arguments);
    va_end(arguments);
    Report(message.CStr());
}

void ApiLogger::DumpLines(const PathText& prefix, char kind, int32_t index, std::optional<int32_t> channel,
                          const uint8_t* first_line, int32_t stride, int64_t lines, int64_t line_bytes) const {
    if (!first_line || stride <= 0 || lines <= 0 || lines > INT32_MAX / stride) return;
    FixedText<16> repeat_part;
    FixedText<16> channel_part;
    if (m_RepeatCounter > 0) repeat_part.Format("_r%d", m_RepeatCounter);
    if (channel) channel_part.Format("_c%d", *channel);

    PathText path;
    if (!path.Format("%s_p%d%s_%c%d%s.dat", prefix.CStr(), m_PageCounter, repeat_part.CStr(), kind, index,
                     channel_part.CStr())) {
        return;
    }
    FileObject file(path.CStr(), FileMode::AppendBinary);
    if (!file.Open()) return;
    const auto copied = static_cast<size_t>(std::clamp<int64_t>(line_bytes, 0, stride));
    for (int64_t line = 0; line < lines; ++line) {
        if (file.Write(first_line + line * stride, copied) != copied) return;
        if (line + 1 < lines && !WriteZeros(file, static_cast<size_t>(stride) - copied)) return;
    }
}

void ApiLogger::LogRasterCallback(const PathText& path, const char* name, const RasterPlanes& planes) const {
    Entry entry = OpenEntry(path);
    if (!entry) return;
    const KOVA_RECT& rect = planes.data_rect;
    entry.Write("%s\n", name);
    for (int32_t i = 0; i < planes.ink_num; ++i)
        entry.Write("\t pp_data[%d] = %" PRIXPTR "\n", i, Address(planes.pp_data[i]));
    entry.Write("\t ink_num = %d\n", planes.ink_num);
    entry.Write("\t p_ink_order = ");
    for (int32_t i = 0; i < planes.ink_num; ++i) entry.Write("%d ", planes.p_ink_order[i]);
    entry.Write("\n");
    entry.Write("\t p_data_rect = {left = %d, top = %d, right = %d, bottom = %d}\n", rect.left, rect.top, rect.right,
                rect.bottom);
    entry.Write("\t bit_per_pixel = %d\n", planes.bit_per_pixel);
    entry.Write("\t bytes_for_next_line = %d\n", planes.bytes_for_next_line);
    entry.Write("\t layer_number = %d\n\n", planes.layer_number);
}

void ApiLogger::LogHalftoneCallback(const RasterPlanes& planes) const {
    LogRasterCallback(m_HalftoneLogPath, "CallBack_Halftone", planes);
    if (!IsLevel(LOG_LEVEL_DATA)) return;
    for (int32_t ink = 0; ink < planes.ink_num; ++ink) {
        DumpLines(m_HalftoneDumpPrefix, 'g', planes.layer_number, ink, planes.pp_data[ink], planes.bytes_for_next_line,
                  Height(planes.data_rect), planes.bytes_for_next_line);
    }
}

void ApiLogger::LogInkAmountCallback(const RasterPlanes& planes) const {
    LogRasterCallback(m_InkAmountLogPath, "CallBack_InkAmount", planes);
}

void ApiLogger::LogCall(const char* name) const {
    OpenEntry(m_ApiLogPath).Write("[%s]\n", name);
}

void ApiLogger::LogCreateInstance(const char* ini_path) const {
    OpenEntry(m_ApiLogPath).Write("[KOVA_CreateInstance]\n\t p_ini_filepath = %s\n", OrNull(ini_path));
}

void ApiLogger::LogCreateInstance2(const char* ini_path, int32_t spool_func_type) const {
    OpenEntry(m_ApiLogPath)
        .Write("[CreateInstance2]\n\t p_ini_filepath = %s\n\t spool_func_type = %d\n", OrNull(ini_path),
               spool_func_type);
}

void ApiLogger::LogStartJob() {
    m_PageCounter = 0;
    LogCall("KOVA_StartJob");
}

void ApiLogger::CountStartPage(const BASE_INFO* base_info, const IMAGE_INFO* image_info, const CONV_INFO* conv_info) {
    if (base_info && image_info && conv_info && !m_InRepeatMode) ++m_PageCounter;
}

void ApiLogger::LogStartPage(const BASE_INFO* base_info, int32_t image_info_num, const IMAGE_INFO* image_info,
                             int32_t conv_info_num, const CONV_INFO* conv_info, const RecordSource& source) const {
    if (!base_info || !image_info || !conv_info || !IsLevel(LOG_LEVEL_API)) return;
    LogCall("KOVA_StartPage");
    DumpBaseInfo(m_ApiLogPath.CStr(), base_info, 0, source);
    DumpImageInfo(m_ApiLogPath.CStr(), image_info_num, image_info, 0, source);
    DumpConvInfo(m_ApiLogPath.CStr(), conv_info_num, conv_info, 0, source);
}

void ApiLogger::LogEndPage(int32_t terminate) const {
    OpenEntry(m_ApiLogPath).Write("[KOVA_EndPage]\n\t terminate = %d\n", terminate);
}

void ApiLogger::LogStartRepeatMode() {
    ++m_PageCounter;
    m_InRepeatMode = true;
    m_RepeatCounter = 1;
    LogCall("KOVA_StartRepeatMode");
}

void ApiLogger::LogDoRepeat() {
    ++m_RepeatCounter;
    LogCall("KOVA_DoRepeat");
}

void ApiLogger::LogEndRepeatMode() {
    m_InRepeatMode = false;
    m_RepeatCounter = 0;
    LogCall("KOVA_EndRepeatMode");
}

void ApiLogger::LogBandOut(const HostBand<bandbmp_info>& band, const HostReads& reads) const {
    Entry entry = OpenEntry(m_ApiLogPath);
    entry.Write("[KOVA_BandOut]\n");
    entry.WriteBand(band, reads, [&](size_t, const bandbmp_info& record) {
        if (!record.p_bits) return entry.Write("\t\t\t p_bits = NULL\n");
        entry.Write("\t\t\t p_bits = %" PRIXPTR "\n", Address(record.p_bits));
    });
}

void ApiLogger::LogBandOut2(const HostBand<bandbmp_info2>& band, std::span<const IMAGE_INFO> images,
                            const HostReads& reads) const {
    Entry entry = OpenEntry(m_ApiLogPath);
    entry.Write("[KOVA_BandOut2]\n");
    entry.WriteBand(band, reads, [&](size_t i, const bandbmp_info2& record) {
        if (!record.pp_bits) return entry.Write("\t\t\t pp_bits = NULL\n");
        const auto read = [&](int32_t channel) { return reads.Covers(&record.pp_bits[channel], sizeof(uint8_t*)); };
        if (i >= images.size()) {
            if (read(0)) entry.Write("\t\t\t pp_bits[%d] = %" PRIXPTR "\n", 0, Address(*record.pp_bits));
            return;
        }
        entry.Write("\t\t\t pp_bits\n");
        for (int32_t channel = 0; channel < images[i].data_ch_num && read(channel); ++channel)
            entry.Write("\t\t\t\t [%d] = %" PRIXPTR "\n", channel, Address(record.pp_bits[channel]));
    });
}

void ApiLogger::DumpBand(BandDump how, const HostBand<bandbmp_info2>& band, std::span<const IMAGE_INFO> images) const {
    if (how == BandDump::None || !IsLevel(LOG_LEVEL_DATA)) return;
    if (how == BandDump::AsLaidOut && band.record_num != std::ssize(images)) return;
    const auto records = Records(band.records, band.record_num);
    for (size_t i = 0; i < std::min(records.size(), images.size()); ++i) {
        const bandbmp_info2& record = records[i];
        const IMAGE_INFO& image = images[i];
        if (!record.pp_bits) continue;
        const auto index = static_cast<int32_t>(i);
        const std::span channels(record.pp_bits, static_cast<size_t>(image.data_ch_num));
        const int64_t lines = LinesToDump(band, record, image);
        const int64_t channel_bytes = ChannelLineBytes(image, OwnWidth(band, record, image));
        const PixelLine pixels = PixelLineOf(channels, channel_bytes);
        // Channels that lie further apart than a pixel may be in memories of their own.
        const bool one_file = how == BandDump::Interleaved ||
                              (!IsPlanar(image) && pixels.bytes - channel_bytes < image.bytes_for_next_pixel);
        if (one_file) {
            DumpLines(m_BandDumpPrefix, 'i', index, std::nullopt, pixels.first, record.bytes_for_next_line, lines,
                      pixels.bytes);
            continue;
        }
        for (int32_t channel = 0; channel < image.data_ch_num; ++channel) {
            DumpLines(m_BandDumpPrefix, 'i', index, channel, channels[static_cast<size_t>(channel)],
                      record.bytes_for_next_line, lines, channel_bytes);
        }
    }
}

void ApiLogger::LogSetValue(int32_t param_id, ParamType type, const void* value, int32_t count,
                            const HostReads& reads) const {
    Entry entry = OpenEntry(m_ApiLogPath);
    entry.Write("[KOVA_SetValue]\n\t param_id = %d\n\t value_num = %d\n", param_id, count);
    const size_t value_size = type == ParamType::Uint08Array || type == ParamType::Text ? 1 : sizeof(int32_t);
    const auto bytes = static_cast<size_t>(std::min<uint64_t>(std::max(count, 0) * uint64_t{value_size}, SIZE_MAX));
    entry.WriteValue(type, value, static_cast<int32_t>(reads.ReadFrom(value, bytes) / value_size));
}

void ApiLogger::LogGetValue(int32_t param_id, ParamType type, const void* value, const int32_t* count,
                            bool filled) const {
    Entry entry = OpenEntry(m_ApiLogPath);
    entry.Write("[KOVA_GetValue]\n\t param_id = %d\n", param_id);
    if (!count) return entry.Write("\t p_value_num = NULL\n");
    entry.Write("\t p_value_num = %d\n", *count);
    // The count of a failed call is not the buffer's.
    entry.WriteValue(type, value, filled ? *count : 0);
}

void ApiLogger::LogEnumPmIndex(const FilledList& list) const {
    Entry entry = OpenEntry(m_ApiLogPath);
    entry.Write("[KOVA_EnumPmIndex]\n");
    entry.WriteList("p_pm_index", list);
}

void ApiLogger::LogEnumPmInfoID(const FilledList& list) const {
    Entry entry = OpenEntry(m_ApiLogPath);
    entry.Write("[KOVA_EnumPmInfoID]\n");
    entry.WriteList("p_param_id", list);
}

void ApiLogger::LogGetPmInfoValue(int32_t pmindex, int32_t param_id, const FilledList& list) const {
    Entry entry = OpenEntry(m_ApiLogPath);
    entry.Write("[KOVA_GetPmInfoValue]\n\t pmindex = %d\n\t param_id = %d\n", pmindex, param_id);
    entry.WriteList("p_value", list);
}

void ApiLogger::LogReturnCode(KovaErrorCode code) const {
    OpenEntry(m_ApiLogPath).Write("\t return_code = %Xh(%d)\n\n", static_cast<unsigned>(code), code);
}

}  // namespace kova::render
