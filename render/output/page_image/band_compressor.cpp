/*
 * Packs a band of pixels into one chunk: a header of 8 bytes, a table with the size of each plane
 * row, then the rows. Compress checks the format and the room in the buffer before it writes,
 * since EncodePlaneRows has no bounds check and relies on MaxSize. Gray rows are stored as they
 * are, while those of other types go through PlaneRowCoder one plane at a time.
 */
#include "render/output/page_image/band_compressor.h"

#include <algorithm>
#include <array>

#include "base/util/byte_order.h"
#include "render/output/page_image/plane_row_coder.h"

namespace kova::render {
namespace {

constexpr uint8_t CHUNK_MARKER = 0xFF;
constexpr size_t HEADER_SIZE = 8;
constexpr size_t SIZE_ENTRY_BYTES = sizeof(uint32_t);
constexpr uint64_t LONGEST_CODE_BITS = 13;

struct ChunkFormat {
    PixelType type;
    uint8_t image_mode;
    uint8_t flags;
};

constexpr std::array<ChunkFormat, 4> CHUNK_FORMATS = {{
    {PixelType::Cmyk, 0, 0},
    {PixelType::Rgbx, 1, 0},
    {InkPixelType(4), 2, 0x80},
    {PixelType::Gray, 33, 0},
}};

// Writes the size table and, behind it, the rows. Returns their end.
uint8_t* EncodePlaneRows(const ImageView& view, uint8_t* size_table, PlaneRowCoder& coder) {
    const int32_t planes = BytesPerPixel(view.type);
    const auto width = static_cast<size_t>(view.width);
    // The table's length is known beforehand, so the rows can be written behind it while it is
    // being filled: 10 lines of 4 planes take 160 bytes.
    uint8_t* out = size_table + SIZE_ENTRY_BYTES * planes * view.lines;
    coder.SetWidth(width);
    for (int32_t line = 0; line < view.lines; ++line) {
        for (int32_t plane = 0; plane < planes; ++plane) {
            const auto row = view.type == PixelType::Gray ? std::span(view.Line(line), width)
                                                          : coder.Encode(view.Line(line) + plane);
            out = std::copy(row.begin(), row.end(), out);
            StoreBig(size_table, static_cast<uint32_t>(row.size()));
            size_table += SIZE_ENTRY_BYTES;
        }
    }
    return out;
}

}  // namespace

bool BandCompressor::HasChunkForm(PixelType type) {
    return std::ranges::find(CHUNK_FORMATS, type, &ChunkFormat::type) != CHUNK_FORMATS.end();
}

uint64_t BandCompressor::MaxSize(const ImageView& view) {
    // Allows width + 1 codes of the longest kind. A width of 7 gives 8 * 13 / 8 = 13 bytes a row,
    // so 10 lines of 4 planes need 8 + (13 + 4) * 40 = 688. An uncoded gray row fits as well.
    const uint64_t row_size = (view.width + uint64_t{1}) * LONGEST_CODE_BITS / 8;
    return HEADER_SIZE + (row_size + SIZE_ENTRY_BYTES) * BytesPerPixel(view.type) * view.lines;
}

KovaErrorCode BandCompressor::Compress(const ImageView& view, std::span<uint8_t> buffer, size_t& size) {
    PlaneRowCoder coder;
    return Compress(view, buffer, size, coder);
}

KovaErrorCode BandCompressor::Compress(const ImageView& view, std::span<uint8_t> buffer, size_t& size,
                                       PlaneRowCoder& coder) {
    // A refused call thus leaves a size of 0.
    size = 0;
    const auto format = std::ranges::find(CHUNK_FORMATS, view.type, &ChunkFormat::type);
    // MaxSize comes last because it needs a known type and a positive width and line count.
    if (format == CHUNK_FORMATS.end() || view.width < 1 || view.lines < 1 || buffer.size() < MaxSize(view)) {
        return KOVA_ERR_PARAM;
    }

    const uint8_t header[] = {CHUNK_MARKER, format->image_mode, static_cast<uint8_t>(BytesPerPixel(view.type)),
                              format->flags};
    // The line count fills the header's last four bytes, high byte first.
    StoreBig(std::ranges::copy(header, buffer.data()).out, view.lines);
    size = static_cast<size_t>(EncodePlaneRows(view, &buffer[HEADER_SIZE], coder) - buffer.data());
    return KOVA_OK;
}

}  // namespace kova::render
