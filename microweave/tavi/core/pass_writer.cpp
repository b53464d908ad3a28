#include "microweave/tavi/core/pass_writer.h"

#include <algorithm>
#include <utility>

namespace kova::microweave {

PassWriter::PassWriter(const TaviEnvironment& environment, const CoreModules& modules)
    : m_Modules(modules),
      m_SubColumns(modules.resource.params.expanded_rows ? modules.resource.params.expanded_rows->sub_columns : 1),
      m_HeaderForm(modules.resource.commands.options & COMMAND_LONG_HEADERS ? HeaderForm::Long : HeaderForm::Short),
      m_MaskedRow(environment, {modules.buffer.MaxWidth()}, ERR_NO_MEMORY_ROW_BUFFER),
      m_BlankRow(environment, {modules.buffer.MaxWidth()}, ERR_NO_MEMORY_BLANK_ROW) {
    RequireSoundResource(m_SubColumns >= 1);
    for (const int32_t nozzles : modules.resource.layout.nozzle_counts)
        m_Rows.resize(std::max(m_Rows.size(), static_cast<size_t>(nozzles)));
    m_Windows.reserve(MAX_INKS);
    // The long header states the coded size, so all its rows are coded before it is sent.
    const size_t coded_rows = m_HeaderForm == HeaderForm::Long ? std::max<size_t>(m_Rows.size() / m_SubColumns, 1) : 1;
    modules.writer.ReserveCodedRows(modules.buffer.MaxWidth(), static_cast<int32_t>(coded_rows),
                                    ERR_NO_MEMORY_CODED_ROWS);
}

void PassWriter::SendPass(bool move_first, size_t cycle_index) {
    const MicroweaveResource& resource = m_Modules.resource;
    m_Modules.logic.LoadPass();
    for (const InkColumn& column : m_Modules.inks.columns) {
        for (size_t head = 0; head < resource.layout.nozzle_counts.size(); ++head) {
            const auto block = CollectBlock(column, head);
            if (!block) continue;
            if (std::exchange(move_first, false)) m_Modules.writer.MoveTo(m_Modules.logic.GetPosition());

            RasterBlock header{.head = static_cast<uint8_t>(head + 1),
                               .width = block->extent.width,
                               .rows = static_cast<int32_t>(block->rows.size() / m_SubColumns),
                               .coded = IsWorthCoding(*block)};
            for (size_t sub_column = 0; sub_column < m_SubColumns; ++sub_column) {
                header.ink = column.codes[head * m_SubColumns + sub_column];
                if (resource.params.expanded_rows && header.ink == ExpandedRows::NO_INK) continue;
                m_Modules.writer.SendHorizontalPosition(HorizontalPosition(*block, cycle_index));
                SendSubColumn(*block, sub_column, header);
                m_Modules.writer.SendCarriageReturn();
            }
        }
    }
}

// None when no nozzle has a dot.
std::optional<PassWriter::Block> PassWriter::CollectBlock(const InkColumn& column, size_t head) {
    const auto rows = std::span(m_Rows).first(static_cast<size_t>(m_Modules.resource.layout.nozzle_counts[head]));
    std::ranges::fill(rows, NozzleRow{});
    m_Windows.clear();
    std::optional<RasterBuffer::Blanks> least;
    for (const InkColumn::Slot& slot : column.slots) {
        const HeadWindow& window = m_Windows.emplace_back(m_Modules.logic.GetHeadWindow(head, slot.page_ink));
        for (int32_t nozzle = window.nozzles.first; nozzle < window.nozzles.end; ++nozzle) {
            if (!window.Prints(nozzle)) continue;
            const auto line = m_Modules.buffer.GetRow(window.Raster(nozzle), slot.buffer_row, window.SubRow(nozzle),
                                                      window.labels.t - 1);
            if (!line) continue;
            // Two inks cannot have one nozzle.
            RequireSoundResource(nozzle < std::ssize(rows) && !rows[static_cast<size_t>(nozzle)].line);
            rows[static_cast<size_t>(nozzle)] = {line->bytes, m_Windows.size() - 1};
            const RasterBuffer::Blanks before = least.value_or(line->blanks);
            least = {std::min(before.left, line->blanks.left), std::min(before.right, line->blanks.right)};
        }
    }
    if (!least) return std::nullopt;
    return Block{column, head, rows, m_Modules.buffer.GetExtent(*least), m_Windows.back().labels.t - 1};
}

int64_t PassWriter::HorizontalPosition(const Block& block, size_t cycle_index) const {
    const auto& cycle = m_Modules.resource.params.head_cycle;
    if (!cycle) return block.extent.position + block.plane;
    const BufferParams& buffer = m_Modules.resource.buffer;
    return cycle->offsets[cycle_index * static_cast<size_t>(buffer.planes) + static_cast<size_t>(block.plane)] +
           cycle->resolution * block.extent.position / buffer.page_resolution;
}

// Only whole rasters under short headers are ever sent raw instead.
bool PassWriter::IsWorthCoding(const Block& block) const {
    const CommandWriter& writer = m_Modules.writer;
    if (!writer.Compresses()) return false;
    if (m_HeaderForm == HeaderForm::Long || m_Modules.resource.buffer.planes > 1) return true;

    uint64_t coded_size = 0;
    for (size_t nozzle = 0; nozzle < block.rows.size(); ++nozzle)
        coded_size += writer.CodedSize(PlainRow(block, nozzle));
    return coded_size <= uint64_t{block.rows.size()} * static_cast<uint64_t>(block.extent.width);
}

void PassWriter::SendSubColumn(const Block& block, size_t sub_column, RasterBlock header) {
    CommandWriter& writer = m_Modules.writer;
    const bool as_band = m_HeaderForm == HeaderForm::Long && header.coded;
    if (!as_band) writer.SendPassHeader(header, m_HeaderForm);
    for (size_t nozzle = sub_column; nozzle < block.rows.size(); nozzle += m_SubColumns) {
        if (as_band)
            writer.CodeRow(MaskedRow(block, nozzle));
        else if (m_HeaderForm == HeaderForm::Long)
            writer.SendData(MaskedRow(block, nozzle));
        else
            writer.SendRow(MaskedRow(block, nozzle), header.coded);
    }
    if (!as_band) return;
    writer.SendPassHeader(header, m_HeaderForm);
    writer.SendCodedRows();
}

std::span<const uint8_t> PassWriter::PlainRow(const Block& block, size_t nozzle) const {
    const uint8_t* const line = block.rows[nozzle].line;
    return {line ? line + block.extent.offset : m_BlankRow.Data(), static_cast<size_t>(block.extent.width)};
}

// Good until the next call.
std::span<const uint8_t> PassWriter::MaskedRow(const Block& block, size_t nozzle) {
    std::span<const uint8_t> row = PlainRow(block, nozzle);
    if (!block.rows[nozzle].line) return row;

    const HeadWindow& window = m_Windows[block.rows[nozzle].slot];
    const size_t page_ink = block.column.slots[block.rows[nozzle].slot].page_ink;
    const int32_t order = m_Modules.logic.Inks().inks[block.column.slots.front().page_ink].order;
    const DotMaskSet::Block place{block.column, nozzle % m_SubColumns, order, static_cast<size_t>(block.extent.offset)};
    for (const DotMask& mask :
         {m_Modules.masks.ChooseMask(place, page_ink, window, static_cast<int32_t>(nozzle)),
          m_Modules.masks.ChooseOverlapMask(place, page_ink, window, static_cast<int32_t>(nozzle))}) {
        if (mask.bytes.empty()) continue;
        ApplyMask(row, mask, m_MaskedRow.Data());
        row = {m_MaskedRow.Data(), row.size()};
    }
    return row;
}

}  // namespace kova::microweave
