#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "halftone/frontend/band/line_layout.h"

namespace kova::halftone {

// The lines of the CCC images, one int32 per pixel: [record x HT_PROCESS_LINES + line].
using CccLineTable = std::array<int32_t*, KOVA_CCC_NUM_MAX * HT_PROCESS_LINES>;

// Stands in a CCC line where there is no image; no conversion has this value.
inline constexpr int32_t CCC_OUTSIDE = 512;

// The form of a produced line.
struct LineFormat {
    int32_t pixel_bits;
    int64_t bytes;
};

// A colour-convert channel (CCC) is an image whose values choose a conversion for each pixel. The mask clears what
// this handle's conversion produced for the pixels of the others.
class CccMask {
public:
    // Inactive: it has no records and masks nothing.
    CccMask() = default;

    // Inactive unless a record names the handle's conversion. Throws a KovaException.
    static CccMask SetupColourConvertChannels(const SetupRequest& request, const LineLayout& layout);

    int32_t RecordCount() const { return static_cast<int32_t>(m_Values.size()); }
    int32_t Width() const { return m_Width; }

    // Masks one produced line of each ink by line `line` of every record. Null output lines are skipped.
    void ApplyCccMask(const CccLineTable& ccc_lines, int32_t line, std::span<uint8_t* const> output_lines,
                      LineFormat format);

private:
    std::span<const uint8_t> BuildMask(const int32_t* first_line, int32_t line, int32_t value, LineFormat format);

    std::vector<std::optional<int32_t>> m_Values;  // per record, the value that chooses this conversion
    int32_t m_Width = 0;                           // pixels of a CCC line
    int32_t m_Repeat = 1;                          // dots per CCC pixel
    int32_t m_Skip = 1;                            // CCC pixels per dot
    std::vector<uint8_t> m_Mask;                   // room for a line of dots or of ink values
};

}  // namespace kova::halftone
