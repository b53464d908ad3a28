#include "halftone/pipeline/colour/colour_pipeline.h"

#include <gtest/gtest.h>

#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/black_white_fix.h"
#include "halftone/pipeline/colour/row_seed.h"
#include "tests/halftone/pipeline/colour/synthetic_colour_set.h"

namespace kova::halftone {
namespace {

using namespace test;
using Bytes = std::vector<uint8_t>;
using Rows = std::vector<const uint8_t*>;

struct Job : SyntheticColourSet {
    Job(int32_t input_type, int32_t ink_set_id)
        : SyntheticColourSet(ink_set_id),
          image{.input_type = input_type, .element_size = 1, .pixel_offset = 1, .h_size_max = 8},
          halftone{.output_type = ink_set_id, .ht_type = HT_TYPE_SCREEN, .bit_per_color = 2, .h_expansion = 1} {}

    bool Start() {
        pipeline = BuildColourPipeline(image, halftone, option, values, ink_set, pool);
        return pipeline != nullptr;
    }

    void BindScrambledGrid() {
        SetGrid(3, {0, 60, 130, 255}, ScrambledInk);
        const ColourLut* lut = CreateColourLut(set, LutKind::Rgb, halftone, option, 0, ink_set, pool);
        ASSERT_TRUE(BindConversionLuts(pipeline->conversion, lut, nullptr, nullptr));
    }

    bool Separate(const InputLines& lines) { return SeparateBand(pipeline->conversion, *pipeline->ink_buffer, lines); }

    // The range of a row that was written.
    template <typename Sample>
    std::vector<Sample> Written(const Sample* row) const {
        const InkPlaneRange range = pipeline->ink_buffer->GetInkPlaneRange();
        return row ? std::vector(row + range.first, row + range.first + range.count) : std::vector<Sample>{};
    }
    Bytes Plane(int plane, int row) const { return Written(pipeline->ink_buffer->GetInkPlane8(plane, row)); }

    NqmImage image;
    NqmHalftone halftone;
    NqmOption option;
    NqmValueBlock values;
    MemoryPool pool;
    ColourPipeline* pipeline = nullptr;
};

TEST(RowSeed, DependsOnTheLineAlone) {
    // (406269333 << 1) ^ (0xEC20BAB2 << 1 | 1)
    EXPECT_EQ(SeedRow(0), 0x306E5B2Au ^ 0xD8417565u);
    EXPECT_EQ(SeedRow(1031) & 0xFFFF, 0b1010'0010'0111'1111u);
}

TEST(InkPlaneBuffer, LeavesASpareSampleBehindEveryRow) {
    MemoryPool pool;
    EXPECT_EQ(CreateInkPlaneBuffer({.planes = 1, .width = 7}, pool)->GetPaddedWidth(), 8);
    InkPlaneBuffer& buffer = *CreateInkPlaneBuffer({.planes = 2, .width = 8}, pool);
    EXPECT_TRUE(buffer.SetInkPlaneRange(0, 16));
    EXPECT_FALSE(buffer.SetInkPlaneRange(0, 17));
    EXPECT_EQ(buffer.GetInkPlane8(2, 0), nullptr);
    EXPECT_EQ(buffer.GetInkPlane16(0, 0), nullptr);
    EXPECT_EQ(buffer.GetAttributePlane(0), nullptr);
}

TEST(ColourPipeline, RefusesJobsThatNoKernelServes) {
    const struct {
        int32_t input_type, ink_set, detail;
        std::function<void(Job&)> change;
    } cases[] = {
        {3, FOUR_INKS, 9001, [](Job& job) { job.image.element_size = 3, job.halftone.h_expansion = 3; }},
        {3, FOUR_INKS, 9001, [](Job& job) { job.image.pixel_offset = -1; }},
        {3, FOUR_INKS, 9011, [](Job& job) { job.halftone.h_expansion = 3; }},
        {4, FOUR_INKS, 9002, [](Job& job) { job.halftone.intent_type = INTENT_TYPE_GRAY; }},
        {104, FOUR_INKS, 9002, [](Job& job) { job.image.input_type = 103; }},
        {106, SIX_INKS, 9003, [](Job& job) { job.image.input_type = 105; }},
        {104, FOUR_INKS, 0, [](Job& job) { job.halftone.intent_type = INTENT_TYPE_GRAY; }},
        {104, FOUR_INKS, 0, [](Job& job) { job.halftone.h_expansion = HALF_SCALE; }},
        {104, FOUR_INKS, 0, [](Job& job) { job.option.clear_flag = 3; }},
        {3, FOUR_INKS, 0,
         [](Job& job) { job.halftone.intent_type = INTENT_TYPE_GRAY, job.halftone.h_expansion = HALF_SCALE; }},
        {3, 26, 0, [](Job& job) { job.halftone.intent_type = INTENT_TYPE_GRAY; }},
        {3, BLACK_ONLY, 0, [](Job& job) { job.image.input_type = 4; }},
        {3, BLACK_ONLY, 0, [](Job& job) { job.values.threshold_levels[1][0] = 1; }},
        {4, 1016, 0, [](Job& job) { job.values.blank_option = 1; }},
        {3, FOUR_INKS, 0, [](Job& job) { job.values.extra_ink.type = ExtraInk::Type::OthersOnly; }},
        {3, FOUR_INKS, 0, [](Job& job) { job.image.h_size_max = 0; }},
        {3, FOUR_INKS, 0, [](Job& job) { job.image.h_size_max = 0x20000001, job.halftone.h_expansion = 8; }},
        {3, FOUR_INKS, 0, [](Job& job) { job.image.h_size_max = 0x20000000; }},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(&refused - cases);
        Job job(refused.input_type, refused.ink_set);
        ASSERT_TRUE(job.Start());
        refused.change(job);
        EXPECT_EQ(DetailOf(NQM_BUILD, [&] { EXPECT_FALSE(job.Start()); }), refused.detail);
    }
}

TEST(SeparateBand, RefusesLinesThatAreMissingOrDoNotFit) {
    const Bytes samples(8);
    const uint8_t* const row = samples.data();
    const Rows all(8, row), fifth_missing{row, row, row, row, nullptr, row}, second_missing{row, nullptr};

    Job job(3, FOUR_INKS);
    job.image.intent_offset = 1;
    job.halftone.h_expansion = HALF_SCALE;
    ASSERT_TRUE(job.Start());
    job.BindScrambledGrid();
    ASSERT_TRUE(job.Separate({all.data(), all.data(), 6, 2, 2}));
    ASSERT_TRUE(job.Separate({fifth_missing.data(), second_missing.data(), 6, 2, 1}));
    for (const InputLines& lines : std::initializer_list<InputLines>{
             {all.data(), all.data(), 8, 2, 2},
             {all.data(), all.data(), INT32_MAX - 1, 2, 2},
             {all.data(), all.data(), 5, 2, 2},
             {all.data(), all.data(), 6, 1, 2},
             {all.data(), all.data(), 6, 2, 0},
             {all.data(), all.data(), 6, 2, 3},
             {nullptr, all.data(), 6, 2, 2},
             {all.data(), nullptr, 6, 2, 2},
             {fifth_missing.data(), all.data(), 6, 2, 2},
             {all.data(), second_missing.data(), 6, 2, 2},
         }) {
        EXPECT_FALSE(job.Separate(lines));
    }

    Job inks(104, FOUR_INKS);
    inks.image.intent_offset = 1;
    ASSERT_TRUE(inks.Start());
    EXPECT_FALSE(inks.Separate({all.data(), second_missing.data(), 8, 0, 2}));
}

TEST(SeparateBand, DithersALinePairByItsPageLineHoweverItIsGiven) {
    const Bytes line{10, 14, 19, 90, 93, 200, 201, 255}, copy = line;
    const Rows once(3, line.data());
    Rows twice = once;
    twice.resize(6, copy.data());

    for (const int32_t scale : {1, 2, 8, HALF_SCALE}) {
        Job job(3, 26);  // five inks, of which the table has four
        job.halftone.h_expansion = scale;
        ASSERT_TRUE(job.Start());
        job.BindScrambledGrid();
        const auto planes = [&](const Rows& rows, int32_t page_line) {
            EXPECT_TRUE(job.Separate({rows.data(), nullptr, 8, 0, static_cast<int32_t>(rows.size() / 3), page_line}));
            return std::vector{job.Plane(0, 0), job.Plane(1, 1), job.Plane(2, 0), job.Plane(3, 1)};
        };
        const auto expected = planes(twice, 6);
        EXPECT_NE(planes(once, 8), expected) << scale;
        EXPECT_EQ(planes(once, 7), expected) << scale;
        EXPECT_EQ(job.Plane(4, 0), Bytes(expected[0].size(), 0));
    }
}

TEST(SeparateBand, ReducesGrayInputToItsLuminance) {
    // Interleaved 16-bit pixels: one to skip, red, green; and one to skip, blue, white.
    const Bytes top{9, 9, 9, 9, 9, 9, 0, 255, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0};
    const Bytes bottom{9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255};
    const Rows rows{&top[0], &top[2], &top[4], &bottom[0], &bottom[2], &bottom[4]};

    Job job(3, FOUR_INKS);
    job.image = {.input_type = 3, .element_size = 2, .pixel_offset = 3, .h_size_max = 3};
    job.halftone.intent_type = INTENT_TYPE_GRAY;
    job.halftone.h_expansion = 2;
    ASSERT_TRUE(job.Start());
    ASSERT_TRUE(job.Separate({rows.data(), nullptr, 2, 1, 2}));
    EXPECT_EQ(job.pipeline->ink_buffer->GetInkPlaneRange().first, 2);
    EXPECT_EQ(job.Plane(0, 0), (Bytes{76, 76, 150, 150}));
    EXPECT_EQ(job.Plane(0, 1), (Bytes{28, 28, 255, 255}));
}

TEST(SeparateBand, KeepsEveryLevelOfALongGrayLine) {
    Bytes ramp(700);
    for (size_t x = 0; x < ramp.size(); ++x) ramp[x] = static_cast<uint8_t>(x % 251);
    const Rows rows(3, ramp.data());

    Job job(3, FOUR_INKS);
    job.image.h_size_max = 700;
    job.halftone.intent_type = INTENT_TYPE_GRAY;
    job.halftone.h_expansion = 4;
    ASSERT_TRUE(job.Start());
    ASSERT_TRUE(job.Separate({rows.data(), nullptr, 697, 3, 1}));
    Bytes expected;
    for (size_t x = 3; x < ramp.size(); ++x) expected.insert(expected.end(), 4, ramp[x]);
    EXPECT_EQ(job.Plane(0, 1), expected);
}

TEST(SeparateBand, PassesInksThroughExceptMissingRowsAndMaskedPlanes) {
    const Bytes a{1, 2, 3}, b{4, 5, 6};
    Rows rows(12, a.data());
    rows[1] = nullptr;
    rows[6] = b.data();
    const Rows attributes{a.data(), b.data()};

    for (const int32_t clear_flag : {0, 2, 4}) {
        Job job(106, WITH_CLEAR_INK);
        job.image.intent_offset = 1;
        job.option.clear_flag = clear_flag;
        ASSERT_TRUE(job.Start());
        ASSERT_TRUE(job.Separate({rows.data(), attributes.data(), 2, 1, 2}));

        const auto unless = [&](int32_t flag, const Bytes& bytes) { return clear_flag == flag ? Bytes{0, 0} : bytes; };
        EXPECT_EQ(job.Plane(0, 0), unless(4, {2, 3}));
        EXPECT_EQ(job.Plane(0, 1), unless(4, {5, 6}));
        EXPECT_EQ(job.Plane(1, 0), Bytes{});
        EXPECT_EQ(job.Plane(1, 1), unless(4, {2, 3}));
        EXPECT_EQ(job.Plane(CLEAR_PLANE, 1), unless(2, {2, 3}));
        EXPECT_EQ(job.Written(job.pipeline->ink_buffer->GetAttributePlane(1)), (Bytes{5, 6}));
    }
}

TEST(SeparateBand, PassesSixteenBitInksWholeFromAnyAddress) {
    const Bytes samples{0, 0x34, 0x12, 9, 9, 0xFF, 0xFE};
    const Rows rows{&samples[1]};
    Job job(101, BLACK_ONLY);
    job.image = {.input_type = 101, .element_size = 2, .pixel_offset = 2, .h_size_max = 2};
    job.halftone.h_expansion = 2;
    ASSERT_TRUE(job.Start());
    ASSERT_TRUE(job.Separate({rows.data(), nullptr, 2, 0, 1}));
    EXPECT_EQ(job.Written(job.pipeline->ink_buffer->GetInkPlane16(0, 1)),
              (std::vector<uint16_t>{0x1234, 0x1234, 0xFEFF, 0xFEFF}));
}

TEST(BlackWhiteFix, PrintsOneMediumBlackDotForEachBlackAndWhitePair) {
    Job job(3, FOUR_INKS);
    job.image = {.input_type = 3, .element_size = 2, .pixel_offset = 1, .h_size_max = 10};
    job.halftone.h_expansion = HALF_SCALE;
    ASSERT_TRUE(IsBlackWhiteFixAllowed(job.halftone, job.ink_set));
    EXPECT_FALSE(IsBlackWhiteFixAllowed(job.halftone, *CreateInkSetList(SIX_INKS, 2)));

    // The first pair lies before the range, and the third is not quite black in blue.
    const std::vector<uint16_t> red{0, 0xFF00, 0x00FF, 0xFF00, 0, 0xFF00, 0, 0, 0xFFFF, 0}, gray(10, 0x8000);
    std::vector<uint16_t> blue = red;
    blue[4] = 0x0100;
    const auto bytes = [](const auto& row) { return reinterpret_cast<const uint8_t*>(row.data()); };
    const Rows input{bytes(gray), bytes(gray), bytes(gray), bytes(red), bytes(red), bytes(blue)};

    for (const int32_t mode : {BLACK_WHITE_FIX_OFF, BLACK_WHITE_FIX_PAIRS}) {
        job.values.black_white_fix_mode = mode;
        ASSERT_TRUE(job.Start());
        const Bytes untouched{0xFF, 0xFF};
        std::vector<Bytes> dots(8, untouched);
        std::vector<uint8_t*> output;
        for (Bytes& row : dots) output.push_back(row.data());
        output[5] = nullptr;

        ASSERT_TRUE(FixBlackWhitePairsInBand(*job.pipeline, {input.data(), nullptr, 8, 2, 2}, output.data()));
        std::vector<Bytes> expected(8, untouched);
        if (mode == BLACK_WHITE_FIX_PAIRS) {
            expected[4] = expected[6] = {0b11'00'11'11, 0b00'11'11'11};
            expected[7] = {0b11'10'11'11, 0b10'11'11'11};
        }
        EXPECT_EQ(dots, expected);
    }
}

}  // namespace
}  // namespace kova::halftone
