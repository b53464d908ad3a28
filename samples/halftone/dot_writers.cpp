// The resources that describe dots: their amounts, and the two that correct them for a printer's measured densities.
#include <algorithm>

#include "samples/halftone/resource_layout.h"
#include "samples/halftone/resource_writers.h"

namespace kova::samples {
namespace {

enum SubTableType { CHANNEL_LIST, DOT_SIZE_SETS, DOUBLE_GAMMAS, TABLE_RECORDS, SUB_TABLE_COUNT };

constexpr int DOT_DESCRIPTION_VERSION = 5;
constexpr int END_OF_CHANNEL = 0xFF;
constexpr int EMPTY_HLC_VALUE = 0xFFFF;

// Every ink has entry `index` of each sub-table to itself.
void WriteDotRecord(ByteWriter& out, int type, int index, const InkDots& ink) {
    const auto size_count = std::ssize(ink.sizes);
    if (type == CHANNEL_LIST) {
        out.U8(index).U8(END_OF_CHANNEL);
    } else if (type == DOT_SIZE_SETS) {
        out.U8(sizeof(uint16_t)).U16(DOT_MODEL_FULL_COVERAGE).U8(size_count);
        for (const DotSizeModel& size : ink.sizes) out.U16(size.volume * 10).Zeros(4);
    } else if (type == DOUBLE_GAMMAS) {
        out.Zeros(1).U16(ink.double_gamma[0]).U16(ink.double_gamma[1]);
    } else {
        out.Zeros(2).U8(index).U8(size_count).U8(index).Zeros(1);
        for (const DotSizeModel& size : ink.sizes)
            for (const uint16_t amount : size.amounts) out.U16(amount);
    }
}

void WriteNames(ByteWriter& out, const std::vector<HlcSource::Name>& names) {
    out.U8(std::ssize(names));
    for (const auto& name : names) out.U8(std::ssize(name.text)).Text(name.text).U8(name.name_class);
}

void WriteHlcBlock(ByteWriter& out, const HlcSource::Block& block, int value_size) {
    size_t longest = 1;
    for (const auto& row : block.rows) longest = std::max(longest, row.size());
    out.U8(std::ssize(block.rows)).U8(static_cast<int64_t>(longest));
    for (std::vector<int> row : block.rows) {
        row.resize(longest, EMPTY_HLC_VALUE);
        for (const int value : row) value_size == 1 ? out.U8(value) : out.U16(value);
    }
}

}  // namespace

Resource WriteDotDescription(const std::vector<InkDots>& inks) {
    ByteWriter out = BeginResource("\xFB\x69\xF7\xDC");
    out.U32(DOT_DESCRIPTION_VERSION);
    const size_t sub_tables = ReserveOffset(out);
    out.U16(DOT_MODEL_LEVELS);
    PointHere(out, sub_tables);

    std::array<std::vector<size_t>, SUB_TABLE_COUNT> offsets;
    out.U8(SUB_TABLE_COUNT);
    for (int type = 0; type < SUB_TABLE_COUNT; ++type) {
        out.U8(type).U8(std::ssize(inks)).U8(type == CHANNEL_LIST ? 5 : 4);
        for (const InkDots& ink : inks) {
            if (type == CHANNEL_LIST) out.U8(ink.ink_code);
            offsets[type].push_back(ReserveOffset(out));
        }
    }
    for (int type = 0; type < SUB_TABLE_COUNT; ++type) {
        for (int i = 0; i < std::ssize(inks); ++i) {
            PointHere(out, offsets[type][i]);
            WriteDotRecord(out, type, i, inks[i]);
        }
    }
    return out.Release();
}

Resource WriteInkResource(const std::vector<InkLines>& inks) {
    constexpr int VERSION = 1;
    constexpr int FORMAT = 1;
    size_t columns = 0;
    for (const InkLines& ink : inks) columns = std::max(columns, ink.lines.size());
    ByteWriter out(ByteOrder::Little);
    out.Text("\xA9\x81\x55\x27\x40\xAA\x35\x4A").U16(VERSION).Zeros(8);
    out.U8(std::ssize(inks)).U8(static_cast<int64_t>(columns)).U8(FORMAT).Zeros(11);

    const size_t first_line = out.Size() + inks.size() * (columns + 1) * sizeof(int16_t);
    ByteWriter lines(ByteOrder::Little);
    for (const InkLines& ink : inks) {
        out.U16(ink.ink_code);
        for (const auto& line : ink.lines) {
            out.U16(static_cast<int64_t>(first_line + lines.Size()));
            for (const int value : line) lines.U16(value);
        }
        out.Zeros((columns - ink.lines.size()) * sizeof(int16_t));
    }
    return out.Bytes(lines.View()).Release();
}

Resource WriteHlcTable(const HlcSource& table) {
    ByteWriter out(ByteOrder::Little);
    out.Text("HL<c").Zeros(4).U16(table.value_size + 1).Zeros(6);
    const std::array tables = {ReserveOffset(out), ReserveOffset(out), ReserveOffset(out)};
    PointHere(out, tables[0]);
    WriteNames(out, table.micro_names);
    PointHere(out, tables[1]);
    WriteNames(out, table.ink_set_names);

    PointHere(out, tables[2]);
    out.U8(std::ssize(table.blocks));
    std::vector<size_t> offsets;
    for (const HlcSource::Block& block : table.blocks) {
        out.U8(block.ink_set_id).U8(block.bit_code).U8(block.micro_class).U8(block.ink_set_class);
        offsets.push_back(ReserveOffset(out));
    }
    for (size_t i = 0; i < offsets.size(); ++i) {
        PointHere(out, offsets[i]);
        WriteHlcBlock(out, table.blocks[i], table.value_size);
    }
    return out.Release();
}

}  // namespace kova::samples
