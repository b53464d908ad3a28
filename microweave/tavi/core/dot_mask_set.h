#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "microweave/tavi/core/mask_slot_table.h"
#include "microweave/tavi/core/nozzle_row_inks.h"
#include "microweave/tavi/core/plane_packer.h"

namespace kova::microweave {

// Repeats along a row, whose first byte meets bytes[phase]. Empty: no mask.
struct DotMask {
    std::span<const uint8_t> bytes;
    size_t phase = 0;
};

// The mask is not empty. `destination` may be `source`.
void ApplyMask(std::span<const uint8_t> source, const DotMask& mask, uint8_t* destination);

// Where several passes or heads print one raster, each prints only the dots that its mask leaves. This chooses the
// masks of each nozzle. The resource is borrowed.
class DotMaskSet {
public:
    // The rows of one ESC i.
    struct Block {
        const InkColumn& column;
        size_t sub_column;
        int32_t order;      // PageInk::order of the column's first ink
        size_t first_byte;  // of the plane's line
    };

    explicit DotMaskSet(const MicroweaveResource& resource);

    MaskSlotTable& Slots() { return m_Slots; }
    // The fixed mask moves with the page's dots; `shift` is the RasterBuffer's.
    void RotateFixedMask(const PlaneLayout& layout, int32_t shift);

    // For sharing with other passes, and with a neighbouring head.
    DotMask ChooseMask(const Block& block, size_t page_ink, const HeadWindow& window, int32_t nozzle) const;
    DotMask ChooseOverlapMask(const Block& block, size_t page_ink, const HeadWindow& window, int32_t nozzle) const;

private:
    // One byte, written out so that it is applied as quickly as any other mask.
    using FixedMask = std::array<uint8_t, 64>;

    DotMask Fixed(const HeadWindow& window, bool inverse) const;
    DotMask Generated(const MaskRecord& record, const Block& block, size_t index, bool inverse, int16_t head,
                      int64_t pass) const;
    size_t PhaseOffset(const Block& block, int16_t head, int64_t pass) const;

    const MicroweaveResource& m_Resource;
    MaskSlotTable m_Slots;
    std::optional<uint8_t> m_FixedByte;
    std::array<FixedMask, PlaneLayout::MAX_PLANES> m_FixedMasks{};
    std::array<FixedMask, PlaneLayout::MAX_PLANES> m_InvertedFixedMasks{};
};

}  // namespace kova::microweave
