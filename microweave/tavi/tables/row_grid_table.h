#pragma once

#include <cstdint>
#include <span>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/resource/resource_reader.h"

namespace kova::microweave {

// What the RowGridTable needs to know of the dot masks.
class MaskPhaseSource {
public:
    struct Phases {
        std::span<const uint32_t> starts;  // raster indices at which the grid's columns begin
        int32_t period = 0;
    };

    virtual Phases QueryMaskRecord(size_t page_ink, int32_t map_value) const = 0;

protected:
    ~MaskPhaseSource() = default;
};

// Cuts each nozzle row into columns: stretches of nozzles, each of which prints one of the row's lines, a sub-row.
// Grid rows count from the head's last nozzle row.
class RowGridTable {
public:
    struct Nozzle {
        int16_t column;
        int16_t sub_row;  // negative: the nozzle is idle
    };

    // Enables the table.
    void ReadBlock(ResourceReader& in, std::span<const uint8_t> row_codes);

    bool IsEnabled() const { return m_Enabled; }
    // Whether the page's inks are the sub-rows, as the third grid names them.
    bool GetGridOption() const { return m_GridOption; }
    bool GetThirdGridFlag() const { return m_HasInkGrid; }
    int32_t GetColumnCount() const { return static_cast<int32_t>(m_Columns); }

    // Places the page's inks, and gives the codes of the rows that they use.
    EngineVector<uint8_t> SetupPageInks(std::span<const uint8_t> codes);
    // A line's rasters, sub-row by sub-row and in the order of those rows; null where the page has no ink.
    std::span<const uint8_t* const> FillSlotValues(int32_t ink_offset, const uint8_t* line);

    // Gives each of a row's first `nozzle_count` nozzles the column that the first grid puts it in.
    void Expand(int32_t nozzle_count);
    void ClearExpanded();
    // Borrowed; it lets AssignSlot() choose a nozzle's column by its place in its mask's period.
    void SetMaskSet(const MaskPhaseSource& masks) { m_Masks = &masks; }
    void AssignSlot(size_t page_ink, size_t row, int32_t nozzle, int32_t map_value, int32_t raster_index,
                    bool trailing);
    // Empty for a row that the grid does not have.
    std::span<const Nozzle> GetExpanded(size_t row) const;

private:
    Nozzle InColumn(size_t row, size_t column) const;

    bool m_Enabled = false;
    bool m_GridOption = false;
    bool m_HasInkGrid = false;
    size_t m_Columns = 0;
    EngineVector<uint8_t> m_RowCodes;
    EngineVector<int16_t> m_FirstNozzles;
    EngineVector<int16_t> m_SubRows;
    EngineVector<uint8_t> m_InkCodes;

    EngineVector<size_t> m_InkSlots;
    EngineVector<const uint8_t*> m_SlotValues;
    size_t m_NozzleCount = 0;
    EngineVector<Nozzle> m_Expanded;
    const MaskPhaseSource* m_Masks = nullptr;
};

}  // namespace kova::microweave
