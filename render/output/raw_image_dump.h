#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/util/file_object.h"
#include "include/kova/kova.h"
#include "render/output/band_descriptor.h"

namespace kova::render {

struct DumpImage {
    int32_t h_resolution = 0;
    int32_t v_resolution = 0;
    int32_t h_size = 0;  // pixels
    int32_t v_size = 0;  // lines
    std::vector<int32_t> ink_codes;
};

// A diagnostic copy of one image per page: raw files, and an INI-style description of the latest page. While it is
// disabled every call does nothing and succeeds. A file that cannot be written gives KOVA_ERR_OUTPUT.
class RawImageDump {
public:
    // Pages count from here.
    void Enable(bool enabled);

    // Each starts a page, whose file names begin with `prefix`. Dots get one file for each head; a line holds each
    // ink's row in turn.
    KovaErrorCode Open(const std::string& prefix, DumpImage image, int32_t head_num, int32_t bit_p_pixel);
    // The 8-bit planes of a conversion, laid out likewise.
    KovaErrorCode OpenConverted(const std::string& prefix, DumpImage image, int32_t conversion);
    // The same, described as planes of `plane_lines` lines when bytes_for_next_pixel is 1, else as whole pixels.
    KovaErrorCode OpenConvertedPlanes(const std::string& prefix, DumpImage image, int32_t plane_lines,
                                      int32_t bytes_for_next_pixel, int32_t conversion);

    // `heads` holds planes of the inks `ink_codes`; the dump's other inks are written blank.
    KovaErrorCode WriteHeads(std::span<const GroupPlanes> heads, std::span<const int32_t> ink_codes, int32_t first_line,
                             int32_t lines);
    KovaErrorCode WriteConverted(const GroupPlanes& channels, int32_t first_line, int32_t lines);

    // Fills the rest of the page with blank lines.
    KovaErrorCode Close();

private:
    enum class DataType { Heads = 0, Converted = 1 };

    struct Layout {
        DataType data_type = DataType::Converted;
        int32_t head_num = 1;
        int32_t bit_p_pixel = 8;
        int32_t byte_p_next_color = 0;
        int32_t bytes_for_next_pixel = 0;
        int32_t byte_p_next_line = 0;
        int32_t byte_width_p_color = 0;
    };

    static Layout RowLayout(const DumpImage& image, int32_t bit_p_pixel);

    KovaErrorCode StartPage(const std::string& prefix, DumpImage image, const Layout& layout, int32_t conversion);
    void Describe(FileObject& file) const;

    // A null plane is blank.
    KovaErrorCode WriteLines(size_t head, std::span<const uint8_t* const> planes, int32_t row_bytes,
                             int32_t line_stride, int32_t first_line, int32_t lines);

    bool m_Enabled = false;
    int32_t m_Page = 0;
    int32_t m_LinesWritten = 0;
    DumpImage m_Image;
    Layout m_Layout;
    std::vector<std::string> m_FileNames;  // by head
};

}  // namespace kova::render
