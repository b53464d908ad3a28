// Three tables with a value for each ink of the head. Each also has working lists, which say how a page uses those
// values. No plan fills them yet, and until one does the tables change no pass.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/resource/resource_reader.h"

namespace kova::microweave {

// The index of the first `code`.
std::optional<size_t> FindCode(std::span<const uint8_t> codes, uint8_t code);

// Which ink code each entry of a table belongs to. The entries count from the head's last nozzle row.
class InkTableMap {
public:
    void Configure(int64_t ink_count);
    void ReverseCopy(std::span<const uint8_t> codes);
    // The order within each row stays.
    void RowReverseCopy(size_t rows, size_t row_length, std::span<const uint8_t> codes);

    // 0 for an unknown code.
    size_t IndexOf(uint8_t code) const { return FindCode(m_Map, code).value_or(0); }

protected:
    struct Errors {
        TaviErrorCode no_memory;
        TaviErrorCode too_few_codes;
        TaviErrorCode no_rows;
        TaviErrorCode too_many_codes;
    };

    explicit InkTableMap(const Errors& errors) : m_Errors(errors) {}
    int64_t InkCount() const { return std::ssize(m_Map); }

private:
    Errors m_Errors;
    EngineVector<uint8_t> m_Map;
};

// How far each ink's nozzles are displaced.
class InkOffsetTable : public InkTableMap {
public:
    struct Adjustment {
        uint8_t code;
        int16_t rasters;
    };

    InkOffsetTable();

    void ReadWord(ResourceReader& in) { m_Word = in.S16(); }
    void ReadValues(ResourceReader& in) { m_Values = in.List<int16_t>(InkCount(), ERR_NO_MEMORY_INK_OFFSETS); }

    // The working list: `row_width` shifts, in nozzles, for each ink.
    void SetRowValues(size_t row_width, EngineVector<int16_t> shifts);
    int32_t Lookup(uint8_t code, size_t index) const;

    // The host's corrections.
    void SetAdjustment(EngineVector<Adjustment> adjustments) { m_Adjustments = std::move(adjustments); }
    int32_t LookupAdjustment(uint8_t code) const;

private:
    int16_t m_Word = 0;
    EngineVector<int16_t> m_Values;
    size_t m_RowWidth = 0;
    EngineVector<int16_t> m_RowValues;
    EngineVector<Adjustment> m_Adjustments;
};

// Which head prints each ink.
class InkHeadTable : public InkTableMap {
public:
    InkHeadTable();

    void ReadValues(ResourceReader& in) { m_HeadNumbers = in.List<int16_t>(InkCount(), ERR_NO_MEMORY_INK_HEADS); }
    std::span<const int16_t> GetValues() const { return m_HeadNumbers; }

    // The working list: a head for each ink, and the ink whose head gives a pass its position.
    void SetGroupValues(EngineVector<int16_t> heads, size_t selected);
    bool Active() const { return !m_HeadNumbers.empty() && !m_GroupValues.empty(); }
    int32_t GroupValue(uint8_t code) const { return ValueAt(IndexOf(code)); }
    int32_t SelectedValue() const { return ValueAt(m_Selected); }
    int32_t Difference(uint8_t code) const { return SelectedValue() - GroupValue(code); }

private:
    int32_t ValueAt(size_t index) const { return index < m_GroupValues.size() ? m_GroupValues[index] : 0; }

    EngineVector<int16_t> m_HeadNumbers;
    EngineVector<int16_t> m_GroupValues;
    size_t m_Selected = 0;
};

// Lists of heads that the inks of the second head must keep away from.
class HeadGroupTable : public InkTableMap {
public:
    HeadGroupTable();

    void TakeHeadNumbers(std::span<const int16_t> head_numbers);
    void ReadLists(ResourceReader& in);

    // The working state: which list holds.
    void Select(size_t list) { m_SelectedList = list; }
    bool Active() const { return m_SelectedList.has_value(); }
    bool Allows(uint8_t code, int32_t head) const;

private:
    EngineVector<size_t> m_SecondHeadInks;
    EngineVector<EngineVector<int16_t>> m_Lists;
    std::optional<size_t> m_SelectedList;
};

}  // namespace kova::microweave
