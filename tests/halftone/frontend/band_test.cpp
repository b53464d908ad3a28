/*
 * Checks that a page fed to a handle in bands gives the same dots as the engine gives for the
 * whole page. Lines are halftoned in pairs, so a band of odd height leaves a line that waits for
 * the next band or for a remainder call, and many band lists here are chosen to force that.
 * StackedHandles splits the work between a converting and a halftoning handle, which must agree
 * with the one-step path. Handles are started before they print, and a dot of -1 marks a place
 * that got no line.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/halftone/frontend/halftone_host.h"

namespace kova::test {
namespace {

using halftone::INPUT_TYPE_CMYK;
using halftone::INPUT_TYPE_RGB;

// Odd, so that a line ends inside a byte and a page with a single line.
constexpr int WIDTH = 37;
constexpr int HEIGHT = 11;
constexpr int32_t INPUT_TYPE_FOUR_INKS = halftone::DIRECT_INK_INPUT_BASE + 4;

// Calls sample(x, y, channel) for interleaved samples, row by row. With width 37 and 3 channels,
// index 115 is pixel 38 and so x = 1, y = 1, channel 1. Results are cut to a byte, so the function
// should stay within 0 to 255.
template <typename Function>
TestImage Draw(int width, int height, int channels, Function sample) {
    TestImage image{width, height, channels};
    for (int i = 0; i < width * height * channels; ++i)
        image.samples.push_back(static_cast<uint8_t>(sample(i / channels % width, i / channels / width, i % channels)));
    return image;
}

// There is no range check; x, y and channel must lie inside the image.
int SampleAt(const TestImage& image, int x, int y, int channel) {
    return image.samples[(y * image.width + x) * image.channels + channel];
}

// One handle converts into its caller's lines and another halftones these, as for printing in layers.
class StackedHandles {
public:
    explicit StackedHandles(HostInstance& instance) : converter(instance, WIDTH), layer(instance, WIDTH) {
        // Both handles work on buffers that the caller supplies, so lines can pass from one to the
        // other without a copy kept in either handle.
        converter.init.ht_caller_buffers = layer.init.ht_caller_buffers = 1;
        converter.init.ht_mode = HT_MODE_CONVERT_ONLY;
        // The layer's input is what the converter puts out, one plane of bytes for each ink, so it
        // is set up for ink input.
        layer.UseInks(FOUR_INKS);
    }

    // Feeds every band through the converter and passes what comes out to the layer at once. The
    // input and ccc buffers are shared by all bands, because a line left over from one band is
    // picked up with the next.
    Planes Print(const TestImage& source, const std::vector<Band>& bands) {
        EXPECT_EQ(converter.Start(), KOVA_OK);
        EXPECT_EQ(layer.Start(), KOVA_OK);
        int32_t size = 0;
        // Both sizes are asked for two lines, the number that is halftoned together. They are in
        // bytes, hence the division for the Ints buffer, while cccBufSize below takes the bytes
        // again.
        HTIF_GetInputBufferSize(converter.handle, &size, 2);
        Bytes input(size);
        HTIF_GetCCCBufferSize(converter.handle, &size, 2);
        Ints ccc(size / sizeof(int32_t));

        LineCollector dots(layer.handle, layer.inks.size(), WIDTH, source.height, 2);
        // Declared outside the loop because the remainder call after it needs the last band's
        // record with its buffers.
        HtDoParam param{};
        for (const Band& band : bands) {
            param = converter.ParamFor(source, band);
            param.inputBuf = input.data();
            param.inputBufSize = static_cast<int32_t>(input.size());
            param.cccBuf = ccc.data();
            param.cccBufSize = size;
            // One call may convert only part of the band, so the same record is passed until a
            // pass yields nothing more.
            while (Pass(HTIF_DoConvertColor, param, dots)) {
            }
        }
        // If the page ended on a single line, it is still in the buffers; this last pass converts
        // and halftones it alone.
        param.remaindFlag = 1;
        Pass(HTIF_RemaindStacked, param, dots);
        return dots.planes;
    }

    HostHandle converter;
    HostHandle layer;

private:
    // Returns false when the converter had no lines to give, which ends the loop in Print;
    // otherwise it reports whether the layer's dots were collected.
    bool Pass(decltype(&HTIF_DoConvertColor) convert, HtDoParam& param, LineCollector& dots) {
        // Room for two lines of one byte per pixel for each of four inks, also when fewer inks are
        // in use.
        Bytes planes(FOUR_INKS.size() * 2 * WIDTH);
        HtDoOutput converted{.outputData = planes.data()};
        EXPECT_EQ(convert(converter.handle, &param, &converted), KOVA_OK);
        if (converted.outputLineNum == 0) return false;

        // The clip starts at the converter's vPos, so the layer puts the lines where they belong
        // on the page. The distance between pixels is 1, as these are planes and not interleaved
        // samples.
        HtDoParam lines{.bpl = 1, .width = WIDTH, .yExpand = 1, .clipRect = {0, converted.vPos, WIDTH, HEIGHT}};
        // The ccc data and the line count travel along, so the layer sees the same selection and
        // the same number of lines as the converter.
        lines.cccBuf = param.cccBuf;
        lines.cccBufSize = param.cccBufSize;
        lines.convertedLineNum = param.convertedLineNum;
        std::ranges::copy(converted.outputLine, lines.inputLine);
        EXPECT_EQ(HTIF_DoHalftone(layer.handle, &lines, dots.Output()), KOVA_OK);
        return dots.Collect();
    }
};

class HalftoneBands : public testing::Test {
protected:
    HostInstance instance;
    HostHandle host{instance, WIDTH};
    const TestImage rgb = Photograph(WIDTH, HEIGHT, 3);
    const std::vector<Band> odd_bands = {{0, 1}, {1, 4}, {4, 5}, {5, 10}, {10, HEIGHT}};
};

TEST_F(HalftoneBands, GiveTheEnginesDotsForAnyPixelLayoutAndBandHeights) {
    const Planes expected = EngineDots(rgb, INPUT_TYPE_RGB);
    // The pixel distances include ones larger and smaller than the three channels; the dots must
    // not depend on them.
    for (const int step : {4, 7, 1, 3}) {
        host.image.bytes_for_next_pixel = step;
        ASSERT_EQ(host.Start(), KOVA_OK);
        EXPECT_EQ(host.Print(rgb), expected) << step;
        // Starts again before the second print, so that the odd bands begin on a fresh page.
        ASSERT_EQ(host.Start(), KOVA_OK);
        EXPECT_EQ(host.Print(rgb, odd_bands), expected) << step;
    }
}

TEST_F(HalftoneBands, PutNoDotOnWhiteAndSomeOnEveryInkOfGray) {
    ASSERT_EQ(host.Start(), KOVA_OK);
    // Counting zeros on the full area also proves that every line arrived, since a missing one
    // would hold -1. For the same reason the gray check below counts only dots above 0.
    for (const auto& plane : host.Print(TestImage::Flat(WIDTH, 4, {255, 255, 255}), {{0, 3}, {3, 4}}))
        EXPECT_EQ(std::ranges::count(plane, 0), WIDTH * 4);
    ASSERT_EQ(host.Start(), KOVA_OK);
    for (const auto& plane : host.Print(TestImage::Flat(WIDTH, 4, {96, 96, 96})))
        EXPECT_GT(std::ranges::count_if(plane, [](int dot) { return dot > 0; }), 0);
}

// The image has half the resolution in both directions. Lines are repeated by y / 2 in the
// reference image, so rows 0 and 1 both show source row 0, while the engine doubles the columns
// through its scale of 2.
TEST_F(HalftoneBands, ExpandAnImageOfHalfThePrintersResolution) {
    host.image.image_res_x = 360;
    host.y_expand = 2;
    ASSERT_EQ(host.Start(), KOVA_OK);
    const TestImage doubled =
        Draw(WIDTH, 2 * HEIGHT, 3, [&](int x, int y, int c) { return SampleAt(rgb, x, y / 2, c); });
    EXPECT_EQ(host.Print(rgb, odd_bands), EngineDots(doubled, INPUT_TYPE_RGB, {}, 2));
}

TEST_F(HalftoneBands, PutTheConversionsInksInItsOwnOrder) {
    host.UseCmyk();
    // Two inks in reversed order: the planes must follow this list, not the engine's order, so
    // plane 0 is the engine's plane 3.
    host.inks = {FOUR_INKS[3], FOUR_INKS[1]};
    ASSERT_EQ(host.Start(), KOVA_OK);
    const TestImage cmyk = Photograph(WIDTH, HEIGHT, 4);
    const Planes all = EngineDots(cmyk, INPUT_TYPE_CMYK, {.intent_type = samples::SAMPLE_INTENT_CMYK});
    EXPECT_EQ(host.Print(cmyk), (Planes{all[3], all[1]}));
}

// The first band leaves line 2 waiting; the last one's gap is too wide for line 8 to get a partner.
TEST_F(HalftoneBands, LeaveThePaperBlankOutsideTheClipAndFillANarrowGap) {
    const auto check = [&](int channels, int32_t input_type, int blank, int left, int right) {
        const TestImage page = Photograph(WIDTH, 16, channels);
        const TestImage clipped = Draw(WIDTH, 16, channels, [&](int x, int y, int channel) {
            return x >= left + 4 && x < right - 4 && y != 3 ? SampleAt(page, x, y, channel) : blank;
        });
        Planes expected = EngineDots(clipped, input_type);
        for (auto& plane : expected) std::fill(&plane[9 * WIDTH], &plane[14 * WIDTH], -1);
        ASSERT_EQ(host.Start(), KOVA_OK);
        EXPECT_EQ(host.Print(page, {{0, 3, left, right, 4}, {4, 9, left, right, 4}, {14, 16, left, right, 4}}),
                  expected);
    };
    check(3, INPUT_TYPE_RGB, 255, 0, WIDTH);
    // Colour separation dithers from a band's left edge, so only ink input can be compared with whole lines.
    host.UseInks(FOUR_INKS);
    check(4, INPUT_TYPE_FOUR_INKS, 0, 5, 30);
}

TEST_F(HalftoneBands, HoldAnOddLineUntilItIsAskedFor) {
    ASSERT_EQ(host.Start(), KOVA_OK);
    LineCollector lines(host.handle, 4, WIDTH, HEIGHT, 2);
    HtDoParam param = host.ParamFor(rgb, {6, 7});
    ASSERT_EQ(HTIF_DoHalftone(host.handle, &param, lines.Output()), KOVA_OK);
    EXPECT_FALSE(lines.Collect());
    int32_t number = 0;
    HTIF_GetUnprocessedLineNum(host.handle, &number);
    EXPECT_EQ(number, 1);

    HtDoOutput& output = *lines.Output();
    ASSERT_EQ(HTIF_RemaindNormal(host.handle, &output), KOVA_OK);
    // At 2 bits a dot, 37 dots take 74 bits and so 10 bytes a line. Four inks make a line size of
    // 40, and a buffer height of 2 lines puts the inks 20 bytes apart. One line comes out, at
    // position 6.
    EXPECT_EQ((Ints{output.bufferHeight, output.outputLineNum, output.outputHeadNum, output.outputLineSize, output.vPos,
                    output.inkNum, output.inkOffset}),
              (Ints{2, 1, 1, 40, 6, 4, 20}));
    EXPECT_EQ(Ints(output.inkCode, output.inkCode + 4), FOUR_INKS);

    HTIF_EndPage(host.handle);
    HTIF_StartPage(host.handle, nullptr);
    // The negative position is refused and changes nothing: the handle still reports 7, the line
    // after the one printed, even though a new page was started.
    EXPECT_EQ(HTIF_SetVPosition(host.handle, -1), KOVA_ERR_PARAM);
    HTIF_GetVPosition(host.handle, &number);
    EXPECT_EQ(number, 7);
}

// A line on its own is halftoned differently from one of a pair, so the handle with its own buffers is the reference.
TEST_F(HalftoneBands, ALineThatAConversionLeftIsHalftonedFromTheLastCallersLines) {
    const Band last_line = {6, 7};
    ASSERT_EQ(host.Start(), KOVA_OK);
    const Planes expected = host.Print(rgb, {last_line});

    HostHandle borrower(instance, WIDTH);
    borrower.init.ht_caller_buffers = 1;
    ASSERT_EQ(borrower.Start(), KOVA_OK);
    int32_t size = 0;
    ASSERT_EQ(HTIF_GetInputBufferSize(borrower.handle, &size, 2), KOVA_OK);
    // Must stay alive and unchanged until HTIF_RemaindNormal below, which reads the waiting line
    // from this buffer.
    Bytes input(size);
    HtDoParam param = borrower.ParamFor(rgb, last_line);
    param.inputBuf = input.data();
    param.inputBufSize = size;
    Bytes planes(4 * 2 * WIDTH);
    HtDoOutput converted{.outputData = planes.data()};
    ASSERT_EQ(HTIF_DoConvertColor(borrower.handle, &param, &converted), KOVA_OK);
    EXPECT_EQ(converted.outputLineNum, 0) << "it waits for a second line";

    LineCollector lines(borrower.handle, 4, WIDTH, HEIGHT, 2);
    ASSERT_EQ(HTIF_RemaindNormal(borrower.handle, lines.Output()), KOVA_OK);
    lines.Collect();
    EXPECT_EQ(lines.planes, expected);
}

TEST_F(HalftoneBands, ConvertToPlanesOfBytesAlsoWhereGrayPrintingHasWideValues) {
    host.init.ht_mode = HT_MODE_CONVERT_ONLY;
    for (const int32_t intent : {samples::SAMPLE_INTENT_RGB, samples::SAMPLE_INTENT_GRAY}) {
        host.color_reproduction = intent;
        ASSERT_EQ(host.Start(), KOVA_OK);
        LineCollector lines(host.handle, 4, WIDTH, HEIGHT, 8);
        HtDoParam param = host.ParamFor(rgb, {0, HEIGHT});
        // Passes the same record again until no lines come back, because one call need not convert
        // the whole band.
        do {
            ASSERT_EQ(HTIF_DoConvertColor(host.handle, &param, lines.Output()), KOVA_OK);
        } while (lines.Collect());

        NqmRig engine(samples::SampleHalftoneResources(), rgb.Describe(INPUT_TYPE_RGB),
                      HalftoneOf({.intent_type = intent}));
        ASSERT_EQ(engine.Start(), 0);
        Planes expected = engine.Convert(rgb);
        for (auto& plane : expected) {
            // The engine's gray values are 16 bits wide and the handle's planes hold bytes, so
            // they are rounded to the nearest: 1000 becomes (1000 + 128) / 256 = 4.
            for (int& value : plane) value = intent == samples::SAMPLE_INTENT_GRAY ? (value + 128) / 256 : value;
        }
        EXPECT_EQ(lines.planes, expected) << intent;
    }
}

TEST_F(HalftoneBands, ConvertingAndThenHalftoningEqualsDoingBothAtOnce) {
    const Planes expected = EngineDots(rgb, INPUT_TYPE_RGB);
    EXPECT_EQ(StackedHandles(instance).Print(rgb, odd_bands), expected);

    StackedHandles subset(instance);
    // Both handles get the same short ink list; the layer's input has to match what the converter
    // delivers.
    subset.converter.inks = subset.layer.inks = {FOUR_INKS[2]};
    EXPECT_EQ(subset.Print(rgb, odd_bands), Planes{expected[2]});
}

TEST_F(HalftoneBands, InkInputIsCopiedByItsCodesAndAMissingInkStaysBlank) {
    const TestImage two_inks = Photograph(WIDTH, HEIGHT, 2);
    // The two channels are declared as inks 3 and 1, so channel 0 belongs in plane 3 and channel 1
    // in plane 1. Planes 0 and 2 have no source and must come out as zero ink.
    const TestImage four_inks = Draw(WIDTH, HEIGHT, 4, [&](int x, int y, int ink) {
        return ink == 3 ? SampleAt(two_inks, x, y, 0) : ink == 1 ? SampleAt(two_inks, x, y, 1) : 0;
    });
    StackedHandles stacked(instance);
    stacked.converter.UseInks({FOUR_INKS[3], FOUR_INKS[1]});
    stacked.converter.image.bytes_for_next_pixel = 2;
    EXPECT_EQ(stacked.Print(two_inks, odd_bands), EngineDots(four_inks, INPUT_TYPE_FOUR_INKS));
}

TEST_F(HalftoneBands, ACccImageGivesEachConversionOnlyItsOwnPixels) {
    // Yields 0, 100 or 200. The conversions are given 200 and 0, so pixels of 100 belong to
    // neither and must stay blank for both.
    const TestImage selector = Draw(WIDTH, HEIGHT, 1, [](int x, int y, int) { return (x * x + y) % 3 * 100; });
    const auto masked = [&](Planes planes, int value, int scale) {
        for (auto& plane : planes) {
            // The selector has one sample per source pixel, so the dot index is divided by the
            // scale. At scale 2 a row has 74 dots, and dot 75 falls on sample 37, the first of row
            // 1.
            for (size_t dot = 0; dot < plane.size(); ++dot) plane[dot] *= selector.samples[dot / scale] == value;
        }
        return planes;
    };
    // Sets the same value list for each handle; the index picks the entry that counts, 200 for
    // conversion 0 and 0 for conversion 1.
    const auto select = [&](HostHandle& handle, int conversion) {
        handle.ccc_image = &selector;
        handle.ccc_values = {200, 0};
        handle.init.ht_conv_index = conversion;
    };

    for (const int scale : {1, 2}) {
        const Planes all = EngineDots(rgb, INPUT_TYPE_RGB, {}, scale);
        // Full resolution is 720, so scale 2 stands for an image of 360 across, with the height
        // unchanged.
        host.image.image_res_x = 720 / scale;
        select(host, 0);
        host.inks = FOUR_INKS;
        ASSERT_EQ(host.Start(), KOVA_OK);
        EXPECT_EQ(host.Print(rgb, odd_bands), masked(all, 200, scale));
        select(host, 1);
        host.inks = {FOUR_INKS[0]};
        ASSERT_EQ(host.Start(), KOVA_OK);
        EXPECT_EQ(host.Print(rgb, odd_bands), masked({all[0]}, 0, scale));
    }

    StackedHandles stacked(instance);
    // Both halves need the selection: the converter passes its ccc buffer on, and the layer must
    // look for the same value in it.
    select(stacked.converter, 1);
    select(stacked.layer, 1);
    EXPECT_EQ(stacked.Print(rgb, odd_bands), masked(EngineDots(rgb, INPUT_TYPE_RGB), 0, 1));
}

TEST_F(HalftoneBands, RefuseRecordsThatLackWhatTheyNeed) {
    instance.EnableLog();
    const TestImage selector = Photograph(WIDTH, HEIGHT, 1);
    host.ccc_image = &selector;
    host.ccc_values = {1};
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    LineCollector lines(host.handle, 4, WIDTH, HEIGHT, 2);
    // Starts from a good record each time and lets the caller spoil one field, so the failures do
    // not build on each other.
    const auto halftone = [&](auto change) {
        HtDoParam param = host.ParamFor(rgb, {0, HEIGHT});
        change(param);
        return HTIF_DoHalftone(host.handle, &param, lines.Output());
    };

    // The handle is initialized but no page has been started, so even a good record is refused.
    EXPECT_EQ(halftone([](HtDoParam&) {}), KOVA_ERR_PARAM) << "no page";
    EXPECT_STREQ(instance.log.GetMessage(), "HT: halftone parameter error\n");
    HTIF_StartPage(host.handle, nullptr);
    EXPECT_EQ(HTIF_DoHalftone(host.handle, nullptr, lines.Output()), KOVA_ERR_PARAM);
    EXPECT_EQ(HTIF_RemaindNormal(host.handle, nullptr), KOVA_ERR_PARAM);
    EXPECT_EQ(halftone([](HtDoParam& param) { param.ccc_data = nullptr; }), KOVA_ERR_PARAM);
    // A pixel distance of 0 is not an error: the call succeeds and delivers no lines.
    EXPECT_EQ(halftone([](HtDoParam& param) { param.bpl = 0; }), KOVA_OK);
    EXPECT_FALSE(lines.Collect());

    // Clears the parameter message, so that the next check can only match the text of the engine
    // error.
    instance.log.ClearMessage();
    EXPECT_EQ(halftone([](HtDoParam& param) { param.width = WIDTH + 1; }), HT_ENGINE_ERROR | 702);
    EXPECT_TRUE(std::string(instance.log.GetMessage()).starts_with("HT: halftone error(702:"));
    EXPECT_EQ(halftone([](HtDoParam&) {}), KOVA_OK);
    EXPECT_TRUE(lines.Collect());
    EXPECT_NE(lines.planes[0][0], -1) << "the failed lines are made again";

    HostHandle borrower(instance, WIDTH);
    borrower.init.ht_caller_buffers = 1;
    ASSERT_EQ(borrower.Start(), KOVA_OK);
    // Two lines of four channels at 37 pixels need 296 bytes; 295 must be refused.
    Bytes small(2 * 4 * WIDTH - 1);
    HtDoParam param = borrower.ParamFor(rgb, {0, HEIGHT});
    param.inputBuf = small.data();
    param.inputBufSize = static_cast<int32_t>(small.size());
    EXPECT_EQ(HTIF_DoHalftone(borrower.handle, &param, lines.Output()), KOVA_ERR_PARAM);
}

// The changed code leaves one colour channel without a match. Start does not notice; the first
// band fails with the engine's 702.
TEST_F(HalftoneBands, AColourImageThatLacksAChannelFailsInTheEngine) {
    host.channel_codes[1] = 9;
    ASSERT_EQ(host.Start(), KOVA_OK);
    HtDoParam param = host.ParamFor(rgb, {0, HEIGHT});
    LineCollector lines(host.handle, 4, WIDTH, HEIGHT, 2);
    EXPECT_EQ(HTIF_DoHalftone(host.handle, &param, lines.Output()), HT_ENGINE_ERROR | 702);
}

TEST_F(HalftoneBands, HandlesOnDifferentThreadsAreIndependent) {
    const Planes expected = EngineDots(rgb, INPUT_TYPE_RGB);
    // Declared after expected, so the threads are joined by their destructors before the planes
    // they compare with go away.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&] {
            // Each thread makes its own handle while the instance is shared by all three.
            HostHandle own(instance, WIDTH);
            ASSERT_EQ(own.Start(), KOVA_OK);
            EXPECT_EQ(own.Print(rgb, odd_bands), expected);
        });
    }
}

}  // namespace
}  // namespace kova::test
