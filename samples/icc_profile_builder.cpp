/*
 * Serialises ICC tags and joins them into a profile, all in big-endian order. The tag functions
 * each return finished bytes, which IccProfileBuilder keeps by signature until Build lays out the
 * header, the directory and the data. Curves and colour tables are sampled from functions while
 * their tag is written, so the functions are not needed afterwards. Sizes and offsets that are
 * unknown at first are written as zero and patched later.
 */
#include "samples/icc_profile_builder.h"

#include <algorithm>
#include <cmath>

#include "base/util/byte_writer.h"

namespace kova::samples {
namespace {

constexpr size_t HEADER_SIZE = 128;
constexpr size_t ILLUMINANT_OFFSET = 68;
constexpr size_t DATE_SIZE = 12;
constexpr size_t DIRECTORY_ENTRY_SIZE = 12;
constexpr size_t ALIGNMENT = 4;
constexpr size_t CLUT_AXES = 16;
constexpr int LUT8_TABLE_ENTRIES = 256;

// Every ICC tag starts with its type signature and four reserved zero bytes.
ByteWriter StartTag(std::string_view type) {
    ByteWriter out(ByteOrder::Big);
    out.Text(type).U32(0);
    return out;
}

// Writes s15Fixed16 numbers, rounded to the nearest 1/65536: 0.9642 becomes 63190, or 0xF6D6.
// Negative numbers take their two's complement form.
void WriteFixed(ByteWriter& out, std::span<const double> numbers) {
    for (const double number : numbers) out.U32(std::llround(number * 65536));
}

void WriteUnit(ByteWriter& out, double value, int bytes) {
    // Values out of range stick to the nearest end; without this they would wrap around to
    // unrelated ones.
    value = std::clamp(value, 0.0, 1.0);
    if (bytes == 1) {
        out.U8(std::lround(value * UINT8_MAX));
    } else {
        out.U16(std::lround(value * UINT16_MAX));
    }
}

// Spreads the indices evenly from 0 to 1 with both ends included, so 5 points give 0, 0.25, 0.5,
// 0.75, 1. A single point lies at 0, which avoids dividing by zero.
double Fraction(int index, int count) {
    return count > 1 ? index / (count - 1.0) : 0.0;
}

void WriteCurve(ByteWriter& out, const CurveFunction& curve, int entries, int bytes) {
    for (int i = 0; i < entries; ++i) WriteUnit(out, curve ? curve(Fraction(i, entries)) : Fraction(i, entries), bytes);
}

// Writes the nodes that share the coordinates before `axis`.
void WriteNodes(ByteWriter& out, const ClutContent& clut, int bytes, UnitColour& node, size_t axis) {
    // Each level of the recursion sets one axis in the shared node, and the function is sampled
    // once all are set. The last axis varies fastest, as ICC tables require: two axes of 2 points
    // give (0,0), (0,1), (1,0), (1,1).
    if (axis == node.size()) {
        // All returned values are written, so the function must return as many as the outputs
        // declared in the tag.
        for (const double value : clut.function(node)) WriteUnit(out, value, bytes);
        return;
    }
    for (int i = 0; i < clut.points[axis]; ++i) {
        node[axis] = Fraction(i, clut.points[axis]);
        WriteNodes(out, clut, bytes, node, axis + 1);
    }
}

void WriteClut(ByteWriter& out, const ClutContent& clut, int bytes) {
    UnitColour node(clut.points.size());
    WriteNodes(out, clut, bytes, node, 0);
}

IccBytes LutTag(std::string_view type, const LutContent& content, int bytes) {
    const ClutContent& clut = content.clut;
    // "mft1" has a fixed table length and no field for it, while "mft2" stores the lengths of its
    // input and output tables after the matrix.
    const int entries = bytes == 1 ? LUT8_TABLE_ENTRIES : content.table_entries;
    ByteWriter out = StartTag(type);
    // The format has room for one point count, so only the first axis's count is stored. WriteClut
    // still uses each axis's own, and they must agree for the table to be readable.
    out.U8(std::ssize(clut.points)).U8(clut.outputs).U8(clut.points.front()).U8(0);
    WriteFixed(out, content.matrix);
    if (bytes == 2) out.U16(entries).U16(entries);
    // The format wants a table for each channel, so the one curve is repeated for every input, and
    // likewise for every output below.
    for (size_t i = 0; i < clut.points.size(); ++i) WriteCurve(out, content.input_curve, entries, bytes);
    WriteClut(out, clut, bytes);
    for (int i = 0; i < clut.outputs; ++i) WriteCurve(out, content.output_curve, entries, bytes);
    return out.Release();
}

IccBytes CurveSetElement(const std::vector<IccBytes>& curves) {
    ByteWriter out(ByteOrder::Big);
    // Padding after each curve lets the next begin on a multiple of four bytes. An empty set
    // yields no bytes, which MultiLutTag takes as absent.
    for (const IccBytes& curve : curves) out.Bytes(curve).PadTo(ALIGNMENT);
    return out.Release();
}

IccBytes MatrixElement(const std::vector<double>& matrix) {
    ByteWriter out(ByteOrder::Big);
    WriteFixed(out, matrix);
    return out.Release();
}

IccBytes ClutElement(const std::optional<ClutContent>& clut, int precision) {
    if (!clut) return {};
    ByteWriter out(ByteOrder::Big);
    for (const int points : clut->points) out.U8(points);
    // The point counts fill a field of 16 bytes, with zeros for axes that do not exist. The
    // precision byte is then padded to four bytes before the entries.
    out.PadTo(CLUT_AXES).U8(precision).PadTo(ALIGNMENT);
    WriteClut(out, *clut, precision);
    return out.Release();
}

IccBytes MultiLutTag(std::string_view type, const MultiLutContent& content) {
    // The order is that of the offset fields in the tag header, so it must not change. It differs
    // from the order of processing, where the A curves stand next to the colour table.
    const std::array elements = {CurveSetElement(content.b_curves), MatrixElement(content.matrix),
                                 CurveSetElement(content.m_curves), ClutElement(content.clut, content.clut_precision),
                                 CurveSetElement(content.a_curves)};
    ByteWriter out = StartTag(type);
    out.U8(content.inputs).U8(content.outputs).U16(0);
    const size_t offsets = out.Size();
    out.Zeros(elements.size() * sizeof(uint32_t));
    for (size_t i = 0; i < elements.size(); ++i) {
        // The offset of an absent element stays zero, which is how the format marks it.
        if (elements[i].empty()) continue;
        out.PadTo(ALIGNMENT);
        // Offsets count from the start of the tag. The header takes 8 + 4 + 20 = 32 bytes, so the
        // first element present starts at 32.
        out.Patch(offsets + i * sizeof(uint32_t), static_cast<uint32_t>(out.Size())).Bytes(elements[i]);
    }
    return out.Release();
}

}  // namespace

IccProfileBuilder::IccProfileBuilder(std::string_view profile_class, std::string_view data_space,
                                     std::string_view connection_space, int major_version)
    : m_ClassAndSpaces(std::string(profile_class).append(data_space).append(connection_space)),
      m_MajorVersion(major_version) {}

IccProfileBuilder& IccProfileBuilder::Set(std::string_view signature, IccBytes tag) {
    // Removing first keeps signatures unique. A replaced tag moves to the end, and so changes the
    // order in which Build writes the tags.
    Remove(signature).m_Tags.emplace_back(signature, std::move(tag));
    return *this;
}

IccProfileBuilder& IccProfileBuilder::Remove(std::string_view signature) {
    std::erase_if(m_Tags, [&](const auto& tag) { return tag.first == signature; });
    return *this;
}

IccBytes IccProfileBuilder::Build() const {
    ByteWriter out(ByteOrder::Big);
    // The fields must add up exactly: the version lands at byte 8, the three signatures at 12, the
    // date at 24 and "acsp" at 36. A class or space that is not four characters long shifts what
    // follows it.
    out.U32(0).Text("KOVA").U8(m_MajorVersion).PadTo(ALIGNMENT).Text(m_ClassAndSpaces).Zeros(DATE_SIZE).Text("acsp");
    // The 28 bytes between "acsp" and the illuminant stay zero.
    out.Zeros(ILLUMINANT_OFFSET - out.Size());
    // The D50 white point, which ICC prescribes for the connection space.
    WriteFixed(out, std::array{0.9642, 1.0, 0.82491});
    out.PadTo(HEADER_SIZE).U32(std::ssize(m_Tags));

    size_t entry = out.Size();
    // The directory precedes the data, so its offsets are zero for now. The sizes leave out the
    // padding between tags.
    for (const auto& [signature, tag] : m_Tags) out.Text(signature).U32(0).U32(std::ssize(tag));
    for (const auto& [signature, tag] : m_Tags) {
        out.PadTo(ALIGNMENT);
        // The offset field comes right behind the signature in each entry. With one tag, the entry
        // starts at byte 132 and its data at 144. Tags with equal content are stored separately.
        out.Patch(entry + signature.size(), static_cast<uint32_t>(out.Size())).Bytes(tag);
        entry += DIRECTORY_ENTRY_SIZE;
    }
    // The profile's total size belongs in its first field and is known only here.
    return out.Patch(0, static_cast<uint32_t>(out.Size())).Release();
}

IccBytes FixedNumbersTag(std::string_view type, const std::vector<double>& numbers) {
    ByteWriter out = StartTag(type);
    WriteFixed(out, numbers);
    return out.Release();
}

IccBytes XyzTag(double x, double y, double z) {
    return FixedNumbersTag("XYZ ", {x, y, z});
}

IccBytes CurveEntriesTag(const std::vector<uint16_t>& entries) {
    ByteWriter out = StartTag("curv");
    out.U32(std::ssize(entries));
    for (const uint16_t entry : entries) out.U16(entry);
    return out.Release();
}

// Needs at least two entries, as a reader takes a single one for a gamma.
IccBytes SampledCurveTag(const CurveFunction& curve, int entries) {
    ByteWriter out = StartTag("curv");
    WriteCurve(out.U32(entries), curve, entries, sizeof(uint16_t));
    return out.Release();
}

IccBytes CurveFormulaTag(int function_type, const std::vector<double>& parameters) {
    ByteWriter out = StartTag("para");
    // The number of parameters is not stored. A reader derives it from the function type, so the
    // two must match.
    WriteFixed(out.U16(function_type).U16(0), parameters);
    return out.Release();
}

IccBytes Lut16Tag(const LutContent& content) {
    return LutTag("mft2", content, sizeof(uint16_t));
}

IccBytes Lut8Tag(const LutContent& content) {
    return LutTag("mft1", content, sizeof(uint8_t));
}

IccBytes LutAToBTag(const MultiLutContent& content) {
    return MultiLutTag("mAB ", content);
}

IccBytes LutBToATag(const MultiLutContent& content) {
    return MultiLutTag("mBA ", content);
}

IccBytes CmykLinkProfile(const ColourFunction& function, int grid_points) {
    constexpr int CHANNELS = 4;
    // The table grows with the fourth power of the grid: 17 points give 83521 nodes, or 668168
    // bytes at four 16-bit values each. Without curves, the two-entry tables are straight lines.
    const LutContent content = {.clut = {std::vector(CHANNELS, grid_points), CHANNELS, function}};
    return IccProfileBuilder("link", "CMYK", "CMYK").Set("A2B0", Lut16Tag(content)).Build();
}

}  // namespace kova::samples
