/*
 * Checks the parser that turns the bytes of an ICC tag into a typed object. Small helpers write
 * tags field by field, and OneTagOfEachType pairs each tag with its size, a check of its values
 * and the shortest length that still parses. The first test parses those tags whole and then cut
 * at each shorter length. The others feed in counts, offsets and shapes that the bytes cannot
 * back, and content that parses but earns a warning. Parsing reports failure as an empty optional,
 * while TagObjectSize reports it as 0.
 */
#include <gtest/gtest.h>

#include "base/util/byte_writer.h"
#include "cmm/icc/tags/tag_object.h"
#include "samples/icc_profile_builder.h"

namespace kova::cmm {
namespace {

using namespace std::string_view_literals;
using samples::CurveEntriesTag;
using samples::CurveFormulaTag;
using samples::IccBytes;

// The colour space matters for ncol tags, which carry no count of device coordinates: CMYK makes
// it four.
const IccRawHeader CMYK_HEADER = {.data_space = "CMYK"};

// Writes the common head of a tag, the type signature and four zero bytes. The writer is returned
// unfinished, so callers append the fields and end with Release.
ByteWriter Tag(std::string_view type) {
    return ByteWriter(ByteOrder::Big).Text(type).U32(0);
}

std::optional<IccTagObject> Parse(std::span<const uint8_t> bytes) {
    return ParseTagObject(CMYK_HEADER, bytes);
}

// The ASCII text goes in as given, without a terminator of its own, so callers decide whether it
// is terminated. The 67 bytes at the end belong to the script text; without them a description
// still parses.
IccBytes Description(std::string_view ascii, uint32_t language) {
    return Tag("desc")
        .U32(ascii.size())
        .Text(ascii)
        .U32(language)
        .U32(2)
        .U16('h')
        .U16(0)
        .U16(5)
        .U8(0)
        .Zeros(67)
        .Release();
}

// The two records end at 16 + 2 * 12 = 40, and both point there: "ab" is the first 4 bytes of the
// 6 that hold "abc". Records may therefore share their text.
IccBytes LocalisedText() {
    return Tag("mluc")
        .U32(2)
        .U32(12)
        .Text("enUS")
        .U32(4)
        .U32(40)
        .Text("deDE")
        .U32(6)
        .U32(40)
        .U16('a')
        .U16('b')
        .U16('c')
        .Release();
}

// The sizes are parameters so that a test can state wrong ones. The true ones are 16 bytes for the
// setting, 8 + 16 = 24 for the combination and 12 + 24 = 36 for the platform.
IccBytes DeviceSettings(uint32_t platform_size, uint32_t combination_size) {
    ByteWriter out = Tag("devs").U32(2);
    for (int platform = 0; platform < 2; ++platform)
        out.Text("plat")
            .U32(platform_size)
            .U32(1)
            .U32(combination_size)
            .U32(1)
            .Text("rsln")
            .U32(2)
            .U32(2)
            .U32(platform + 1);
    return out.Release();
}

// Each output repeats the last input. That input varies fastest, so with two points on its axis
// the nodes alternate between 0 and full scale, which makes the order of nodes visible. The lambda
// copies outputs because it outlives the call.
samples::ClutContent Clut(std::vector<int> points, int outputs) {
    return {std::move(points), outputs,
            [outputs](const samples::UnitColour& in) { return samples::UnitColour(outputs, in.back()); }};
}

// Three inputs and four outputs, with 2 * 3 * 2 = 12 nodes. The caller gives the numbers of A and
// B curves because they change sides with the direction of the tag.
samples::MultiLutContent MultiLut(size_t a_channels, size_t b_channels) {
    return {3,
            4,
            std::vector(a_channels, CurveEntriesTag({1, 2, 3})),
            Clut({2, 3, 2}, 4),
            1,
            {},
            std::vector(12, 0.5),
            std::vector(b_channels, CurveFormulaTag(0, {2}))};
}

// Throws std::bad_variant_access if the parser chose another type, so a wrong kind cannot pass a
// value check.
template <typename T>
const T& As(const IccTagObject& object) {
    return std::get<T>(object.data);
}

struct TagCase {
    IccBytes bytes;
    // The size that the tag takes up when parsed, without the 44 that TagObjectSize adds.
    int32_t nominal_size;
    std::function<bool(const IccTagObject&)> holds_values;
    // The shortest prefix that still parses. The default reads bytes, which must therefore be
    // declared before it.
    size_t needed_bytes = bytes.size();
};

// In the order of TagKind.
std::vector<TagCase> OneTagOfEachType() {
    constexpr size_t HEAD = 8;
    const auto flip = [](double x) { return 1 - x; };
    const auto pair_array = [](auto& o) { return As<ArrayTag<Fixed16Pair>>(o).values; };
    // Where a case ends with an extra number, that is the length it can be cut to. Arrays need
    // only HEAD, and a partial element is dropped: the ui16 case has three bytes behind the head
    // and holds one value.
    return {
        {Tag("chrm").U16(1).U16(3).U32(0x8000).U32(0x4000).Release(), 40,
         [](auto& o) {
             // A fixed-point 0x4000 is 16384 / 65536 = 0.25.
             return As<ChromaticityTag>(o).colorant_type == 3 &&
                    As<ChromaticityTag>(o).coordinates[0][1].Value() == 0.25;
         }},
        {Tag("clro").U32(2).U8(1).U8(0).Release(), 16,
         [](auto& o) {
             return As<ColorantOrderTag>(o).order == IccBytes{1, 0};
         }},
        {Tag("clrt").U32(1).Text("cyan").Zeros(28).U16(1).U16(2).U16(3).Release(), 128,
         [](auto& o) {
             return As<ColorantTableTag>(o).colorants[0].value == PcsValue{1, 2, 3};
         }},
        {Tag("crdi").U32(2).Text("ab").U32(0).U32(1).Text("x").U32(0).U32(2).Text("yz").Release(), 73,
         [](auto& o) { return As<CrdInfoTag>(o).product_name == "ab" && As<CrdInfoTag>(o).crd_names[3] == "yz"; }},
        {CurveEntriesTag({1, 258}), 18, [](auto& o) { return As<CurveTag>(o).entries[1] == 258; }},
        {Tag("data").U32(1).Text("ab").Release(), 22,
         [](auto& o) { return As<DataTag>(o).flag == 1 && As<DataTag>(o).bytes.size() == 2; }, 12},
        {Tag("dtim").U16(2020).Zeros(8).U16(59).Release(), 20,
         [](auto& o) { return As<DateTimeTag>(o).time[5] == 59; }},
        {DeviceSettings(36, 24), 144,
         [](auto& o) { return As<DeviceSettingsTag>(o).platforms[1].combinations[0].settings[0].values[3] == 2; }},
        {samples::Lut16Tag({Clut({2, 2, 2}, 1), flip, {}, 3}), 108,
         [](auto& o) {
             // Tables are held entry by entry across the channels. With three inputs, elements 0
             // to 2 are the first entry of each, 65535 after flip, and element 3 starts the middle
             // entry, 32768. In the 8-bit case below, with two outputs, element 3 is likewise the
             // second entry of the second channel, 254.
             return As<LutTag>(o).input_tables[2] == 65535 && As<LutTag>(o).input_tables[3] == 32768 &&
                    As<LutTag>(o).clut[1] == 65535;
         }},
        {samples::Lut8Tag({Clut({3}, 2), {}, flip}), 838,
         [](auto& o) { return As<LutTag>(o).output_tables[3] == 254 && As<LutTag>(o).clut[2] == 128; }},
        {samples::LutAToBTag(MultiLut(3, 4)), 56 + 48 + 3 * 20 + 4 * 24 + 69 + 4 * 15,
         [](auto& o) {
             // With four outputs, entry 4 is the first output of the second node, where the last
             // input is at full scale.
             return As<MultiLutTag>(o).a_curves.size() == 3 && As<MultiLutTag>(o).m_curves.empty() &&
                    As<MultiLutTag>(o).clut->entries[4] == 255;
         },
         270},
        {samples::LutBToATag(MultiLut(4, 3)), 56 + 48 + 4 * 20 + 3 * 24 + 69 + 4 * 14,
         [](auto& o) {
             // In this direction the A curves stand on the output side, so there are four of them
             // and three B curves.
             return As<MultiLutTag>(o).a_curves.size() == 4 && (*As<MultiLutTag>(o).matrix)[11].Value() == 0.5;
         },
         274},
        {Tag("meas").U32(1).Zeros(12).U32(2).U32(0x8000).U32(7).Release(), 36,
         [](auto& o) {
             return As<MeasurementTag>(o).flare.Value() == 0.5 && As<MeasurementTag>(o).illuminant_type == 7;
         }},
        {LocalisedText(), 66,
         [](auto& o) {
             // The shared bytes come out as two separate texts, each with its own length.
             return As<LocalisedTextTag>(o).records[0].text == u"ab" &&
                    As<LocalisedTextTag>(o).records[1].text == u"abc";
         }},
        {Tag("ncol").U32(0).U32(1).Text("p\0\0red\0"sv).U32(0x01020304).Release(), 59,
         [](auto& o) {
             // The sv suffix keeps the zero bytes in the literal: prefix "p", an empty suffix,
             // then the root name "red". The four coordinates are the bytes 1 to 4.
             return As<NamedColourTag>(o).colours[0].root_name == "red" &&
                    As<NamedColourTag>(o).colours[0].coordinates[3] == 4;
         }},
        {Tag("ncl2").U32(0).U32(1).U32(2).Zeros(96).U16(1).U16(2).U16(3).U16(4).U16(5).Release(), 140,
         [](auto& o) { return As<NamedColour2Tag>(o).colours[0].coordinates[1] == 5; }},
        {CurveFormulaTag(1, {2, 1, -0.5}), 32,
         [](auto& o) { return As<ParametricCurveTag>(o).parameters[2].Value() == -0.5; }},
        {Tag("pseq").U32(1).Zeros(16).Text("ijet").Bytes(Description("m\0"sv, 0)).Bytes(LocalisedText()).Release(),
         20 + 36 + 113 + 66,
         [](auto& o) {
             // The two descriptions in the entry have different types, desc and mluc, and the
             // parser must find where the first ends to reach the second.
             return std::get<LocalisedTextTag>(As<ProfileSequenceTag>(o).entries[0].model_description).records.size() ==
                    2;
         }},
        {Tag("rcs2").U16(1).U16(1).U32(16).Text("StaA").U32(2).Zeros(20).U16(9).U16(0).U32(0x18000).Release(), 80,
         [](auto& o) { return As<ResponseCurvesTag>(o).structures[0].curves[0][1].measurement.Value() == 1.5; }},
        {samples::FixedNumbersTag("sf32", {1, -1.25}), 24, [=](auto& o) { return pair_array(o)[1].Value() == -1.25; },
         HEAD},
        {Tag("scrn").U32(1).U32(1).U32(0).U32(45 << 16).U32(3).Release(), 40,
         [](auto& o) { return As<ScreeningTag>(o).screens[0].angle.integer == 45; }},
        {Tag("sig ").Text("ijet").Release(), 12, [](auto& o) { return As<SignatureTag>(o).signature == "ijet"; }},
        {Tag("text").Text("abc").Release(), 19, [](auto& o) { return As<ArrayTag<char>>(o).values[2] == 'c'; }, HEAD},
        {samples::FixedNumbersTag("uf32", {40000.5}), 20,
         [=](auto& o) { return pair_array(o)[0].UnsignedValue() == 40000.5; }, HEAD},
        {Tag("bfd ").U32(1).U16(5).U32(1).U16(6).Text("ab\0cd"sv).Release(), 43,
         [](auto& o) {
             // The text stops at its zero byte, which is kept, and "cd" is left out. The first 20
             // bytes hold both curves, and the tag parses without a text.
             return As<UnderColourRemovalTag>(o).black_generation[0] == 6 &&
                    As<UnderColourRemovalTag>(o).description == "ab\0"sv;
         },
         20},
        {Tag("ui08").U8(200).Release(), 17, [](auto& o) { return As<ArrayTag<uint8_t>>(o).values[0] == 200; }, HEAD},
        {Tag("ui16").U16(258).U8(0).Release(), 18, [](auto& o) { return As<ArrayTag<uint16_t>>(o).values[0] == 258; },
         HEAD},
        {Tag("ui32").U32(65538).Release(), 20, [](auto& o) { return As<ArrayTag<uint32_t>>(o).values[0] == 65538; },
         HEAD},
        {Tag("ui64").U32(1).U32(2).Release(), 32,
         [](auto& o) { return As<ArrayTag<uint64_t>>(o).values[0] == 0x100000002; }, HEAD},
        {Tag("view").Zeros(12).U32(65536).Zeros(8).U32(1).Release(), 36,
         [](auto& o) { return As<ViewingConditionsTag>(o).surround[0].Value() == 1; }},
        {samples::XyzTag(0.5, 1, 0.25), 36, [](auto& o) { return As<XyzArrayTag>(o).values[0][2].Value() == 0.25; },
         HEAD},
        {Description("abc\0"sv, 0), 115,
         [](auto& o) { return As<DescriptionTag>(o).unicode[0] == 'h' && As<DescriptionTag>(o).script_code == 5; }, 31},
        {Tag("grdi").U32(0).U16(2).U16(0).U16(255).Release(), 28,
         [](auto& o) { return As<GrayTableTag>(o).levels[1] == 255; }},
        {Tag("ebbp").Zeros(92).U32(65536).Release(), 104,
         [](auto& o) { return As<BlackPointsTag>(o).destination[3][2].Value() == 1; }},
    };
}

TEST(TagParsers, ReadEveryTypeAndRefuseItWhenANeededByteIsCut) {
    const std::vector<TagCase> cases = OneTagOfEachType();
    // The loop takes the index as the TagKind, so a case that is missing or out of place would
    // shift the kinds behind it.
    ASSERT_EQ(cases.size(), 34u);
    for (size_t kind = 0; kind < cases.size(); ++kind) {
        const TagCase& test = cases[kind];
        SCOPED_TRACE(std::string(test.bytes.begin(), test.bytes.begin() + 4));
        const std::optional<IccTagObject> object = Parse(test.bytes);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->kind, static_cast<TagKind>(kind));
        EXPECT_TRUE(test.holds_values(*object));
        EXPECT_EQ(TagObjectSize(CMYK_HEADER, test.bytes), test.nominal_size + 44);
        // Both sides of the limit are checked: a prefix one byte below needed_bytes must fail, and
        // each longer one must parse.
        for (size_t size = 0; size < test.bytes.size(); ++size)
            EXPECT_EQ(Parse(IccBytes(test.bytes.begin(), test.bytes.begin() + size)).has_value(),
                      size >= test.needed_bytes)
                << size;
    }
}

TEST(TagParsers, RefuseCountsAndShapesThatTheBytesCannotBack) {
    // Each record claims 40000 bytes, which fit into the 48016 of the tag. Together they would
    // unfold to 160 million, so the sum has to be limited as well as the single text.
    ByteWriter shared_text = Tag("mluc").U32(4000).U32(12);
    for (int i = 0; i < 4000; ++i) shared_text.Text("enUS").U32(40000).U32(0);
    const auto with_curve = [](const IccBytes& curve) {
        return samples::LutAToBTag({.inputs = 1, .outputs = 1, .b_curves = {curve}});
    };
    // Several counts are chosen to wrap in 32 bits: 0x80000001 curve entries of two bytes come to
    // 2, offset 0xFFFFFFF0 plus 32 comes to 16, and 65536 settings of 65536 bytes come to 0.
    // Platform size 11 and combination size 7 are one below their fixed heads of 12 and 8.
    const IccBytes cases[] = {
        Tag("none").Zeros(100).Release(),
        Tag("curv").U32(0x80000001).U16(0).Release(),
        // 16^8 nodes wrap to none in 32 bits.
        Tag("mft2").U8(8).U8(1).U8(16).Zeros(37).U16(2).U16(2).Zeros(100).Release(),
        Tag("mluc").U32(1).U32(12).Text("enUS").U32(32).U32(0xFFFFFFF0).Release(),
        shared_text.Release(),
        Tag("devs").U32(1).Text("plat").U32(36).U32(1).U32(24).U32(1).Text("rsln").U32(65536).U32(65536).Release(),
        DeviceSettings(11, 24),
        DeviceSettings(36, 7),
        samples::LutAToBTag({.inputs = 1, .outputs = 1, .clut = Clut({2}, 1), .clut_precision = 0}),
        with_curve(CurveFormulaTag(5, {1, 2, 3})),
        with_curve(samples::XyzTag(1, 1, 1)),
    };
    for (const IccBytes& bytes : cases) EXPECT_EQ(TagObjectSize(CMYK_HEADER, bytes), 0) << &bytes - cases;
    // The same function type 5 that is refused as a curve inside a LUT parses when it stands
    // alone, and keeps the parameters it has.
    EXPECT_EQ(As<ParametricCurveTag>(*Parse(CurveFormulaTag(5, {1, 2}))).parameters.size(), 2u);
}

TEST(TagParsers, WarnOfOddContent) {
    using enum TagWarning;
    // A single curve entry is an exponent in 1/256 steps: 0x0300 is exactly 3 and passes, 0x0301
    // does not, whereas a formula is reported at 3 already. The nine steep curves yield only seven
    // warnings.
    const std::pair<IccBytes, std::vector<TagWarning>> cases[] = {
        {CurveEntriesTag({0x0300}), {}},
        {CurveEntriesTag({0x0301}), {LargeExponent}},
        {CurveFormulaTag(0, {3}), {LargeExponent}},
        {Description("", 0x656E5553), {}},
        {Description("abc", 0x656E5500), {UnterminatedText, BadLanguageCode}},
        {samples::LutAToBTag({.inputs = 9, .outputs = 9, .b_curves = std::vector(9, CurveEntriesTag({0x0400}))}),
         std::vector(7, LargeExponent)},
    };
    // Comparing whole vectors fixes the order of the warnings as well as their number.
    for (const auto& [bytes, warnings] : cases) EXPECT_EQ(Parse(bytes).value().warnings, warnings);
}

}  // namespace
}  // namespace kova::cmm
