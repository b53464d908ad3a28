/*
 * Parses a table of line segments and evaluates them for an ink code, a dot size and a measured
 * value. ParseInkResource checks the rows and segments once, before it hands out a resource. Each
 * later lookup goes from key to row, from column to segment offset and from there to four
 * coordinates, all read afresh from the bytes, which must therefore outlive the InkResource.
 */
#include "halftone/resources/ink_resource.h"

#include "halftone/resources/resource_format.h"

namespace kova::halftone {
namespace {

constexpr DetailCode BAD_VERSION = ResourceCode(4652);
constexpr DetailCode BAD_FORMAT = ResourceCode(4653);
constexpr DetailCode NO_SUCH_COLUMN = ResourceCode(4654);
constexpr DetailCode VERTICAL_SEGMENT = ResourceCode(4655);

constexpr std::string_view SIGNATURE = "\xA9\x81\x55\x27\x40\xAA\x35\x4A";
constexpr uint16_t VERSION = 1;
constexpr uint8_t FORMAT = 1;
constexpr size_t SHAPE_OFFSET = 18;
constexpr size_t ROWS_OFFSET = 32;
constexpr int32_t WEIGHT_BIAS = 32768;

// A row is a key and a segment offset for each column.
ByteReader RowAt(const InkResource& resource, int32_t row) {
    // The extra field is the row's key. With 4 columns a row takes 10 bytes, so row 3 starts at 32
    // + 3 * 5 * 2 = 62.
    const auto fields = static_cast<size_t>(row) * (static_cast<size_t>(resource.column_count) + 1);
    return ReadResourceAt(resource.bytes, ROWS_OFFSET + fields * sizeof(int16_t));
}

// 0 without a row of that key or a segment in that column.
int32_t SegmentOffset(const InkResource& resource, int32_t key, int32_t column) {
    for (int32_t row = 0; row < resource.row_count; ++row) {
        ByteReader in = RowAt(resource, row);
        if (in.S16() != key) continue;
        in.Skip(static_cast<uint64_t>(column), sizeof(int16_t));
        return in.S16();
    }
    return 0;
}

std::optional<InkSegment> ReadSegment(const InkResource& resource, int32_t offset) {
    ByteReader in = ReadResourceAt(resource.bytes, static_cast<uint64_t>(offset));
    // Braced initialisers run left to right, so the reads follow the stored order x0, y0, x1, y1.
    const InkSegment segment{in.S16(), in.S16(), in.S16(), in.S16()};
    return in.Ok() ? std::optional(segment) : std::nullopt;
}

bool AllSegmentsInside(const InkResource& resource) {
    for (int32_t row = 0; row < resource.row_count; ++row) {
        const int32_t key = RowAt(resource, row).S16();
        // A column without a segment has offset 0 and reads the eight signature bytes, so it
        // passes here.
        for (int32_t column = 0; column < resource.column_count; ++column)
            if (!ReadSegment(resource, SegmentOffset(resource, key, column))) return false;
    }
    return true;
}

}  // namespace

std::optional<InkSegment> InkResource::InkResourceSegment(int32_t ink_code, int32_t dot_size) const {
    // A column past the last would otherwise read into the next row.
    if (dot_size < 0 || dot_size >= column_count) return build.Fail(NO_SUCH_COLUMN);
    const int32_t offset = SegmentOffset(*this, ink_code, dot_size);
    return offset == 0 ? std::nullopt : ReadSegment(*this, offset);
}

int32_t InkResource::InkResourceInterpolate(int32_t ink_code, int32_t dot_size, int32_t value) const {
    const auto segment = InkResourceSegment(ink_code, dot_size);
    if (!segment || value < 0 || value > UINT8_MAX) return -1;
    const auto [x0, y0, x1, y1] = *segment;
    if (x0 == x1) {
        build.Fail(VERTICAL_SEGMENT);
        return -1;
    }
    // The numerator and the result both wrap at 32 bits.
    const auto numerator = static_cast<int32_t>((int64_t{x1 - value} * y0 + int64_t{value - x0} * y1) * 256);
    // For a line from (0, 0) to (255, 100) and value 51, the numerator is 51 * 100 * 256 =
    // 1305600; divided by 255 that is 5120, and the bias makes it 37888. A value outside x0 to x1
    // extends the line and is not clamped.
    return static_cast<int32_t>(int64_t{numerator} / (x1 - x0) + WEIGHT_BIAS);
}

std::optional<InkResource> ParseInkResource(std::span<const uint8_t> bytes, EngineBuild build) {
    if (!HasSignature(bytes, SIGNATURE, 0)) return build.Fail(NOT_AN_INK_RESOURCE);
    if (ReadResourceAt(bytes, VERSION_OFFSET).U16() != VERSION) return build.Fail(BAD_VERSION);
    ByteReader in = ReadResourceAt(bytes, SHAPE_OFFSET);
    const InkResource resource{bytes, in.U8(), in.U8(), build};
    if (in.U8() != FORMAT) return build.Fail(BAD_FORMAT);
    // Row number row_count would start just past the last row, so reaching it shows that the rows
    // fit before their segments are followed.
    if (!RowAt(resource, resource.row_count).Ok() || !AllSegmentsInside(resource)) return std::nullopt;
    return resource;
}

}  // namespace kova::halftone
