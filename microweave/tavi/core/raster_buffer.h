#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "microweave/tavi/core/plane_packer.h"

namespace kova::microweave {

// A ring of the page's last rasters, split into planes and moved to the page's left offset, so that a pass can fetch
// what any nozzle prints. A raster has one line for each sub-row of each nozzle row.
class RasterBuffer {
public:
    struct Shape {
        int32_t line_bytes;
        int32_t rows;
        int32_t sub_rows;
        int32_t ring_size;
    };

    // Zero bytes at the two ends of a plane's line.
    struct Blanks {
        int32_t left;
        int32_t right;
    };

    struct Line {
        const uint8_t* bytes;
        Blanks blanks;
    };

    // The bytes of a plane's line that a pass sends, an even number, and the dot at which plane 0's first one prints.
    struct Extent {
        int32_t offset;
        int32_t width;
        int64_t position;
    };

    RasterBuffer(const TaviEnvironment& environment, const BufferParams& params, const Shape& shape);

    const PlaneLayout& Layout() const { return m_Layout; }
    // No extent is wider.
    int32_t MaxWidth() const { return m_Stride + 1; }

    // Empties the ring. Gives the part of the left offset that is less than a byte, in dots.
    int32_t StartPage(int32_t left_offset);

    // Each adds the next raster. `lines` go by sub-row, then by row; a missing or null one is blank. Tells whether the
    // raster has a dot.
    bool StoreRaster(std::span<const uint8_t* const> lines);
    void StoreBlankRaster() { StoreRaster({}); }
    int64_t RastersStored() const { return m_RastersStored; }

    // None for a line without a dot in that plane. A raster that is not in the ring throws ERR_RESOURCE_UNUSABLE: the
    // ring is too small for the pattern.
    std::optional<Line> GetRow(int64_t raster, int32_t row, int32_t sub_row, int32_t plane) const;
    // What holds the dots of lines that have at least these blanks.
    Extent GetExtent(Blanks least) const;

    // The ring keeps no index of its rasters' contents, so these two find nothing.
    std::optional<int64_t> FindDataRaster(int64_t /*first*/, int64_t /*count*/) const { return std::nullopt; }
    int64_t CountBlankRasters(int64_t /*first*/, int64_t /*count*/, size_t /*ink*/) const { return 0; }

private:
    int32_t LineCount() const { return m_Shape.rows * m_Shape.sub_rows; }
    size_t LineIndex(int64_t raster, int32_t line) const;
    size_t PlaneIndex(size_t line_index, int32_t plane) const;
    uint8_t* PlaneStart(size_t plane_index) const;
    void StorePlane(std::span<const uint8_t> line, size_t line_index, int32_t plane);

    const TaviEnvironment& m_Environment;
    PlaneLayout m_Layout;
    Shape m_Shape;
    int32_t m_Stride;  // of a plane's line, whose last byte is always 0
    PlanePacker m_Packer;
    EngineBuffer<uint8_t> m_Bytes;
    EngineBuffer<Blanks> m_Blanks;
    EngineBuffer<bool> m_Present;

    // The left offset: whole groups, in dots, then source bytes, then dots.
    int32_t m_HorizontalStart = 0;
    int32_t m_ByteOffset = 0;
    int32_t m_Shift = 0;
    int64_t m_RastersStored = 0;
};

}  // namespace kova::microweave
