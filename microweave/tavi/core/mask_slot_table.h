#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>

#include "microweave/tavi/core/mask_generator.h"
#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/logic/logic_engine.h"

namespace kova::microweave {

struct MaskRecord {
    uint16_t flags = 0;                     // of its mode; 0 when there is no record
    const GeneratedMasks* masks = nullptr;  // set exactly when the flags have a MODE_GENERATED bit
};

// Leads from a nozzle's map value and its page ink to the masks. A mode's masks are made when a rule first names it,
// and serve for the rest of the job. The resource is borrowed.
class MaskSlotTable final : public MaskPhaseSource {
public:
    explicit MaskSlotTable(const MicroweaveResource& resource) : m_Resource(resource) {}

    // Checks every mode that the rules name, and makes its masks.
    void BuildJobTables(const LogicEngine& logic);
    // For the plan that `logic` has now. Gives its switching passes their map values.
    void RebuildPageTables(LogicEngine& logic, std::span<const uint8_t> row_codes);

    MaskRecord Find(size_t page_ink, int32_t map_value) const;
    Phases QueryMaskRecord(size_t page_ink, int32_t map_value) const override;

private:
    size_t TableWidth() const;
    EngineVector<size_t> TableColumns(std::span<const uint8_t> row_codes) const;
    int32_t ModeAt(int32_t map_value, size_t column) const;
    MaskRecord Record(int32_t mode, int32_t shared_nozzles);
    int32_t EqualMode(int32_t mode, int32_t mask_count) const;
    void AddRow(int32_t map_value, std::span<const size_t> columns, int32_t shared_nozzles, bool reuse_equal_modes);

    const MicroweaveResource& m_Resource;
    EngineVector<bool> m_UsedMapValues;
    EngineVector<bool> m_UsedModes;
    EngineMap<std::pair<int32_t, int32_t>, GeneratedMasks> m_Generated;  // by mode and mask count
    size_t m_Width = 1;
    EngineVector<MaskRecord> m_Records;  // by map value, then by page ink
};

}  // namespace kova::microweave
