#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "microweave/tavi/command/command_writer.h"
#include "microweave/tavi/core/dot_mask_set.h"
#include "microweave/tavi/core/raster_buffer.h"
#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/logic/logic_engine.h"

namespace kova::microweave {

// The modules of one Core job that its passes work with.
struct CoreModules {
    const MicroweaveResource& resource;
    LogicEngine& logic;
    DotMaskSet& masks;
    RasterBuffer& buffer;
    CommandWriter& writer;
    const NozzleRowInks& inks;
};

// Sends one pass: for each ink column and head that has a dot, one row for every nozzle. It allocates nothing.
class PassWriter {
public:
    PassWriter(const TaviEnvironment& environment, const CoreModules& modules);

    // Sends the LogicEngine's current pass. With `move_first`, the feed to it comes before its first block, if any.
    // `cycle_index` chooses the HeadCycle's offsets.
    void SendPass(bool move_first, size_t cycle_index);

private:
    // What one nozzle prints.
    struct NozzleRow {
        const uint8_t* line;  // null when blank
        size_t slot;
    };

    struct Block {
        const InkColumn& column;
        size_t head;
        std::span<NozzleRow> rows;
        RasterBuffer::Extent extent;
        int32_t plane;
    };

    std::optional<Block> CollectBlock(const InkColumn& column, size_t head);
    int64_t HorizontalPosition(const Block& block, size_t cycle_index) const;
    bool IsWorthCoding(const Block& block) const;
    void SendSubColumn(const Block& block, size_t sub_column, RasterBlock header);

    std::span<const uint8_t> PlainRow(const Block& block, size_t nozzle) const;
    std::span<const uint8_t> MaskedRow(const Block& block, size_t nozzle);

    CoreModules m_Modules;
    size_t m_SubColumns;
    HeaderForm m_HeaderForm;
    EngineBuffer<uint8_t> m_MaskedRow;
    EngineBuffer<uint8_t> m_BlankRow;
    EngineVector<NozzleRow> m_Rows;
    EngineVector<HeadWindow> m_Windows;  // of the block's slots
};

}  // namespace kova::microweave
