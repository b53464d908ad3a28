// The stage inside whole jobs. Most hand in inks, so that every dot can be worked out beforehand.
#include <gtest/gtest.h>

#include <cmath>

#include "halftone/pipeline/colour/ink_plane_buffer.h"
#include "tests/halftone/pipeline/stage/calibration_block.h"
#include "tests/halftone/pipeline/stage/stage_fixtures.h"
#include "tests/support/nqm_rig.h"

namespace kova::halftone {
namespace {

using namespace samples;
using namespace test;

// The width is no multiple of 4 or 8, so packed rows end in a partly filled byte: 77 codes of 2
// bits take 20 bytes and leave 3 places over. The page is also larger than the 18 by 10 tile, so
// the shift between neighbouring tiles shows in the result.
constexpr int WIDTH = 77;
constexpr int HEIGHT = 23;
// Indexed by plane, which is also the channel order of the four-ink images.
constexpr std::array PLANE_INKS = {INK_CYAN, INK_MAGENTA, INK_YELLOW, INK_BLACK};
constexpr int32_t OTHER_DOTS = 100;
constexpr int32_t OTHER_SCREEN = 101;

// Coverage rises in a straight line to solid. The sizes below `smallest` are not used.
AmountFunction Ramp(int size_count, int smallest = 0) {
    // The smallest used size takes what the larger ones leave, so the amounts add up to 16 *
    // level. Ramp(3) at level 160 gives 1920, 320 and 320, together 2560. At 255 the sum is 4080,
    // which is above every threshold of the tiles used here.
    return [=](int size, int level) {
        const int larger = level * level / 80;
        return size < smallest ? 0 : size > smallest ? larger : 16 * level - (size_count - 1 - smallest) * larger;
    };
}

// Even level 0 prints.
int NeverBlank(int size, int level) {
    // Each of three sizes covers 400 at level 0, so the coverages there are 1200, 800 and 400. A
    // pixel that is skipped for being zero therefore differs visibly from one that is screened at
    // zero. The sum at 255 is 3495, so solid is never reached.
    return 400 + (size + 2) * level;
}

// At a level in 8.8 fixed point.
std::vector<int> Coverages(const AmountFunction& amount, int size_count, int position) {
    const int level = position / 256;
    std::vector<int> coverages(size_count);
    // Summed from the largest size down, so that coverages[size] counts that size and all larger
    // ones, and the values never rise with size. ReferenceScreen::Code relies on this to turn a
    // count into a dot code.
    for (int size = size_count - 1, sum = 0; size >= 0; --size) {
        // The clamp makes the rise 0 at level 255, where there is no next level to interpolate
        // towards. Each size is rounded by itself before it joins the sum.
        const int rise = amount(size, std::min(level + 1, 255)) - amount(size, level);
        coverages[size] = sum += amount(size, level) + static_cast<int>(std::lround(rise * (position % 256) / 256.0));
    }
    return coverages;
}

// The ink codes count from 0.
Resource DotsOfInks(const std::vector<int>& size_counts, const AmountFunction& amount) {
    std::vector<InkDots> inks;
    for (const int size_count : size_counts) {
        // size() is read before the element is added, so the first ink gets code 0.
        InkDots& ink = inks.emplace_back(InkDots{static_cast<int>(inks.size())});
        for (int size = 0; size < size_count; ++size) {
            // Volumes double with the size: 2, 4, 8. Descriptions with equal size counts therefore
            // agree in volumes whatever their amounts are, which the test of the two passes
            // depends on.
            DotSizeModel& model = ink.sizes.emplace_back(DotSizeModel{2 << size});
            for (int level = 0; level < 256; ++level) model.amounts[level] = static_cast<uint16_t>(amount(size, level));
        }
    }
    return WriteDotDescription(inks);
}

// Each ink starts elsewhere in the tile.
ReferenceScreen ScreenOfInk(int ink_code, int row = 0) {
    // Row 0 and row 1 differ only in the shuffle, so a page that uses the wrong row has the right
    // density but the wrong dots.
    static const std::array TILES = {ShuffledScreen(18, 10, 1), ShuffledScreen(18, 10, 2)};
    ReferenceScreen screen = TILES[row];
    screen.shift_y = 3;
    screen.offset_x = 5 * ink_code;
    screen.offset_y = ink_code + 1;
    return screen;
}

Resource ScreenResource(int row) {
    // Only the tile and its shifts go into the resource. The offsets of each ink reach the printer
    // separately, as the tile starts that Printer writes.
    const ReferenceScreen screen = ScreenOfInk(0, row);
    return WritePlainScreen({screen.width, screen.height, screen.thresholds, screen.shift_x, screen.shift_y});
}

// The sample printer with one mode and these dots.
HalftoneResources Printer(HalftoneMode mode, const AmountFunction& amount) {
    HalftoneResources printer = SampleHalftoneResources();
    printer.modes = {mode};
    // Six inks with 2^bits - 1 sizes each, since code 0 means no dot. Tests that need other size
    // counts replace this resource afterwards.
    printer.resources[mode.dots] = DotsOfInks(std::vector(6, (1 << BitsOfBitCode(mode.bit_per_color)) - 1), amount);
    printer.resources[SAMPLE_SCREEN] = ScreenResource(0);
    std::vector<TileStart> starts;
    for (int ink = 0; ink < 6; ++ink)
        starts.push_back({{.addend = ScreenOfInk(ink).offset_x}, {.addend = ScreenOfInk(ink).offset_y}});
    printer.resources[SAMPLE_VINFO] = WriteVinfo(starts);
    return printer;
}

// Noise, with stretches of zero and of the largest value.
TestImage Noise(int channels, int sample_bytes = 1) {
    TestImage image{WIDTH, HEIGHT, channels, sample_bytes};
    // The fixed seed makes two calls with the same arguments return the same picture, so a test
    // may call Noise again where it needs the image twice.
    std::mt19937 random(1);
    for (int i = 0; i < WIDTH * HEIGHT * channels * sample_bytes; ++i) {
        // The index runs over bytes, so it is divided by the bytes of a pixel first. Columns 10 to
        // 19 are zero and 30 to 39 hold 255 in every byte, in each line and channel.
        const int x = i / (channels * sample_bytes) % WIDTH;
        image.samples.push_back(x / 10 == 1 ? 0 : x / 10 == 3 ? 255 : static_cast<uint8_t>(random()));
    }
    return image;
}

// In 8.8 fixed point.
int SampleAt(const TestImage& image, int x, int y, int channel) {
    // Samples of two bytes have the low byte first. A one-byte 255 becomes 65280, a whole level,
    // and not 65535.
    const uint8_t* sample = &image.samples[((y * image.width + x) * image.channels + channel) * image.sample_bytes];
    return image.sample_bytes == 1 ? sample[0] * 256 : sample[0] + sample[1] * 256;
}

// Calls `code` for every pixel, line by line from the top, and stores one dot code per entry
// without packing.
Planes ExpectedPlanes(int count, const std::function<int(int plane, int x, int y)>& code) {
    Planes planes(count);
    for (int plane = 0; plane < count; ++plane)
        for (int i = 0; i < WIDTH * HEIGHT; ++i) planes[plane].push_back(code(plane, i % WIDTH, i / WIDTH));
    return planes;
}

// Feeds inks in directly, so no colour conversion stands between the samples and the dots. It
// always takes the first mode of the printer, so the mode under test has to be modes[0].
struct InkJob : NqmRig {
    InkJob(const HalftoneResources& printer, const TestImage& inks, int32_t ink_set = INK_SET_CMYK)
        : NqmRig(printer, inks.Describe(DIRECT_INK_INPUT_BASE + inks.channels), HalftoneOf(printer.modes[0], ink_set)) {
    }

    // Starts the job and prints its first page; later pages of the same job go through Halftone
    // alone. A failed start is only recorded with EXPECT, because ASSERT cannot be used in a
    // function that returns a value.
    Planes Print(const TestImage& inks) {
        EXPECT_EQ(Start(), 0);
        return Halftone(inks);
    }
};

Planes Diffused(const TestImage& inks, const char* filter, const AmountFunction& amount, int size_count,
                int level_mode) {
    CoverageTable table;
    for (int level = 0; level < 256; ++level) table.push_back(Coverages(amount, size_count, 256 * level));
    Planes planes;
    for (const int ink_code : PLANE_INKS) {
        ReferenceDiffuser diffuser(filter, level_mode, table, ScreenOfInk(ink_code), WIDTH);
        diffuser.FillWithNoise(0, ink_code);
        std::vector<int> plane;
        for (int y = 0; y < HEIGHT; ++y) {
            std::vector<uint8_t> row;
            // planes.size() is the channel of the ink at hand, as its plane is added only when
            // complete. The index assumes four channels of one byte.
            for (int x = 0; x < WIDTH; ++x) row.push_back(inks.samples[(y * WIDTH + x) * 4 + planes.size()]);
            std::ranges::copy(diffuser.DiffuseLine(row, 0, WIDTH, y), std::back_inserter(plane));
        }
        planes.push_back(plane);
    }
    return planes;
}

void ExpectScreenedInks(int bits, int sample_bytes, int32_t intent) {
    SCOPED_TRACE(testing::Message() << bits << " bits from " << sample_bytes << " bytes, intent " << intent);
    const InkSetList ink_set = CreateInkSetList(SAMPLE_INK_SET_SIX, bits).value();
    const TestImage inks = Noise(6, sample_bytes);
    const bool gray = intent == INTENT_TYPE_GRAY;
    const auto expected = ExpectedPlanes(6, [&](int plane, int x, int y) {
        // Noise is zero in columns 10 to 19, but only 12 to 19 are expected to stay blank. Columns
        // 10 and 11 print what NeverBlank gives at level 0, and so do all ten for gray from
        // one-byte samples.
        const bool in_blank_group = x >= 12 && x < 20;
        if (in_blank_group && (!gray || sample_bytes == 2)) return 0;
        const int ink_code = ink_set.GetColourCode(plane);
        // Gray keeps the fraction of a two-byte sample and the other intent drops it: 0x64C0 lies
        // three quarters of the way from level 100 to 101 for gray, and is plain level 100
        // otherwise. The channel comes from the LUT order of the ink, which need not be the plane
        // number.
        const int position = SampleAt(inks, x, y, ink_set.FindLutOrderIndex(ink_code)) & (gray ? 0xFFFF : 0xFF00);
        return ScreenOfInk(ink_code).Code(x, y, Coverages(NeverBlank, (1 << bits) - 1, position));
    });
    const HalftoneResources printer = Printer({.intent_type = intent, .bit_per_color = bits}, NeverBlank);
    EXPECT_EQ(InkJob(printer, inks, SAMPLE_INK_SET_SIX).Print(inks), expected);
}

TEST(HalftoneJob, ScreensInksExactlyWithEachOfTheSixKernels) {
    for (const int bits : {1, 2})
        for (const int sample_bytes : {1, 2})
            for (const int32_t intent : {SAMPLE_INTENT_RGB, SAMPLE_INTENT_GRAY})
                ExpectScreenedInks(bits, sample_bytes, intent);
}

TEST(HalftoneJob, ScreensGrayAtTheInkValuesThatItsConversionReports) {
    const HalftoneResources printer = Printer({.intent_type = INTENT_TYPE_GRAY}, Ramp(3));
    const TestImage image = Noise(3);
    NqmRig rig(printer, image.Describe(INPUT_TYPE_RGB), HalftoneOf(printer.modes[0]));
    ASSERT_EQ(rig.Start(), 0);
    // The expected dots are built from the values that the same rig reports, so this test covers
    // the screening and says nothing about the conversion itself.
    const Planes values = rig.Convert(image);
    EXPECT_EQ(rig.Halftone(image), ExpectedPlanes(4, [&](int plane, int x, int y) {
                  return ScreenOfInk(PLANE_INKS[plane]).Code(x, y, Coverages(Ramp(3), 3, values[plane][y * WIDTH + x]));
              }));
}

TEST(HalftoneJob, DiffusesInksExactlyWithEachOfTheTwentyKernels) {
    // At equal resolutions ht_type tells the two even filters apart. The other rows expect a
    // filter by the ratio of the resolutions, such as H2 for 1440 by 720.
    const struct {
        const char* filter;
        int32_t ht_type, h_resolution, v_resolution;
    } modes[] = {{"Even6", 6, 720, 720},
                 {"Even5", 5, 720, 720},
                 {"H2", 5, 1440, 720},
                 {"H4", 6, 2880, 720},
                 {"V2", 6, 720, 1440}};
    const TestImage inks = Noise(4);
    for (const auto& [filter, ht_type, h_resolution, v_resolution] : modes) {
        // One bit has a single size, so only level mode 0 exists. Two bits try each of the three
        // sizes as the diffused one. The mode does not name that size; Ramp conveys it by leaving
        // all smaller sizes at zero.
        for (const auto& [bits, level_mode] : {std::pair{1, 0}, {2, 0}, {2, 1}, {2, 2}}) {
            const int size_count = (1 << bits) - 1;
            const HalftoneMode mode{
                .ht_type = ht_type, .h_resolution = h_resolution, .v_resolution = v_resolution, .bit_per_color = bits};
            InkJob job(Printer(mode, Ramp(size_count, level_mode)), inks);
            const Planes expected = Diffused(inks, filter, Ramp(size_count, level_mode), size_count, level_mode);
            EXPECT_EQ(job.Print(inks), expected) << filter << " " << bits << " " << level_mode;
            EXPECT_EQ(job.Halftone(inks), expected) << "a line that does not follow the last starts from noise";
        }
    }
}

TEST(HalftoneJob, SplitsFiveDotSizesBetweenDarkAndLightPlanes) {
    HalftoneResources printer = Printer({.bit_per_color = BIT_CODE_SPLIT_2}, Ramp(3));
    const auto amount = [](int size, int level) { return (size + 1) * level; };
    // By ink code, so cyan and magenta get five sizes and black and yellow three.
    printer.resources[printer.modes[0].dots] = DotsOfInks({3, 5, 5, 3}, amount);
    const TestImage inks = Noise(4);
    EXPECT_EQ(InkJob(printer, inks, INK_SET_SPLIT_CMYK).Print(inks), ExpectedPlanes(6, [&](int plane, int x, int y) {
                  // Planes 0 and 1 hold the two largest sizes of cyan and magenta, planes 4 and 5
                  // the three smaller ones. At level 100 the five coverages are 1500, 1400, 1200,
                  // 900 and 500. A threshold of 450 gives code 2 in the dark plane and 3 in the
                  // light one; 1000 gives 0 and 3.
                  const int channel = plane % 4;
                  const auto coverages = Coverages(amount, channel < 2 ? 5 : 3, SampleAt(inks, x, y, channel));
                  const auto own = plane < 2 ? std::span(coverages).last(2) : std::span(coverages).first(3);
                  return ScreenOfInk(PLANE_INKS[channel]).Code(x, y, own);
              }));
}

TEST(HalftoneJob, SwitchesScreensAtTheLinesThatThePageNames) {
    constexpr int32_t INDEX = 102;
    HalftoneResources printer = Printer({.screen = INDEX}, Ramp(3));
    printer.resources[OTHER_SCREEN] = ScreenResource(1);
    printer.resources[INDEX] = WriteScreenIndex({std::vector(4, SAMPLE_SCREEN), std::vector(4, OTHER_SCREEN)});
    const TestImage inks = Noise(4);
    const auto switching_at = [&](int line) {
        return ExpectedPlanes(4, [&](int plane, int x, int y) {
            const auto coverages = Coverages(Ramp(3), 3, SampleAt(inks, x, y, plane));
            return ScreenOfInk(PLANE_INKS[plane], y < line ? 0 : 1).Code(x, y, coverages);
        });
    };

    InkJob job(printer, inks);
    // Without a list every line uses row 0, which a switch at HEIGHT also describes.
    EXPECT_EQ(job.Print(inks), switching_at(HEIGHT));
    ASSERT_EQ(NQM_StartPage(job.instance, SwitchingList({1, 7})), 0);
    EXPECT_EQ(job.Halftone(inks), switching_at(7));
    ASSERT_EQ(NQM_ResetSwitchingPos(job.instance, SwitchingList({1, 12})), 0);
    EXPECT_EQ(NQM_StartPage(job.instance, SwitchingList({2, 1, 2})), 602);
    EXPECT_EQ(TakeLastError(), 8301);
    EXPECT_EQ(job.Halftone(inks), switching_at(12));
}

// A correction is right when level 160 of each ink prints as some other level does without it.
class CorrectedJob : public testing::Test {
protected:
    static TestImage Flat(const std::vector<int>& levels) { return TestImage::Flat(WIDTH, HEIGHT, levels); }
    Planes Plain(const std::vector<int>& levels) { return InkJob(printer, Flat(levels)).Print(Flat(levels)); }

    // The third size alone prints, so a flat page depends only on the level. Each test gets a
    // fresh fixture and may change this printer.
    HalftoneResources printer = Printer({.ink_resource = SAMPLE_INK_RESOURCE}, Ramp(3, 2));
    const TestImage inks = Flat({160, 160, 160, 160});
    // By ink code. The sample printer weighs 0 with 7/8 and 200 with 9/8.
    const std::vector<uint8_t> printer_id = {0x20, 5, 0, 0, 200, 100, 150};
};

TEST_F(CorrectedJob, FollowsMeasuredDensities) {
    // Both forms carry the same densities; 0x30 has a length of two bytes, low byte first. Level
    // 160 becomes 180 at 9/8 for cyan, 160 for magenta, 170 at 17/16 for yellow and 140 at 7/8 for
    // black.
    for (const auto& id : {printer_id, {0x30, 5, 0, 0, 0, 200, 100, 150}}) {
        InkJob job(printer, inks);
        job.option.printer_id = id.data();
        EXPECT_EQ(job.Print(inks), Plain({180, 160, 170, 140}));
    }

    const std::vector<uint8_t> unmeasured = {0x20, 3, 9, 0, 0};
    InkJob job(printer, inks);
    job.option.printer_id = unmeasured.data();
    EXPECT_EQ(job.Print(inks), Plain({160, 160, 160, 160}));
}

TEST_F(CorrectedJob, AveragesDensitiesAndLimitsEachSizesWeight) {
    // Only the third size prints. Cyan and black have a steep line, magenta a gentle one and yellow none.
    const auto lines = [](std::array<int, 4> line) {
        return std::vector<std::array<int, 4>>{{0, 0, 1, 0}, {0, 0, 1, 0}, line};
    };
    printer.resources[SAMPLE_INK_RESOURCE] = WriteInkResource({{INK_BLACK, lines({0, -100, 200, 500})},
                                                               {INK_CYAN, lines({0, -100, 200, 500})},
                                                               {INK_MAGENTA, lines({0, 96, 200, 160})}});
    // Three rows for each ink code, one per size, naming the inks whose densities are averaged.
    // Only every third row matters here: black uses 0, cyan 200, and magenta the mean of 200 and
    // 100, which is 150.
    const std::vector<std::vector<int>> rows = {{2}, {2}, {0}, {2}, {2}, {1}, {2}, {2}, {1, 2}, {2}, {2}, {1}};
    printer.resources[HLC_TABLE_RESOURCE] =
        WriteHlcTable({.blocks = {{.ink_set_id = INK_SET_CMYK, .bit_code = 2, .rows = rows}}});
    InkJob job(printer, inks);
    job.option.printer_id = printer_id.data();
    const Planes printed = job.Print(inks);

    // The weights agree with (128 + value) / 256, the value being read off the ink's line and kept
    // within 0 to 255. Cyan gives 500, so 383 / 256; magenta 144, so 272 / 256 and level 170;
    // black -100, so 128 / 256 and level 80. Yellow has no line and stays. Cyan lands between two
    // levels, at 239 and 96 / 256.
    const std::array positions = {160 * 383, 170 * 256, 160 * 256, 80 * 256};
    EXPECT_EQ(printed, ExpectedPlanes(4, [&](int plane, int x, int y) {
                  return ScreenOfInk(PLANE_INKS[plane]).Code(x, y, Coverages(Ramp(3, 2), 3, positions[plane]));
              }));
}

TEST_F(CorrectedJob, RefusesAPrinterIdThatDoesNotFit) {
    std::vector<uint8_t> too_long(259, 1);
    // A length of 256, low byte first, which with the three bytes before it makes up the 259.
    std::ranges::copy(std::array<uint8_t, 3>{0x30, 0, 1}, too_long.begin());
    const std::pair<std::vector<uint8_t>, int32_t> cases[] = {
        {{0x30, 1, 0, 0}, 5351}, {{0x20, 4, 0, 1, 1, 1}, 6851}, {too_long, 6857}};
    for (const auto& [id, code] : cases) {
        InkJob job(printer, inks);
        job.option.printer_id = id.data();
        EXPECT_EQ(job.Start(), 20207);
        EXPECT_EQ(TakeLastError(), code);
    }
}

TEST_F(CorrectedJob, TakesCalibrationInPlaceOfDensitiesAndThenDuty) {
    const auto block = CalibrationBlock({INK_BLACK, INK_MAGENTA},
                                        [](int ink, int level) { return ink == INK_BLACK ? 4 * level : 12 * level; });
    InkJob job(printer, inks);
    job.option.printer_id = printer_id.data();
    job.option.calib_table = block.data();
    ASSERT_EQ(job.Create(), 0);
    ASSERT_EQ(job.Set(NQM_CALIB_MDF, DutyBlock{512, 1024, 4096, 2048}), 0);
    // Duty counts 1024 as one. Cyan has no calibration and halves to 80; with its density it would
    // have been 90. Magenta goes to 12/16, which is 120, yellow is limited to 255, and black drops
    // to 40 and doubles to 80.
    EXPECT_EQ(job.Print(inks), Plain({80, 120, 255, 80}));
}

TEST(HalftoneJob, LetsASecondPlaneGroupChooseOnlyTheDiffusedSize) {
    HalftoneResources printer = Printer({.ht_type = HT_TYPE_DIFFUSION_6}, Ramp(3, 1));
    printer.modes.push_back({.intent_type = 1, .ht_type = HT_TYPE_DIFFUSION_6, .dots = OTHER_DOTS});
    printer.resources[OTHER_DOTS] = DotsOfInks({3, 3, 3, 3}, NeverBlank);
    TestImage inks = Noise(4);
    inks.attributes.assign(WIDTH * HEIGHT, ATTRIBUTE_CLASS_GROUP_1);

    InkJob job(printer, inks);
    job.option.intchg_intent_type = 1;
    job.option.intchg_clear_flag = 0;
    // The amounts are still those of the first mode, though all pixels belong to the other group.
    // Only the diffused size changes: NeverBlank uses size 0, so level mode 0 is expected where
    // Ramp(3, 1) alone would give 1.
    EXPECT_EQ(job.Print(inks), Diffused(inks, "Even6", Ramp(3, 1), 3, 0));
}

TEST(HalftoneJob, RefusesPassesWhoseDotSizesDiffer) {
    HalftoneResources printer = Printer({.second_pass_dots = OTHER_DOTS}, Ramp(3));
    printer.resources[OTHER_DOTS] = DotsOfInks({3, 3, 3, 3}, NeverBlank);
    EXPECT_EQ(InkJob(printer, Noise(4)).Start(), 0);
    printer.resources[OTHER_DOTS] = SampleHalftoneResources().resources.at(SAMPLE_DOTS + 2);
    EXPECT_EQ(InkJob(printer, Noise(4)).Start(), 20210);
    EXPECT_EQ(TakeLastError(), 8223);
}

TEST(HalftoneJob, FailsThePageWhenOnePlaneCannotBeDiffusedAndTheJobWhenNoneCan) {
    HalftoneResources printer = Printer({.ht_type = HT_TYPE_DIFFUSION_5, .bit_per_color = 1}, Ramp(1));
    const std::vector<DotSizeModel> dots = MakeDotModel(1);
    // Ink 1 gets a single dot without amounts, while the other three can be diffused.
    printer.resources[printer.modes[0].dots] =
        WriteDotDescription({{0, dots}, {1, {{.volume = 1}}}, {2, dots}, {3, dots}});
    EXPECT_EQ(InkJob(printer, Noise(4)).Start(), 602);
    EXPECT_EQ(InkJob(Printer({.ht_type = HT_TYPE_DIFFUSION_5, .h_resolution = 1000}, Ramp(3)), Noise(4)).Start(),
              20211);
}

TEST(HalftoneJob, SkipsMissingRowsAndFlagsOnlyAWholeBand) {
    for (const int32_t ht_type : {HT_TYPE_SCREEN, HT_TYPE_DIFFUSION_5}) {
        const TestImage solid = TestImage::Flat(4, 1, {255, 255, 255, 255});
        InkJob job(Printer({.ht_type = ht_type}, Ramp(3, 2)), solid);
        ASSERT_EQ(job.Start(), 0);
        const uint8_t* ink = solid.samples.data();
        std::array<uint8_t, 4> dots{};
        // Four planes for each of two lines; the pointers not listed are null. Plane 1 lacks its
        // input and plane 2 its output.
        const std::array<const uint8_t*, 8> input = {ink, nullptr, ink, ink};
        const std::array<uint8_t*, 8> output = {&dots[0], &dots[1], nullptr, &dots[3]};

        int32_t flag = 0;
        // With two lines from INT32_MAX the line number would overflow. The call fails and must
        // leave the flag at 0.
        EXPECT_EQ(NQM_Halftone(job.instance, output.data(), &flag, input.data(), nullptr, 4, 0, 2, INT32_MAX), 702);
        EXPECT_EQ(TakeLastError(), 10105);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(NQM_Halftone(job.instance, output.data(), &flag, input.data(), nullptr, 4, 0, 1, 0), 0);
        // Four pixels of code 3 at two bits fill one byte with 0xFF. The bytes of planes 1 and 2
        // keep their initial 0.
        EXPECT_EQ(dots, (std::array<uint8_t, 4>{0xFF, 0, 0, 0xFF}));
        EXPECT_EQ(flag, -1);
    }
}

TEST(HalftoneJob, FailsTheBandsOfAnInkSetWithMoreInksThanChannels) {
    constexpr int32_t FIVE_INKS_FOUR_CHANNELS = 26;
    HalftoneResources printer = Printer({}, Ramp(3));
    std::vector<InkDots> inks;
    for (const int ink_code : {0, 1, 2, 3, 18}) inks.push_back({ink_code, MakeDotModel(2)});
    printer.resources[printer.modes[0].dots] = WriteDotDescription(inks);
    NqmRig rig(printer, Noise(3).Describe(INPUT_TYPE_RGB), HalftoneOf(printer.modes[0], FIVE_INKS_FOUR_CHANNELS));
    // Starting succeeds; the mismatch shows only when a band is printed.
    ASSERT_EQ(rig.Start(), 0);
    EXPECT_TRUE(rig.Halftone(Noise(3)).empty());
    EXPECT_EQ(TakeLastError(), 8254);
}

}  // namespace
}  // namespace kova::halftone
