/*
 * Parses small colour sets put together by ColourSetBuilder, and damaged copies of them, and
 * checks what is read, which faults are refused and with which code. The helpers at the top work
 * on the raw bytes: they find a chunk through the directory, or send its entry elsewhere. A
 * recurring rule is that an entry leading to no chunk of its tag counts as absent, whereas a chunk
 * that is found must be sound. Several tests compare the two builds, which differ in how they read
 * values and in which mixtures of tables they take.
 */
#include "halftone/resources/colour_set.h"

#include "tests/halftone/resources/resource_checks.h"
#include "tests/support/small_halftone_resources.h"

namespace kova::halftone {
namespace {

using samples::ColourSetBuilder;
using samples::Resource;

// The 9 comes back below as the value of channel 3.
const samples::InkTable<uint8_t> GRID = test::ComplementTable(9);
const samples::InkTable<uint8_t> MONO{1, {0}, {0, 100, 255}, {250, 90, 0}};
// One axis, four slots, two levels and so eight values. 0xFF00 has its top bit set, to show
// whether a value is read as signed.
const samples::InkTable<uint16_t> GRAY{1, {1, 4, 5, 0}, {0, 255}, {1, 2, 0xFF00, 4, 5, 6, 7, 8}};

// Where the chunk of a set of one chunk begins, and that of two.
constexpr size_t ONLY = 32;
constexpr size_t FIRST_OF_TWO = 40;

// The count is a 32-bit word at 20. From 24 on, each entry takes 8 bytes, a tag of 4 and an offset
// of 4, so the first chunk begins at 24 + 8 = 32 with one entry and at 24 + 16 = 40 with two.
constexpr size_t CHUNK_COUNT = 20;
constexpr size_t DIRECTORY = 24;
constexpr size_t ENTRY_SIZE = 8;

uint32_t Le32At(const Resource& bytes, size_t at) {
    // The top byte is widened first, because from 0x80 on the shift would reach the sign bit of an
    // int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

// The place of the chunk offset in the directory entry of `tag`.
size_t EntryOffsetAt(const Resource& bytes, std::string_view tag) {
    for (size_t entry = DIRECTORY; entry < DIRECTORY + ENTRY_SIZE * Le32At(bytes, CHUNK_COUNT); entry += ENTRY_SIZE)
        if (std::string_view(reinterpret_cast<const char*>(&bytes[entry]), 4) == tag) return entry + 4;
    // This marks the test as failed but does not stop it; the caller goes on with place 0.
    ADD_FAILURE() << tag << " has no entry";
    return 0;
}

uint32_t EntryOffset(const Resource& bytes, std::string_view tag) {
    return Le32At(bytes, EntryOffsetAt(bytes, tag));
}

// Whether the first `length` bytes end within the tag of a chunk.
bool EndsWithinATag(const Resource& bytes, size_t length) {
    for (size_t entry = DIRECTORY; entry < DIRECTORY + ENTRY_SIZE * Le32At(bytes, CHUNK_COUNT); entry += ENTRY_SIZE) {
        const uint32_t chunk = Le32At(bytes, entry + 4);
        // A cut right at the start of the chunk counts as well. For a chunk at 32, the lengths 32
        // to 35 qualify, while at 36 the tag is whole and the chunk is found.
        if (length >= chunk && length < chunk + 4) return true;
    }
    return false;
}

// Leaves the tag of the entry as it is, so the entry still asks for the same chunk but looks for
// it elsewhere.
void SetEntryOffset(Resource& bytes, std::string_view tag, uint32_t offset) {
    const size_t at = EntryOffsetAt(bytes, tag);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(offset >> (8 * i));
}

TEST(ColourSet, ReadsItsTablesAndMasksChannels) {
    const Resource bytes = ColourSetBuilder().Grid(GRID).Mono(MONO).GrayAxis(GRAY).DoubleGamma(180, 90).Gamma().Build();
    const ColourSet set = ParseColourSet(bytes, NQM_BUILD).value();
    EXPECT_EQ(set.clut->dimension, 3);
    EXPECT_EQ(set.clut->Value(4, 1), 255);  // red, without green or blue
    EXPECT_EQ(set.clut->Value(4, 0), 0);
    // A mask gives 0 for a channel that it leaves out. Only with -1 names no channel, so even
    // channel 3 gives 0.
    EXPECT_EQ(set.clut->Value(4, 3, {ChannelMask::Type::Without, 3}), 0);
    EXPECT_EQ(set.clut->Value(4, 3, {ChannelMask::Type::Only, 3}), 9);
    EXPECT_EQ(set.clut->Value(4, 3, {ChannelMask::Type::Only, -1}), 0);
    EXPECT_EQ(set.mlut->levels[1], 100);
    EXPECT_EQ(set.mlut->Value(1, 0), 90);
    EXPECT_EQ(set.cdbg, (DoubleGammaPair{180, 90}));
    EXPECT_EQ(set.egry->value_mask, 0x00FF);

    std::array<int32_t, 4> row{};
    ASSERT_TRUE(set.ColourSetEgryRow(0, {}, row, NQM_BUILD));
    // 0xFF00 read as a signed 16-bit number is -256. The Cpr build below keeps it as 65280.
    EXPECT_EQ(row, (std::array{1, 2, -256, 4}));
    ASSERT_TRUE(set.ColourSetEgryRow(0, {}, row, CPR_BUILD));
    EXPECT_EQ(row[2], 0xFF00);
}

TEST(ColourSet, NamesWhatIsWrongWithATable) {
    const Resource grid = ColourSetBuilder().Grid(GRID).Build();
    // A row gives the place of a byte, its new value and the verdict. Byte 29 is the second of the
    // entry's offset, so 32 becomes 0x7F20, far past the end; byte 23 is the top one of the chunk
    // count.
    ExpectVerdicts(ParseColourSet, grid,
                   {{1, 'v', 4451},
                    {19, '1', 4452},
                    {ONLY + 4, 5, 4454},
                    {ONLY + 9, 3, 4455},
                    {ONLY + 16, 1, 4456},
                    {ONLY + 5, 5, 4456},   // a further slot moves the axes
                    {29, 0x7F, ACCEPTED},  // the chunk lies outside, and counts as missing
                    {23, 0x7F, 0},         // the directory lies outside
                    {ONLY, 'x', ACCEPTED}});
    ExpectVerdicts(ParseColourSet, ColourSetBuilder().Mono(MONO).Build(), {{ONLY + 8, 1, 4458}, {ONLY + 7, 1, 4458}});
    ExpectVerdicts(ParseColourSet, ColourSetBuilder().GrayAxis(GRAY).Gamma().Build(),
                   {{FIRST_OF_TWO + 11, 4, 4459}, {FIRST_OF_TWO + 19, 254, 4460}, {FIRST_OF_TWO + 8, 200, 4453}});
    ExpectVerdicts(ParseColourSet, ColourSetBuilder().GrayInks(GRAY).Build(),
                   {{ONLY + 4, 2, 4459}, {ONLY + 5, 13, 0}, {ONLY + 8, 0x80, 0}, {ONLY + 9, 0, 0}, {ONLY + 12, 4, 0}});

    // Levels must rise from 0 to 255: none at all, a single one, a falling pair and a pair that
    // ends at 254 are refused alike.
    for (const std::vector<uint8_t>& levels : {std::vector<uint8_t>{}, {0}, {255, 0}, {0, 254}})
        EXPECT_EQ(Verdict(ParseColourSet, ColourSetBuilder().Grid({3, {1}, levels}).Build()), 4457);
}

// A cut within a chunk's tag makes the entries of that chunk and of those behind it stray: the set, without them, is
// whole again. Any other cut is refused.
TEST(ColourSet, IsRefusedWhenAnyChunkIsCutShort) {
    for (const Resource& bytes :
         {ColourSetBuilder().Grid(GRID).Build(), ColourSetBuilder().Mono(MONO).Build(),
          ColourSetBuilder().GrayAxis(GRAY).Build(), ColourSetBuilder().GrayInks(GRAY).Build(),
          ColourSetBuilder().GrayInks(GRAY).Tint().Build(), ColourSetBuilder().GrayInks(GRAY).InkLimit().Build(),
          ColourSetBuilder().DoubleGamma().Build(), ColourSetBuilder().Gamma().Build()}) {
        // The whole set must pass first, or the refusals of its shortened copies would prove
        // nothing.
        EXPECT_EQ(Verdict(ParseColourSet, bytes), ACCEPTED);
        for (size_t end = 0; end < bytes.size(); ++end) {
            const Resource cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(end));
            // Checked both ways: a cut within a tag must be accepted just as surely as another one
            // is refused. In a set of one chunk, that is a cut at 32 to 35, which leaves the
            // header and its entry.
            EXPECT_EQ(Verdict(ParseColourSet, cut) == ACCEPTED, EndsWithinATag(bytes, end))
                << end << " of " << bytes.size();
        }
    }
}

// Stored sets may rely on it: an entry is taken only where it leads to a chunk of its own tag.
TEST(ColourSet, IgnoresAnEntryThatLeadsOutsideItAsOneThatLeadsToAnotherChunk) {
    const Resource sample = samples::SampleHalftoneResources().resources.at(samples::SAMPLE_RGB_COLOUR_SET);
    for (const EngineBuild build : {NQM_BUILD, CPR_BUILD}) {
        for (const std::string_view tag : {"gama", "cdbg", "abwp", "ctcn", "egry"}) {
            Resource elsewhere = sample;
            // The clut chunk has another tag, so this entry is ignored, and the parsed set shows
            // what a missing chunk looks like.
            SetEntryOffset(elsewhere, tag, EntryOffset(sample, "clut"));
            const ColourSet reference = ParseColourSet(elsewhere, build).value();
            // One offset lies far beyond the set. The other lies inside it, but two bytes before
            // the end, where a tag of four no longer fits.
            for (const uint32_t offset : {0x7FFFFFF0u, static_cast<uint32_t>(sample.size() - 2)}) {
                Resource outside = sample;
                SetEntryOffset(outside, tag, offset);
                const auto set = ParseColourSet(outside, build);
                ASSERT_TRUE(set) << tag << " at " << offset;
                // Compares the optional tables by presence and the rest by value.
                const auto summary = [](const ColourSet& s) {
                    return std::tuple(s.clut.has_value(), s.mlut.has_value(), s.egry.has_value(), s.abwp.has_value(),
                                      s.ctcn.has_value(), s.cdbg.at_0, s.cdbg.at_255, s.mdbg.at_0, s.gamma, s.inkd);
                };
                EXPECT_EQ(summary(*set), summary(reference)) << tag << " at " << offset;
            }
        }
    }
}

TEST(ColourSet, TakesTheTintCurvesOfTheLightInksWhenItHasBoth) {
    Resource bytes = ColourSetBuilder().Tint({{1, 2, 3, 4}, {10, 20, 0, 40, 50, 60}}).GrayInks(GRAY).Build();
    constexpr size_t X_RECORDS = FIRST_OF_TWO + 20 + 5;
    // Changed in the light cyan record alone, so that the curve shows which record it was taken
    // from.
    bytes[X_RECORDS + 8 * 3] = 44;  // light cyan's first position
    const auto curves = ParseColourSet(bytes, NQM_BUILD)->ColourSetSelectCtcn().value();
    // The stored positions 1, 2, 3, 4 come out in the order 3, 1, 4, 2, followed by the ends of
    // the range. The changed byte replaces the 1 and appears in curve 0 but not in curve 2.
    EXPECT_EQ(curves[0].x, (std::array{3, 44, 4, 2, -75, 75}));
    EXPECT_EQ(curves[2].x, (std::array{3, 1, 4, 2, -75, 75}));
    EXPECT_EQ(curves[2].y, (std::array{50, 0, 60, 40, 20, 10}));

    ExpectVerdicts(ParseColourSet, bytes,
                   {{FIRST_OF_TWO + 6, 3, 0},          // dimension
                    {FIRST_OF_TWO + 8, 6, 0},          // an entry kind that may not occur
                    {FIRST_OF_TWO + 8, 21, ACCEPTED},  // one that is skipped
                    {FIRST_OF_TWO + 13, 74, 0},        // range
                    {X_RECORDS, 76, 0},                // a position outside it
                    {X_RECORDS + 8 * 5 + 4, 1, 0}});   // a factor where there is no tint

    // GRAY has slots 4 and 5; with 4 but not 5 there is no selection at all.
    const Resource one_light = ColourSetBuilder().Tint().GrayInks({1, {0, 4}, {0}, {0, 0}}).Build();
    EXPECT_FALSE(ParseColourSet(one_light, NQM_BUILD)->ColourSetSelectCtcn());
}

// Only the light inks decide; a missing chunk gives its missing numbers, -1, as it does for every other chunk.
TEST(ColourSet, SelectsTintCurvesAlsoWithoutATintChunk) {
    // The first set has both light inks and the second has no ink table for them; either way the
    // selection succeeds. It fails below, where one light ink stands alone.
    for (const Resource& bytes : {ColourSetBuilder().GrayInks(GRAY).Build(), ColourSetBuilder().Grid(GRID).Build()}) {
        const auto curves = ParseColourSet(bytes, NQM_BUILD)->ColourSetSelectCtcn();
        ASSERT_TRUE(curves);
        for (const TintCurve& curve : *curves) {
            EXPECT_EQ(curve.x, (std::array{-1, -1, -1, -1, -1, -1}));
            EXPECT_EQ(curve.y, (std::array{-1, -1, -1, -1, -1, -1}));
        }
    }
    const Resource one_light = ColourSetBuilder().GrayInks({1, {0, 4}, {0}, {0, 0}}).Build();
    EXPECT_FALSE(ParseColourSet(one_light, NQM_BUILD)->ColourSetSelectCtcn());
}

TEST(ColourSet, GivesAnInkWithoutATintEntryAFlatCurveOverTheWholeRange) {
    Resource bytes = ColourSetBuilder().Tint().GrayInks(GRAY).Build();
    // The entry kinds begin 8 bytes into the chunk, one byte for each, and yellow is the third.
    bytes[FIRST_OF_TWO + 8 + 2] = 21;  // yellow's entry becomes one that is skipped
    const auto yellow = ParseColourSet(bytes, NQM_BUILD)->ColourSetSelectCtcn().value()[2];
    // The range still comes from the chunk, and the rest is 0, not the -1 that a missing chunk
    // gives.
    EXPECT_EQ(yellow.x, (std::array{0, 0, 0, 0, -75, 75}));
    EXPECT_EQ(yellow.y, (std::array<int32_t, 6>{}));
}

TEST(ColourSet, IsOfOneVariantInTheCprBuild) {
    // A set must hold byte tables or word tables, not both and not neither. In the fourth case the
    // wide grid ends at level 200, so it does not count and the set remains one of bytes.
    const std::pair<ColourSetBuilder, std::optional<LutVariant>> cases[] = {
        {ColourSetBuilder().Grid(GRID).Mono(MONO), LutVariant::Bytes},
        {ColourSetBuilder().WideGrid(GRID).WideMono(MONO), LutVariant::Words},
        {ColourSetBuilder().GrayInks(GRAY), LutVariant::Words},
        {ColourSetBuilder().Grid(GRID).WideGrid({3, {1}, {0, 200}}), LutVariant::Bytes},  // as if it were absent
        {ColourSetBuilder().Grid(GRID).WideGrid(GRID), std::nullopt},
        {ColourSetBuilder().Grid(GRID).WideMono(MONO), std::nullopt},
        {ColourSetBuilder().Mono(MONO).GrayInks(GRAY), std::nullopt},
        {ColourSetBuilder().Gamma(), std::nullopt},
    };
    for (const auto& [builder, variant] : cases) {
        const Resource bytes = builder.Build();
        const auto set = ParseColourSet(bytes, CPR_BUILD);
        EXPECT_EQ(set ? std::optional(set->variant) : std::nullopt, variant);
        // Without CPR_BUILD each of these sets is accepted, also the mixed ones and the one that
        // has no table.
        EXPECT_EQ(Verdict(ParseColourSet, bytes), ACCEPTED);
    }
    // Relies on the wide set being second in the list above.
    const Resource wide = cases[1].first.Build();
    // Word tables hold the byte value in their upper half, so 9 becomes 2304. The other build
    // accepts the same set but finds no clut in it.
    EXPECT_EQ(ParseColourSet(wide, CPR_BUILD)->clut->Value(7, 3), 9 * 256);
    EXPECT_FALSE(ParseColourSet(wide, NQM_BUILD)->clut);
    EXPECT_EQ(Verdict(ParseColourSet, Resource(40), CPR_BUILD), 440051);
}

}  // namespace
}  // namespace kova::halftone
