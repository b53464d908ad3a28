/*
 * Turns the raw bytes of one tag into an IccTagObject. The type signature picks a row of a
 * constant table, whose parser reads the rest through a shared big-endian reader and adds to the
 * nominal size and warnings in a TagContext. Parsers report failure only by leaving the reader
 * failed, so the result counts only after the reader has been asked. The size query runs the same
 * full parse and drops the content.
 */
#include "cmm/icc/tags/tag_object.h"

#include "cmm/icc/tags/tag_parser.h"

namespace kova::cmm {
namespace {

// NominalHead is the fixed part of the packed record, not of the stored tag; the table passes 24
// for the 64-bit and XYZ arrays.
template <typename T, int NominalHead = 16>
ArrayTag<T> ParseArray(ByteReader& in, TagContext& context) {
    ArrayTag<T> tag;
    // The division rounds down, so a partial element at the end is ignored: 10 bytes left hold two
    // 4-byte values, and the last 2 bytes stay unread. No bytes left give an empty array.
    ReadElements(in, tag.values, in.Remaining() / sizeof(T));
    context.Count(in, NominalHead + sizeof(T) * tag.values.size());
    return tag;
}

DataTag ParseData(ByteReader& in, TagContext& context) {
    DataTag tag = {.flag = in.U32()};
    ReadElements(in, tag.bytes, in.Remaining());
    context.Count(in, 20 + tag.bytes.size());
    return tag;
}

DateTimeTag ParseDateTime(ByteReader& in, TagContext& context) {
    DateTimeTag tag;
    ReadField(in, tag.time);
    context.Count(in, in.Position());
    return tag;
}

SignatureTag ParseSignature(ByteReader& in, TagContext& context) {
    const SignatureTag tag = {Signature(in.U32())};
    context.Count(in, in.Position());
    return tag;
}

// The parsers return different types. This wraps each one to return the variant, so that one
// function pointer type fits the whole table.
template <auto Parse>
TagData AsTagData(ByteReader& in, TagContext& context) {
    return Parse(in, context);
}

struct TagHandler {
    Signature type;
    TagKind kind;
    TagData (*parse)(ByteReader&, TagContext&);
};

// The kind carries more than the variant does: "sf32" and "uf32" give the same data type, as do
// "mft1" and "mft2". A new type needs a row here, a TagKind and, if its form is new, an
// alternative in TagData.
constexpr TagHandler HANDLERS[] = {
    {"chrm", TagKind::Chromaticity, AsTagData<ParseChromaticity>},
    {"clro", TagKind::ColorantOrder, AsTagData<ParseColorantOrder>},
    {"clrt", TagKind::ColorantTable, AsTagData<ParseColorantTable>},
    {"crdi", TagKind::CrdInfo, AsTagData<ParseCrdInfo>},
    {"curv", TagKind::Curve, AsTagData<ParseCurve>},
    {"data", TagKind::Data, AsTagData<ParseData>},
    {"dtim", TagKind::DateTime, AsTagData<ParseDateTime>},
    {"devs", TagKind::DeviceSettings, AsTagData<ParseDeviceSettings>},
    {"mft2", TagKind::Lut16, AsTagData<ParseLut16>},
    {"mft1", TagKind::Lut8, AsTagData<ParseLut8>},
    {"mAB ", TagKind::LutAToB, AsTagData<ParseLutAToB>},
    {"mBA ", TagKind::LutBToA, AsTagData<ParseLutBToA>},
    {"meas", TagKind::Measurement, AsTagData<ParseMeasurement>},
    {"mluc", TagKind::LocalisedText, AsTagData<ParseLocalisedText>},
    {"ncol", TagKind::NamedColour, AsTagData<ParseNamedColour>},
    {"ncl2", TagKind::NamedColour2, AsTagData<ParseNamedColour2>},
    {"para", TagKind::ParametricCurve, AsTagData<ParseParametricCurve>},
    {"pseq", TagKind::ProfileSequence, AsTagData<ParseProfileSequence>},
    {"rcs2", TagKind::ResponseCurves, AsTagData<ParseResponseCurves>},
    {"sf32", TagKind::S15Fixed16Array, AsTagData<ParseArray<Fixed16Pair>>},
    {"scrn", TagKind::Screening, AsTagData<ParseScreening>},
    {"sig ", TagKind::Signature, AsTagData<ParseSignature>},
    {"text", TagKind::Text, AsTagData<ParseArray<char>>},
    {"uf32", TagKind::U16Fixed16Array, AsTagData<ParseArray<Fixed16Pair>>},
    {"bfd ", TagKind::UnderColourRemoval, AsTagData<ParseUnderColourRemoval>},
    {"ui08", TagKind::UInt8Array, AsTagData<ParseArray<uint8_t>>},
    {"ui16", TagKind::UInt16Array, AsTagData<ParseArray<uint16_t>>},
    {"ui32", TagKind::UInt32Array, AsTagData<ParseArray<uint32_t>>},
    {"ui64", TagKind::UInt64Array, AsTagData<ParseArray<uint64_t, 24>>},
    {"view", TagKind::ViewingConditions, AsTagData<ParseViewingConditions>},
    {"XYZ ", TagKind::Xyz, AsTagData<ParseArray<XyzNumber, 24>>},
    {"desc", TagKind::Description, AsTagData<ParseDescription>},
    {"grdi", TagKind::GrayTable, AsTagData<ParseGrayTable>},
    {"ebbp", TagKind::BlackPoints, AsTagData<ParseBlackPoints>},
};

}  // namespace

std::optional<IccTagObject> ParseTagObject(const IccRawHeader& header, std::span<const uint8_t> bytes) {
    ByteReader in(bytes, ByteOrder::Big);
    const TagHandler* handler = std::ranges::find(HANDLERS, Signature(in.U32()), &TagHandler::type);
    if (handler == std::end(HANDLERS)) return std::nullopt;

    const uint32_t reserved = in.U32();
    // One context serves the whole tag, nested descriptions included, so its limit covers their
    // sum.
    TagContext context(header, bytes.size());
    TagData data = handler->parse(in, context);
    // A parser that fails still returns a tag, perhaps half filled. This check must stay between
    // the parse and the use of its data.
    if (!in.Ok()) return std::nullopt;
    return IccTagObject{handler->kind, reserved, context.NominalSize(), context.Warnings(), std::move(data)};
}

int32_t TagObjectSize(const IccRawHeader& header, std::span<const uint8_t> bytes) {
    const std::optional<IccTagObject> object = ParseTagObject(header, bytes);
    // The sum fits an int32_t because TagContext holds the nominal size to INT32_MAX less this
    // head. A "sig " tag gives 12 + 44 = 56.
    return object ? object->nominal_size + TAG_OBJECT_HEAD_SIZE : 0;
}

}  // namespace kova::cmm
