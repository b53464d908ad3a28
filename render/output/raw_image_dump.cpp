#include "render/output/raw_image_dump.h"

#include <algorithm>
#include <utility>

#include "base/util/arithmetic.h"
#include "base/util/log_core.h"
#include "base/util/memory.h"
#include "base/util/text.h"

namespace kova::render {
namespace {

constexpr int32_t MAX_HEADS = 20;

int32_t SaturatedProduct(int64_t a, int64_t b) {
    return SaturatingCast(static_cast<double>(a * b));
}

}  // namespace

void RawImageDump::Enable(bool enabled) {
    m_Enabled = enabled;
    m_Page = 0;
    m_FileNames.clear();
}

RawImageDump::Layout RawImageDump::RowLayout(const DumpImage& image, int32_t bit_p_pixel) {
    const int32_t row_bytes = CeilDiv(SaturatedProduct(image.h_size, bit_p_pixel), 8);
    return {.bit_p_pixel = bit_p_pixel,
            .byte_p_next_color = row_bytes,
            .byte_p_next_line = SaturatedProduct(row_bytes, std::ssize(image.ink_codes)),
            .byte_width_p_color = row_bytes};
}

KovaErrorCode RawImageDump::Open(const std::string& prefix, DumpImage image, int32_t head_num, int32_t bit_p_pixel) {
    Layout layout = RowLayout(image, bit_p_pixel);
    layout.data_type = DataType::Heads;
    layout.head_num = head_num;
    return StartPage(prefix, std::move(image), layout, 0);
}

KovaErrorCode RawImageDump::OpenConverted(const std::string& prefix, DumpImage image, int32_t conversion) {
    const Layout layout = RowLayout(image, 8);
    return StartPage(prefix, std::move(image), layout, conversion);
}

KovaErrorCode RawImageDump::OpenConvertedPlanes(const std::string& prefix, DumpImage image, int32_t plane_lines,
                                                int32_t bytes_for_next_pixel, int32_t conversion) {
    const bool planar = bytes_for_next_pixel == 1;
    Layout layout = RowLayout(image, 8);
    layout.bytes_for_next_pixel = bytes_for_next_pixel;
    layout.byte_p_next_color = planar ? SaturatedProduct(plane_lines, image.h_size) : 1;
    if (planar) layout.byte_p_next_line = image.h_size;
    return StartPage(prefix, std::move(image), layout, conversion);
}

KovaErrorCode RawImageDump::StartPage(const std::string& prefix, DumpImage image, const Layout& layout,
                                      int32_t conversion) {
    if (!m_Enabled) return KOVA_OK;
    ++m_Page;
    m_LinesWritten = 0;
    m_Image = std::move(image);
    m_Layout = layout;
    m_FileNames.clear();

    PathText stem;
    PathText path;
    const bool named = stem.Format("%s%dx%d_%dbit_%dc", prefix.c_str(), m_Image.h_size, m_Image.v_size,
                                   layout.bit_p_pixel, static_cast<int>(m_Image.ink_codes.size())) &&
                       path.Format("%s.ini", stem.CStr());
    FileObject description(path.CStr(), FileMode::Write);
    if (!named || !description.Open()) return KOVA_ERR_OUTPUT;
    Describe(description);
    if (layout.head_num > MAX_HEADS) return KOVA_ERR_OUTPUT;

    const bool heads = layout.data_type == DataType::Heads;
    for (int32_t head = 0; head < layout.head_num; ++head) {
        path.Format(heads ? "%s_%dh_%dp.RAW" : "%s_%d_%dp.RAW", stem.CStr(), heads ? head : conversion, m_Page);
        if (!FileObject(path.CStr(), FileMode::WriteBinary).Open()) return KOVA_ERR_OUTPUT;
        m_FileNames.emplace_back(path.View());
        LogCore::WriteFormat(description, 0, heads ? "head%d_page%d_filename=%s\n" : "conv%d_page%d_filename=%s\n",
                             head, m_Page, path.CStr());
    }
    return description.Puts("\n") && description.Close() ? KOVA_OK : KOVA_ERR_OUTPUT;
}

void RawImageDump::Describe(FileObject& file) const {
    const std::pair<const char*, int32_t> values[] = {
        {"data_type", static_cast<int32_t>(m_Layout.data_type)},
        {"h_resolution", m_Image.h_resolution},
        {"v_resolution", m_Image.v_resolution},
        {"h_size", m_Image.h_size},
        {"v_size", m_Image.v_size},
        {"head_num", m_Layout.head_num},
        {"bit_p_pixel", m_Layout.bit_p_pixel},
        {"byte_p_next_color", m_Layout.byte_p_next_color},
        {"bytes_for_next_pixel", m_Layout.bytes_for_next_pixel},
        {"byte_p_next_line", m_Layout.byte_p_next_line},
        {"byte_width_p_color", m_Layout.byte_width_p_color},
        {"ink_num", static_cast<int32_t>(m_Image.ink_codes.size())},
    };
    LogCore::WriteFormat(file, 0, "[Information_Page_%d]\n\n", m_Page);
    for (const auto& [key, value] : values) LogCore::WriteFormat(file, 0, "%s=%d\n", key, value);
    int ink = 0;
    for (const int32_t code : m_Image.ink_codes) LogCore::WriteFormat(file, 0, "ink_code[%d]=%d\n", ink++, code);
    file.Puts("\n\n");
}

KovaErrorCode RawImageDump::WriteHeads(std::span<const GroupPlanes> heads, std::span<const int32_t> ink_codes,
                                       int32_t first_line, int32_t lines) {
    for (size_t head = 0; m_Enabled && head < heads.size(); ++head) {
        const GroupPlanes& source = heads[head];
        if (!source.data) return KOVA_ERR_PARAM;
        std::vector<const uint8_t*> planes;
        for (const int32_t code : m_Image.ink_codes) {
            const int position = FindIdIndex(ink_codes, code);
            planes.push_back(position < 0 ? nullptr : source.Plane(position));
        }
        if (const KovaErrorCode code =
                WriteLines(head, planes, source.line_bytes, m_Layout.byte_p_next_line, first_line, lines)) {
            return code;
        }
    }
    return KOVA_OK;
}

KovaErrorCode RawImageDump::WriteConverted(const GroupPlanes& channels, int32_t first_line, int32_t lines) {
    if (!m_Enabled) return KOVA_OK;
    if (!channels.data) return KOVA_ERR_PARAM;
    std::vector<const uint8_t*> planes(static_cast<size_t>(std::max(channels.ink_count, 0)));
    for (size_t channel = 0; channel < planes.size(); ++channel)
        planes[channel] = channels.Plane(static_cast<int32_t>(channel));
    return WriteLines(0, planes, channels.line_bytes, channels.line_bytes * channels.ink_count, first_line, lines);
}

KovaErrorCode RawImageDump::Close() {
    const int32_t first_line = m_LinesWritten;
    if (!m_Enabled || first_line >= m_Image.v_size) return KOVA_OK;
    const std::vector<const uint8_t*> blank_planes(m_Image.ink_codes.size());
    for (size_t head = 0; head < m_FileNames.size(); ++head) {
        if (const KovaErrorCode code = WriteLines(head, blank_planes, m_Layout.byte_width_p_color,
                                                  m_Layout.byte_p_next_line, first_line, m_Image.v_size - first_line)) {
            return code;
        }
    }
    return KOVA_OK;
}

KovaErrorCode RawImageDump::WriteLines(size_t head, std::span<const uint8_t* const> planes, int32_t row_bytes,
                                       int32_t line_stride, int32_t first_line, int32_t lines) {
    if (head >= m_FileNames.size()) return KOVA_ERR_OUTPUT;
    FileObject file(m_FileNames[head].c_str(), FileMode::UpdateBinary);
    if (!file.Open()) return KOVA_ERR_OUTPUT;

    const std::vector<uint8_t> blank(row_bytes);
    for (int32_t line = 0; line < lines; ++line) {
        if (file.Seek((int64_t{first_line} + line) * line_stride, SEEK_SET) != 0) return KOVA_ERR_OUTPUT;
        for (const uint8_t* plane : planes) {
            const uint8_t* row = plane ? plane + line * blank.size() : blank.data();
            if (file.Write(row, blank.size()) != blank.size()) return KOVA_ERR_OUTPUT;
        }
    }
    m_LinesWritten = first_line + lines;
    return file.Close() ? KOVA_OK : KOVA_ERR_OUTPUT;
}

}  // namespace kova::render
