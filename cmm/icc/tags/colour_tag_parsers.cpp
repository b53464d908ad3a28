// Curves, colour tables and the two private types.

#include "base/util/arithmetic.h"
#include "cmm/icc/tags/tag_parser.h"

namespace kova::cmm {
namespace {

// A curve with a single entry holds a gamma with eight fraction bits, so this is 3.0.
constexpr uint16_t LARGE_GAMMA = 0x0300;
// Indexed by function type, so a type must be checked against LAST_ICC_FUNCTION_TYPE first.
constexpr std::array<size_t, LAST_ICC_FUNCTION_TYPE + 1> PARAMETER_COUNTS = {1, 3, 4, 5, 7};
constexpr uint16_t LUT8_TABLE_ENTRIES = 256;
constexpr uint64_t NOMINAL_POINTER = 4;

// Bytes are widened but not rescaled: 255 stays 255, and users of the entries have to go by the
// tag's bytes_per_entry.
std::vector<uint16_t> ReadEntries(ByteReader& in, uint64_t count, int32_t bytes_per_entry) {
    const auto bytes = in.Take(count, bytes_per_entry);
    if (bytes_per_entry == 1) return {bytes.begin(), bytes.end()};
    // Sized by the bytes that were handed out, not by `count`, so the loop stays inside them.
    std::vector<uint16_t> entries(bytes.size() / sizeof(uint16_t));
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = LoadBig<uint16_t>(&bytes[i * sizeof(uint16_t)]);
    return entries;
}

// The file holds one channel's table after the other.
std::vector<uint16_t> ReadInterleavedTables(ByteReader& in, size_t channels, size_t entries, int32_t bytes_per_entry) {
    const std::vector<uint16_t> stored = ReadEntries(in, channels * entries, bytes_per_entry);
    std::vector<uint16_t> tables(stored.size());
    // Afterwards the channels of one entry lie together. With 3 channels of 256 entries,
    // stored[257] is entry 1 of channel 1 and moves to 1 * 3 + 1 = 4. Without entries the loop
    // does not run, so there is no division by zero.
    for (size_t i = 0; i < stored.size(); ++i) tables[i % entries * channels + i / entries] = stored[i];
    return tables;
}

// Stops growing at a count that no tag can hold.
uint64_t AddAxis(uint64_t entries, uint8_t points) {
    // Capping after each axis keeps the next product within 64 bits, since `points` is at most
    // 255. Uncapped, 15 inputs of 33 points would already overflow.
    return std::min<uint64_t>(entries * points, UINT32_MAX);
}

LutTag ParseLut(ByteReader& in, TagContext& context, int32_t bytes_per_entry, uint64_t nominal_head) {
    LutTag tag = {.bytes_per_entry = bytes_per_entry};
    ReadFields(in, tag.inputs, tag.outputs, tag.grid_points, tag.padding, tag.matrix);
    // Only the 16-bit form stores its table lengths, and they must be read here, before the tables
    // that follow them.
    tag.input_entries = bytes_per_entry == 1 ? LUT8_TABLE_ENTRIES : in.U16();
    tag.output_entries = bytes_per_entry == 1 ? LUT8_TABLE_ENTRIES : in.U16();
    uint64_t clut_entries = tag.outputs;
    // One entry per output at each node: 3 inputs, 33 grid points and 3 outputs make 3 * 33 * 33 *
    // 33 = 107811.
    for (int axis = 0; axis < tag.inputs; ++axis) clut_entries = AddAxis(clut_entries, tag.grid_points);

    const size_t start = in.Position();
    tag.input_tables = ReadInterleavedTables(in, tag.inputs, tag.input_entries, bytes_per_entry);
    tag.clut = ReadEntries(in, clut_entries, bytes_per_entry);
    tag.output_tables = ReadInterleavedTables(in, tag.outputs, tag.output_entries, bytes_per_entry);
    context.Count(in, nominal_head + in.Position() - start);
    return tag;
}

// Reads the type and the four bytes after it, since the curve parsers start behind them. The
// function type is looked at through a copy of the reader, so ParseParametricCurve() can still
// read it.
AnyCurveTag ParseNestedCurve(ByteReader& in, TagContext& context) {
    const Signature type(in.U32());
    in.U32();
    if (type == "curv") return ParseCurve(in, context);
    // The length of an unknown function type, and so the place of the next curve, cannot be told.
    if (type != "para" || ByteReader(in).U16() > LAST_ICC_FUNCTION_TYPE) in.Fail();
    return ParseParametricCurve(in, context);
}

// Stops at the first failure, so the result can hold fewer curves than `channels`; the reader's
// state tells the two cases apart.
std::vector<AnyCurveTag> ParseCurveSet(ByteReader& in, TagContext& context, int channels) {
    std::vector<AnyCurveTag> curves;
    for (int channel = 0; channel < channels && in.Ok(); ++channel) {
        // Curves follow each other with padding up to the alignment. The first one needs none
        // because the caller has just moved to it.
        if (channel > 0) in.Seek(RoundUp(in.Position(), TAG_ALIGNMENT));
        curves.push_back(ParseNestedCurve(in, context));
    }
    return curves;
}

ClutElement ParseClut(ByteReader& in, TagContext& context, uint8_t outputs) {
    ClutElement clut;
    ReadFields(in, clut.grid_points, clut.bytes_per_entry, clut.padding);
    if (clut.bytes_per_entry != 1 && clut.bytes_per_entry != 2) in.Fail();
    uint64_t entries = outputs;
    for (const uint8_t points : clut.grid_points)
        if (points != 0) entries = AddAxis(entries, points);
    clut.entries = ReadEntries(in, entries, clut.bytes_per_entry);
    context.Count(in, 21 + entries * clut.bytes_per_entry);
    return clut;
}

MultiLutTag ParseMultiLut(ByteReader& in, TagContext& context, bool a_to_b) {
    MultiLutTag tag = {.a_to_b = a_to_b};
    std::array<uint32_t, 5> offsets;
    ReadFields(in, tag.inputs, tag.outputs, tag.reserved, offsets);
    const auto [b_offset, matrix_offset, m_offset, clut_offset, a_offset] = offsets;
    // The A curves are on the input side for A to B and on the output side for B to A. M curves
    // and B curves share the other side's channel count.
    const int a_channels = a_to_b ? tag.inputs : tag.outputs;
    const int b_channels = a_to_b ? tag.outputs : tag.inputs;
    context.Count(in, 56 + NOMINAL_POINTER * (a_channels + 2 * b_channels));

    // An offset of 0 means that the element is absent, and its field keeps its initial value. Each
    // element is reached by its own offset, so their order in the file does not matter.
    const auto seek_element = [&](uint32_t offset) {
        if (offset == 0) return false;
        in.Seek(offset);
        context.Count(in, NOMINAL_POINTER);
        return true;
    };
    if (seek_element(a_offset)) tag.a_curves = ParseCurveSet(in, context, a_channels);
    if (seek_element(clut_offset)) tag.clut = ParseClut(in, context, tag.outputs);
    if (seek_element(m_offset)) tag.m_curves = ParseCurveSet(in, context, b_channels);
    if (seek_element(matrix_offset)) {
        ReadField(in, tag.matrix.emplace());
        context.Count(in, sizeof *tag.matrix);
    }
    if (seek_element(b_offset)) tag.b_curves = ParseCurveSet(in, context, b_channels);
    return tag;
}

}  // namespace

CurveTag ParseCurve(ByteReader& in, TagContext& context) {
    const uint64_t count = in.U32();
    // The count is held in 64 bits, so doubling the largest 32-bit value does not wrap. An empty
    // curve is counted as if it had one entry.
    context.Count(in, 14 + sizeof(uint16_t) * std::max<uint64_t>(count, 1));
    CurveTag tag = {ReadEntries(in, count, sizeof(uint16_t))};
    // The size test matters: in a longer curve the first entry is a sample, not an exponent.
    if (tag.entries.size() == 1 && tag.entries[0] > LARGE_GAMMA) context.Warn(TagWarning::LargeExponent);
    return tag;
}

ParametricCurveTag ParseParametricCurve(ByteReader& in, TagContext& context) {
    ParametricCurveTag tag;
    ReadFields(in, tag.function_type, tag.reserved);
    const bool known = tag.function_type <= LAST_ICC_FUNCTION_TYPE;
    // For an unknown function type everything that remains is taken as parameters. That works only
    // for a curve that fills its own tag, which is why ParseNestedCurve() refuses such types
    // beforehand.
    ReadElements(in, tag.parameters,
                 known ? PARAMETER_COUNTS[tag.function_type] : in.Remaining() / sizeof(Fixed16Pair));
    context.Count(in, 20 + sizeof(Fixed16Pair) * tag.parameters.size());
    // Ok() has to be tested first, because after a failed read there may be no parameter to look
    // at. The limit differs from that of ParseCurve(): an exponent of exactly 3.0 warns here but
    // not there.
    if (in.Ok() && tag.function_type == 0 && tag.parameters[0].integer > 2) context.Warn(TagWarning::LargeExponent);
    return tag;
}

LutTag ParseLut16(ByteReader& in, TagContext& context) {
    return ParseLut(in, context, sizeof(uint16_t), 68);
}

LutTag ParseLut8(ByteReader& in, TagContext& context) {
    return ParseLut(in, context, sizeof(uint8_t), 64);
}

MultiLutTag ParseLutAToB(ByteReader& in, TagContext& context) {
    return ParseMultiLut(in, context, true);
}

MultiLutTag ParseLutBToA(ByteReader& in, TagContext& context) {
    return ParseMultiLut(in, context, false);
}

GrayTableTag ParseGrayTable(ByteReader& in, TagContext& context) {
    GrayTableTag tag;
    ReadField(in, tag.head);
    // The number of levels is stored directly before them, so it is read as part of this call.
    ReadElements(in, tag.levels, in.U16());
    context.Count(in, 24 + sizeof(uint16_t) * tag.levels.size());
    return tag;
}

BlackPointsTag ParseBlackPoints(ByteReader& in, TagContext& context) {
    BlackPointsTag tag;
    ReadFields(in, tag.source, tag.destination);
    context.Count(in, in.Position());
    return tag;
}

}  // namespace kova::cmm
