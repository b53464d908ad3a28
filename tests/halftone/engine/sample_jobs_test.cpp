// Whole jobs on the sample printer's resources.
#include <gtest/gtest.h>

#include <numeric>

#include "samples/photograph.h"
#include "samples/separation_model.h"
#include "tests/support/nqm_rig.h"

namespace kova::halftone {
namespace {

using namespace samples;
using namespace test;

// The 0.0 start value makes the sum run in double; an int start would cut it back to int at every
// step. The plane must not be empty, since its size is the divisor.
double Mean(const std::vector<int>& plane) {
    return std::accumulate(plane.begin(), plane.end(), 0.0) / static_cast<double>(plane.size());
}

// The ink that a plane of dots lays down, on the scale of an ink value.
double Volume(const std::vector<int>& dots, int bits) {
    // Code 0 is no dot and code n takes its volume from sizes[n - 1]. Dividing by the largest dot
    // and by the pixel count puts a plane filled with the largest dot at 255, and a plane with
    // that dot on half its pixels at 127.5, so the result can be compared with an ink value
    // directly.
    const auto sizes = MakeDotModel(bits);
    double volume = 0;
    for (const int code : dots) volume += code == 0 ? 0 : sizes[code - 1].volume;
    return 255 * volume / sizes.back().volume / static_cast<double>(dots.size());
}

struct Input {
    const char* name;
    int32_t input_type;
    int32_t intent_type;
    std::vector<int> colour;
    std::vector<double> inks;  // that it should print

    // The number of expected inks also decides which ink set ExpectPrintsOrIsRefused asks for, so
    // a wrong-sized inks list changes the job and not just the comparison.
    bool HasSixInks() const { return inks.size() == 6; }
};

// Values lie row after row with one entry per ink code, so row r starts at r * ink_codes.size().
// The unit brings wider entries down to the 0 to 255 scale: the gray table is read with 256.
template <typename Value>
std::vector<double> Row(const InkTable<Value>& table, size_t row, double unit = 1) {
    std::vector<double> inks;
    for (size_t ink = 0; ink < table.ink_codes.size(); ++ink)
        inks.push_back(table.values[row * table.ink_codes.size() + ink] / unit);
    return inks;
}

// Takes a colour that sits exactly on a grid node, so the table's own row is the expected result
// and no interpolation enters. The first channel varies slowest: with n levels, position {3, 9, 6}
// is row (3 * n + 9) * n + 6.
Input NodeOf(const char* name, int32_t intent_type, const InkTable<uint8_t>& table, std::vector<size_t> position) {
    Input input{name, table.dimension, intent_type};
    size_t node = 0;
    for (const size_t index : position) {
        input.colour.push_back(table.levels[index]);
        node = node * table.levels.size() + index;
    }
    input.inks = Row(table, node);
    return input;
}

// Direct inks are expected back unchanged, but the six of "gray inks" come out in another order:
// input places 0, 2, 4, 5, 1, 3 become planes 0 to 5, so 170 from place 2 is expected in plane 1.
// The suite below picks entries by index, so a new entry also needs a wider range there.
std::vector<Input> Inputs() {
    const SampleInks inks = SampleInks::Four;
    return {
        NodeOf("RGB", SAMPLE_INTENT_RGB, RgbSeparationTable(inks), {3, 9, 6}),
        NodeOf("CMYK", SAMPLE_INTENT_CMYK, CmykSeparationTable(inks), {4, 1, 3, 2}),
        {"gray", INPUT_TYPE_RGB, SAMPLE_INTENT_GRAY, {90, 90, 90}, Row(GrayInkTable(inks), 90, 256)},
        {"inks", DIRECT_INK_INPUT_BASE + 4, SAMPLE_INTENT_RGB, {0, 40, 170, 255}, {0, 40, 170, 255}},
        {"gray inks",
         DIRECT_INK_INPUT_BASE + 6,
         SAMPLE_INTENT_GRAY,
         {0, 40, 170, 255, 90, 20},
         {0, 170, 90, 20, 40, 255}},
    };
}

struct Combination {
    Input input;
    int sample_bytes;
    int32_t scale;
    HalftoneMode mode;

    // States which jobs the engine must take. Half scale is refused for gray intent and for direct
    // inks with either halftone. Otherwise screening takes everything here, while diffusion
    // refuses gray intent and direct inks of two bytes: "inks" at scale 1 passes with one byte and
    // is refused with two.
    bool IsAdmitted() const {
        const bool gray = input.intent_type == SAMPLE_INTENT_GRAY;
        const bool in_inks = input.input_type > DIRECT_INK_INPUT_BASE;
        if (scale == HALF_SCALE && (gray || in_inks)) return false;
        return mode.ht_type == SAMPLE_HT_SCREEN || !(gray || (in_inks && sample_bytes == 2));
    }
};

// Handles both outcomes with one size check: a refused job must leave no planes, an admitted one
// must give a plane per expected ink. An admitted job that fails to start therefore shows up as 0
// planes, together with the engine's detail code.
void ExpectPrintsOrIsRefused(const Combination& job) {
    constexpr int SIDE = 64;
    std::vector<int> colour = job.input.colour;
    // Two-byte samples carry the same colour 256 times larger, so 90 becomes 23040 and the
    // expected inks stay the same.
    for (int& value : colour) value *= job.sample_bytes == 2 ? 256 : 1;
    // Scales 1, 2, 4 and 8 give 64, 32, 16 and 8 source pixels and half scale gives 128, so the
    // job covers the same width of dots at each scale.
    const int width = job.scale == HALF_SCALE ? 2 * SIDE : SIDE / job.scale;
    const TestImage patch = TestImage::Flat(width, SIDE, colour, job.sample_bytes);

    NqmRig rig(SampleHalftoneResources(), patch.Describe(job.input.input_type),
               HalftoneOf(job.mode, job.input.HasSixInks() ? SAMPLE_INK_SET_SIX : SAMPLE_INK_SET_FOUR, job.scale));
    // Halftone runs only after a successful start; otherwise the empty Planes stands for the
    // refusal.
    const Planes dots = rig.Start() == 0 ? rig.Halftone(patch) : Planes();
    ASSERT_EQ(dots.size(), job.IsAdmitted() ? job.input.inks.size() : 0) << "detail " << NQM_GetErrorInfo(nullptr);
    // For a refused job there are no planes and the loop does nothing. The tolerance of 3 is on
    // the 0 to 255 ink scale.
    for (size_t ink = 0; ink < dots.size(); ++ink)
        EXPECT_NEAR(Volume(dots[ink], job.mode.bit_per_color), job.input.inks[ink], 3) << "ink " << ink;
}

// The parameter is an index into Inputs() and a halftone type.
class EveryInput : public testing::TestWithParam<std::tuple<size_t, int32_t>> {};

// Tries 20 combinations of depth, scale and dot bits for one input and one halftone type. For CMYK
// the skip leaves 8: dot bits equal to the sample bytes, at four of the five scales.
TEST_P(EveryInput, PrintsItsInksAtEveryDepthAndScaleOrIsRefused) {
    const Input input = Inputs()[std::get<0>(GetParam())];
    for (const int sample_bytes : {1, 2}) {
        for (const int32_t scale : {1, 2, 4, 8, HALF_SCALE}) {
            for (const int bits : {1, 2}) {
                // A CMYK table takes long to build, and the dots do not depend on where the inks came from.
                if (input.input_type == INPUT_TYPE_CMYK && (bits != sample_bytes || scale == 4)) continue;
                SCOPED_TRACE(testing::Message() << input.name << ", " << sample_bytes << " bytes, scale " << scale
                                                << ", " << bits << " bits");
                const HalftoneMode mode{
                    .intent_type = input.intent_type, .ht_type = std::get<1>(GetParam()), .bit_per_color = bits};
                // An ASSERT in the helper returns from the helper only, so the loops go on and one
                // failing combination does not hide the others.
                ExpectPrintsOrIsRefused({input, sample_bytes, scale, mode});
            }
        }
    }
}

// The range excludes its end, so indices 0 to 4 run, each with both halftone types.
INSTANTIATE_TEST_SUITE_P(SampleJob, EveryInput,
                         testing::Combine(testing::Range<size_t>(0, 5),
                                          testing::Values(SAMPLE_HT_SCREEN, SAMPLE_HT_DIFFUSION)));

TEST(SampleJob, LeavesWhiteBlankAndPrintsBlackSolidWithEveryInkSet) {
    // Each ink set is paired with the media it is tried on; the six-ink set runs on glossy, the
    // others on plain.
    const std::pair<int32_t, int32_t> ink_sets[] = {{SAMPLE_INK_SET_MONO, SAMPLE_MEDIA_PLAIN},
                                                    {SAMPLE_INK_SET_FOUR, SAMPLE_MEDIA_PLAIN},
                                                    {SAMPLE_INK_SET_SIX, SAMPLE_MEDIA_GLOSSY}};
    const TestImage white = TestImage::Flat(128, 32, {255, 255, 255});
    for (const auto& [ink_set, media] : ink_sets) {
        for (const int32_t ht_type : {SAMPLE_HT_SCREEN, SAMPLE_HT_DIFFUSION}) {
            SCOPED_TRACE(testing::Message() << "ink set " << ink_set << ", halftone " << ht_type);
            NqmRig rig(SampleHalftoneResources(), white.Describe(INPUT_TYPE_RGB),
                       HalftoneOf({.media_type = media, .ht_type = ht_type, .bit_per_color = 1}, ink_set));
            ASSERT_EQ(rig.Start(), 0) << NQM_GetErrorInfo(nullptr);
            // Codes are not negative here, so a mean of exactly 0 means that not a single dot was
            // placed in any plane.
            for (const auto& plane : rig.Halftone(white)) EXPECT_EQ(Mean(plane), 0);
            // The place of black differs between ink sets, so it is looked up and not assumed.
            // With one bit per dot the codes are 0 and 1, and a mean above 0.95 means that more
            // than 95 % of the pixels carry a dot.
            const int black = CreateInkSetList(ink_set, 1)->FindColourCode(INK_BLACK);
            EXPECT_GT(Mean(rig.Halftone(TestImage::Flat(128, 32, {0, 0, 0})).at(black)), 0.95);
        }
    }
}

// Converted planes follow the order of the separation table while dot planes follow the colour
// codes, so a mix-up of the two orders would show as swapped inks.
TEST(SampleJob, ConvertsInLutOrderAndHalftonesInColourCodeOrder) {
    const Input input = NodeOf("RGB", SAMPLE_INTENT_RGB, RgbSeparationTable(SampleInks::Six), {4, 12, 7});
    const TestImage patch = TestImage::Flat(128, 128, input.colour);
    NqmRig rig(SampleHalftoneResources(), patch.Describe(INPUT_TYPE_RGB),
               HalftoneOf({.media_type = SAMPLE_MEDIA_GLOSSY}, SAMPLE_INK_SET_SIX));
    ASSERT_EQ(rig.Start(), 0);
    const Planes inks = rig.Convert(patch);
    const Planes dots = rig.Halftone(patch);
    const std::vector<uint8_t> colour(input.colour.begin(), input.colour.end());
    uint8_t single[6];
    // Converts one pixel through the separate entry point, which must agree with the planes that
    // Convert made and use the same ink order.
    ASSERT_EQ(NQM_GetColorConvertData(rig.instance, colour.data(), single, &rig.image), 0);

    const size_t dot_plane_of_ink[] = {0, 4, 1, 5, 2, 3};  // C Lc M Lm Y K among C M Y K Lc Lm
    for (size_t ink = 0; ink < 6; ++ink) {
        EXPECT_NEAR(Mean(inks.at(ink)), input.inks[ink], 3) << ink;
        EXPECT_NEAR(single[ink], input.inks[ink], 3) << ink;
        // Compares the dots with the converted plane and not with the table, so the conversion's
        // own error of up to 3 drops out and the limit can be as tight as 0.5.
        EXPECT_NEAR(Volume(dots.at(dot_plane_of_ink[ink]), 2), Mean(inks[ink]), 0.5) << ink;
    }
}

TEST(SampleJob, ConvertsGrayToSixteenBitInksAndSkipsNullLines) {
    const TestImage patch = TestImage::Flat(10, 1, {77, 77, 77});
    NqmRig rig(SampleHalftoneResources(), patch.Describe(INPUT_TYPE_RGB),
               HalftoneOf({.intent_type = SAMPLE_INTENT_GRAY}));
    ASSERT_EQ(rig.Start(), 0);

    // The filler 0xEEEE shows which entries were written; the buffer is longer than the converted
    // span on both sides.
    std::vector<uint16_t> black(16, 0xEEEE);
    uint8_t* const output[] = {nullptr, nullptr, nullptr, reinterpret_cast<uint8_t*>(black.data())};
    const uint8_t* const input[] = {&patch.samples[0], &patch.samples[1], &patch.samples[2]};
    int32_t first = 0;
    int32_t size = 0;
    // Five pixels at offset 3 are converted. The reported numbers are in bytes of two-byte values:
    // first is 3 * 2 = 6 and size is 5 * 2 = 10.
    ASSERT_EQ(NQM_ConvertColor(rig.instance, output, &first, &size, input, nullptr, 5, 3, 1, 0), 0);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(size, 10);
    std::vector<uint16_t> expected(16, 0xEEEE);
    // Row 77 with four inks a row, fourth ink: the full 16-bit table value is expected, not one
    // cut to a byte. Entries 0 to 2 and 8 to 15 must keep the filler.
    std::fill_n(&expected[3], 5, GrayInkTable(SampleInks::Four).values[77 * 4 + 3]);
    EXPECT_EQ(black, expected);
}

TEST(SampleJob, PrintsTheSameDotsFromPackedResources) {
    const TestImage photograph{96, 16, 3, 1, MakePhotograph(96, 16, 3)};
    HalftoneResources packed = SampleHalftoneResources();
    packed.packed = true;
    NqmRig plain_rig(SampleHalftoneResources(), photograph.Describe(INPUT_TYPE_RGB), HalftoneOf({}));
    // Takes image and halftone settings from the first rig, so the two jobs differ only in how
    // their resources are stored.
    NqmRig packed_rig(packed, plain_rig.image, plain_rig.halftone);
    // Smaller sizes prove that the resources really were packed; without this the test could
    // compare two plain jobs.
    for (const int32_t id : {MODE_TABLE_RESOURCE, SAMPLE_RGB_COLOUR_SET, SAMPLE_DOTS + 2})
        EXPECT_LT(packed_rig.host.resources.at(id).size(), plain_rig.host.resources.at(id).size());

    ASSERT_EQ(plain_rig.Start(), 0);
    ASSERT_EQ(packed_rig.Start(), 0);
    const Planes dots = plain_rig.Halftone(photograph);
    // Rules out that the planes are equal merely because both are blank.
    EXPECT_GT(Mean(dots.at(0)), 0);
    EXPECT_EQ(packed_rig.Halftone(photograph), dots);
}

}  // namespace
}  // namespace kova::halftone
