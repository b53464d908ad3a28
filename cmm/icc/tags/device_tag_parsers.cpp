// Colorants, settings and measurements of the device.

#include "cmm/icc/tags/tag_parser.h"

namespace kova::cmm {

// ReadElements finds these three by their argument, so they cannot hide in the unnamed namespace.
static void ReadField(ByteReader& in, ColorantTableTag::Colorant& colorant) {
    // The arguments stand in stored order, here and in the two functions below; reordering them
    // would change what is read into which field.
    ReadFields(in, colorant.name, colorant.value);
}

static void ReadField(ByteReader& in, ResponseCurvesTag::Point& point) {
    ReadFields(in, point.device_value, point.reserved, point.measurement);
}

static void ReadField(ByteReader& in, ScreeningTag::Screen& screen) {
    ReadFields(in, screen.frequency, screen.angle, screen.spot_shape);
}

namespace {

// Reads a count and that many children, which is what each level of the device settings ends in.
template <typename Child>
std::vector<Child> ParseChildren(ByteReader& in, TagContext& context, Child (*parse)(ByteReader&, TagContext&),
                                 uint64_t (*stored_size)(const Child&)) {
    std::vector<Child> children;
    const uint32_t count = in.U32();
    // Counted before the loop, so that a huge count fails the reader before a child is parsed. A
    // tag of 100 bytes has a limit of 16,777,216 + 800 = 16,778,016, which a count of 5,000,000
    // passes with 20,000,016.
    context.Count(in, 16 + 4 * uint64_t{count});
    uint64_t next = in.Position();
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        // Each child starts where the stored sizes put it, not where the parser of the child
        // before happened to stop. Bytes that a child leaves unread are stepped over.
        in.Seek(next);
        children.push_back(parse(in, context));
        next += stored_size(children.back());
    }
    return children;
}

using Setting = DeviceSettingsTag::Setting;
using Combination = DeviceSettingsTag::Combination;
using Platform = DeviceSettingsTag::Platform;

// Signature, value size and value count, four bytes each.
constexpr uint64_t SETTING_HEAD_SIZE = 12;
constexpr uint32_t COMBINATION_HEAD_SIZE = 8;
constexpr uint32_t PLATFORM_HEAD_SIZE = 12;

Setting ParseSetting(ByteReader& in, TagContext& context) {
    Setting setting;
    ReadFields(in, setting.signature, setting.value_size, setting.value_count);
    // The product is taken in 64 bits. In 32 bits, 65,536 x 65,536 would wrap to 0 and pass as an
    // empty setting.
    ReadElements(in, setting.values, uint64_t{setting.value_size} * setting.value_count);
    context.Count(in, 16 + setting.values.size());
    return setting;
}

Combination ParseCombination(ByteReader& in, TagContext& context) {
    Combination combination = {.size = in.U32()};
    // The size includes its own head, so a smaller one is malformed. Refusing it also makes the
    // next combination start at least 8 bytes further on.
    if (combination.size < COMBINATION_HEAD_SIZE) in.Fail();
    // A setting stores no total size, so its extent is worked out from the head and the values
    // that were read.
    combination.settings = ParseChildren<Setting>(
        in, context, ParseSetting, [](const Setting& setting) { return SETTING_HEAD_SIZE + setting.values.size(); });
    return combination;
}

Platform ParsePlatform(ByteReader& in, TagContext& context) {
    Platform platform;
    ReadFields(in, platform.signature, platform.size);
    if (platform.size < PLATFORM_HEAD_SIZE) in.Fail();
    platform.combinations = ParseChildren<Combination>(
        in, context, ParseCombination, [](const Combination& combination) { return uint64_t{combination.size}; });
    return platform;
}

ResponseCurvesTag::Structure ParseResponseStructure(ByteReader& in, TagContext& context, uint16_t channels) {
    ResponseCurvesTag::Structure structure = {Signature(in.U32())};
    context.Count(in, 24 + 20 * uint64_t{channels});
    // All point counts come first, then all solids, then the points of each channel in the same
    // order. The counts must therefore be held until the curves are reached.
    std::vector<uint32_t> point_counts;
    ReadElements(in, point_counts, channels);
    ReadElements(in, structure.solids, channels);
    for (const uint32_t count : point_counts) {
        // Counted for each curve, as several structures may point at the same bytes and each gets
        // a copy of its own.
        context.Count(in, uint64_t{count} * sizeof(ResponseCurvesTag::Point));
        ReadElements(in, structure.curves.emplace_back(), count);
    }
    return structure;
}

}  // namespace

ChromaticityTag ParseChromaticity(ByteReader& in, TagContext& context) {
    // The channel count is stored ahead of the colorant type, so it has to be read before the tag
    // is initialised.
    const uint16_t channels = in.U16();
    ChromaticityTag tag = {.colorant_type = in.U16()};
    ReadElements(in, tag.coordinates, channels);
    // The packed record has room for at least three channels: one channel counts 16 + 24 = 40
    // bytes, four count 48.
    context.Count(in, 16 + 8 * std::max<uint64_t>(channels, 3));
    return tag;
}

ColorantOrderTag ParseColorantOrder(ByteReader& in, TagContext& context) {
    ColorantOrderTag tag;
    ReadElements(in, tag.order, in.U32());
    // At least four bytes of order are counted: three colorants give 16, six give 18.
    context.Count(in, 12 + std::max<uint64_t>(tag.order.size(), 4));
    return tag;
}

ColorantTableTag ParseColorantTable(ByteReader& in, TagContext& context) {
    ColorantTableTag tag;
    ReadElements(in, tag.colorants, in.U32());
    // At least three colorants are counted, so a table of one measures 14 + 3 x 38 = 128 bytes,
    // the same as a table of three.
    context.Count(in, 14 + sizeof(ColorantTableTag::Colorant) * std::max<uint64_t>(tag.colorants.size(), 3));
    return tag;
}

DeviceSettingsTag ParseDeviceSettings(ByteReader& in, TagContext& context) {
    return {ParseChildren<Platform>(in, context, ParsePlatform,
                                    [](const Platform& platform) { return uint64_t{platform.size}; })};
}

MeasurementTag ParseMeasurement(ByteReader& in, TagContext& context) {
    MeasurementTag tag;
    ReadFields(in, tag.observer, tag.backing, tag.geometry, tag.flare, tag.illuminant_type);
    // The position counts from the start of the tag, so it already includes the signature and the
    // reserved word: 8 + 28 = 36 bytes.
    context.Count(in, in.Position());
    return tag;
}

ResponseCurvesTag ParseResponseCurves(ByteReader& in, TagContext& context) {
    ResponseCurvesTag tag = {.channels = in.U16()};
    std::vector<uint32_t> offsets;
    ReadElements(in, offsets, in.U16());
    context.Count(in, 20);
    for (const uint32_t offset : offsets) {
        // Offsets count from the start of the tag, as the reader does. They may come in any order
        // or repeat, and a repeated one yields another full structure.
        in.Seek(offset);
        tag.structures.push_back(ParseResponseStructure(in, context, tag.channels));
    }
    return tag;
}

ScreeningTag ParseScreening(ByteReader& in, TagContext& context) {
    ScreeningTag tag = {.flags = in.U32()};
    ReadElements(in, tag.screens, in.U32());
    context.Count(in, 28 + sizeof(ScreeningTag::Screen) * tag.screens.size());
    return tag;
}

UnderColourRemovalTag ParseUnderColourRemoval(ByteReader& in, TagContext& context) {
    UnderColourRemovalTag tag;
    ReadElements(in, tag.removal, in.U32());
    ReadElements(in, tag.black_generation, in.U32());
    const std::string_view rest = in.Text(in.Remaining());
    // The text has no stored length, so the last zero ends it. "ab", zero, "cd" keeps three bytes,
    // and zeros further inside are kept too.
    const size_t last_zero = rest.rfind('\0');
    if (last_zero != std::string_view::npos) tag.description = rest.substr(0, last_zero + 1);
    context.Count(in,
                  36 + tag.description.size() + sizeof(uint16_t) * (tag.removal.size() + tag.black_generation.size()));
    return tag;
}

ViewingConditionsTag ParseViewingConditions(ByteReader& in, TagContext& context) {
    ViewingConditionsTag tag;
    ReadFields(in, tag.illuminant, tag.surround, tag.illuminant_type);
    // As for measurements, the position is the whole size, since the fields are fixed and read in
    // one run.
    context.Count(in, in.Position());
    return tag;
}

}  // namespace kova::cmm
