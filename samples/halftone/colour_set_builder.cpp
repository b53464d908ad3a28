#include "samples/halftone/colour_set_builder.h"

namespace kova::samples {
namespace {

constexpr size_t TAG_SIZE = 4;
constexpr int RAMP_KIND = 1;
constexpr int LOW_BYTE_MASK_INDEX = 2;
constexpr int HIGH_BYTE_MASK_INDEX = 3;
constexpr int ALL_INKS_KIND = 20;
constexpr int TINTED_INKS = 5;
constexpr int TINT_IN_PERCENT = 1;
constexpr int TINT_RANGE = 75;

void WriteValues(ByteWriter& out, std::span<const uint8_t> values, bool wide) {
    for (const uint8_t value : values) wide ? out.U16(value << 8) : out.U8(value);
}

void WriteGrid(ByteWriter& out, const InkTable<uint8_t>& table, bool wide) {
    out.U8(table.dimension).U8(std::ssize(table.ink_codes)).Zeros(1);
    for (int axis = 0; axis < table.dimension; ++axis) out.U8(std::ssize(table.levels));
    out.Bytes(table.ink_codes);
    for (int axis = 0; axis < table.dimension; ++axis) WriteValues(out, table.levels, wide);
    WriteValues(out, table.values, wide);
}

void WriteMono(ByteWriter& out, const InkTable<uint8_t>& table, bool wide) {
    out.U8(RAMP_KIND).U8(std::ssize(table.ink_codes)).Zeros(1).U8(std::ssize(table.levels));
    WriteValues(out, table.levels, wide);
    WriteValues(out, table.values, wide);
}

// "egry" and "abwp" differ only before this part.
void WriteGrayRows(ByteWriter& out, const InkTable<uint16_t>& table, int gamma, int mask_index) {
    out.U16(gamma).Zeros(1).U8(mask_index).Zeros(2).Bytes(table.ink_codes).Bytes(table.levels);
    for (const uint16_t value : table.values) out.U16(value);
}

}  // namespace

ByteWriter& ColourSetBuilder::BeginChunk(std::string_view tag) {
    return m_Chunks.emplace_back(ByteOrder::Little).Text(tag);
}

ColourSetBuilder& ColourSetBuilder::Grid(const InkTable<uint8_t>& table) {
    WriteGrid(BeginChunk("clut"), table, false);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::Mono(const InkTable<uint8_t>& table) {
    WriteMono(BeginChunk("mlut"), table, false);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::WideGrid(const InkTable<uint8_t>& table) {
    WriteGrid(BeginChunk("wlut"), table, true);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::WideMono(const InkTable<uint8_t>& table) {
    WriteMono(BeginChunk("wmlt"), table, true);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::GrayAxis(const InkTable<uint16_t>& table, int gamma) {
    ByteWriter& out = BeginChunk("egry");
    out.U8(RAMP_KIND).U8(std::ssize(table.ink_codes)).Zeros(1).U8(std::ssize(table.levels));
    WriteGrayRows(out, table, gamma, LOW_BYTE_MASK_INDEX);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::GrayInks(const InkTable<uint16_t>& table, int gamma) {
    ByteWriter& out = BeginChunk("abwp");
    out.U8(RAMP_KIND).U8(std::ssize(table.ink_codes)).Zeros(1).U16(std::ssize(table.levels));
    WriteGrayRows(out, table, gamma, HIGH_BYTE_MASK_INDEX);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::InkLimit(int limit) {
    BeginChunk("inkd").Zeros(1).U8(1).U8(ALL_INKS_KIND).U16(limit);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::Tint(const TintCurve& curve) {
    ByteWriter& out = BeginChunk("ctcn");
    out.U8(TINTED_INKS).Zeros(1).U8(std::ssize(curve.positions)).U8(TINT_IN_PERCENT);
    for (int ink = 1; ink <= TINTED_INKS; ++ink) out.U8(ink);
    for (int range = 0; range < 3; ++range) out.U16(TINT_RANGE).U16(-TINT_RANGE);
    for (int ink = 1; ink <= TINTED_INKS; ++ink)
        for (const int16_t position : curve.positions) out.U16(position);
    for (int ink = 1; ink <= TINTED_INKS; ++ink)
        for (const int16_t percent : curve.percents) out.U16(percent);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::DoubleGamma(int at_0, int at_255) {
    for (const std::string_view tag : {"cdbg", "mdbg"}) BeginChunk(tag).U16(at_0).U16(at_255);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::Gamma(int gamma) {
    BeginChunk("gama").U16(gamma);
    return *this;
}

ColourSetBuilder& ColourSetBuilder::Rstp() {
    BeginChunk("rstp").U8(0);
    return *this;
}

Resource ColourSetBuilder::Build() const {
    ByteWriter out(ByteOrder::Little);
    out.Text("KV").Zeros(12).Text("35").Text("5100").U32(std::ssize(m_Chunks));
    size_t offset = out.Size() + m_Chunks.size() * (TAG_SIZE + sizeof(uint32_t));
    for (const ByteWriter& chunk : m_Chunks) {
        out.Bytes(chunk.View().first(TAG_SIZE)).U32(static_cast<int64_t>(offset));
        offset += chunk.Size();
    }
    for (const ByteWriter& chunk : m_Chunks) out.Bytes(chunk.View());
    return out.Release();
}

}  // namespace kova::samples
