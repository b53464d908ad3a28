// Bands that are clipped, sampled or out of order, and inks that are derived or left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "base/util/arithmetic.h"
#include "base/util/byte_order.h"
#include "samples/command_resource_builder.h"
#include "tests/support/guarded_copies.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

using namespace samples;

// Drives print jobs through the Kova band calls and compares what comes out: dot planes, printer
// bytes, dot counters, messages and logs. A typical test begins a job on a TestHost, starts a
// page, sends bands and ends the page, while a second host or a page drawn for the purpose
// supplies the expected result. Those comparisons rest on Noise giving the same value for the same
// arguments in separate instances. Tests of refused bands go on with good ones on the same host,
// to show that the refusal left no trace. Helpers point band records into a page's pixels, into
// guarded copies of them, or into images drawn again from a later column.
constexpr int32_t WIDTH = 45;
constexpr int32_t INKS = 4;
// An ink id that UseTargetInk writes wherever the screened mode's values name black.
constexpr int32_t TARGET_INK = 224;

// Gives a page of a single image with INKS channels. Conversions, groups and cccs keep their
// defaults, so a test that needs an ink subset sets it on the returned page.
TestPage InkPage(int32_t width, int32_t height, const SampleFunction& sample, int32_t data_type = KOVA_DATA_INK) {
    return {{HostImage(InkFormat(INKS, data_type), width, height, sample)}};
}

// The band is the given part of the page's only image.
KovaErrorCode SendArea(const TestHost& host, const TestPage& page, const area_info& area) {
    const HostImage& image = page.images.front();
    // A copy of the line's pointers, moved right in the next statement. The record has to point at
    // the band's first pixel, not the page's: for a band at {9, 36, 40, 100} that is row 36, nine
    // pixels in. The clip plays no part here, since it travels in the area and counts from the
    // band's corner.
    auto channels = image.Line(area.band_rect.top);
    for (const uint8_t*& channel : channels) channel += area.band_rect.left * image.Info().bytes_for_next_pixel;
    const bandbmp_info2 record = {channels.data(), image.Stride(), 0};
    return Kova().BandOut2(host.handle, 1, &area, 1, &record, 0);
}

// Prints on a host with default settings, so a test that changes its own host still compares
// against an ordinary print. The checks are EXPECT because gtest's ASSERT cannot be used in a
// function that returns a value.
std::map<PlaneId, DotPlane> Print(const TestPage& page) {
    TestHost host;
    EXPECT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    EXPECT_EQ(host.PrintPage(page), KOVA_OK);
    return host.Printed().pages.at(0).planes;
}

// Noise within the rectangles, and no ink elsewhere.
SampleFunction NoiseWithin(std::vector<KOVA_RECT> rects) {
    // Right and bottom are exclusive. The noise is looked up at page coordinates, not at
    // coordinates within the rectangle, so the inked part matches the same part of a page filled
    // with Noise(256).
    return [rects, noise = Noise(256)](int32_t x, int32_t y, int32_t channel) {
        const bool inside = std::ranges::any_of(
            rects, [&](const KOVA_RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
        return inside ? noise(x, y, channel) : 0;
    };
}

// The second band begins at row 36, above row 44 where the first one ends, and is still taken: its
// clip starts at 36 + 4 = 40, just where the first clip stopped. So the order of bands goes by
// their clipped rows.
TEST(BandRoad, PrintsOnlyTheClipsAndNothingOfAnEarlierWiderBand) {
    const TestPage page = InkPage(WIDTH, 100, Noise(256));
    TestHost host;
    host.printer.ini["HT_ThreadNum"] = "3";
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    ASSERT_EQ(host.StartPage(page), KOVA_OK);
    ASSERT_EQ(SendArea(host, page, {{0, 0, WIDTH, 44}, {0, 0, WIDTH, 40}}), KOVA_OK);
    // The clip counts from the band's corner: columns 9 + 2 to 9 + 21 and rows 36 + 4 to 36 + 53,
    // which is the rectangle {11, 40, 30, 89} expected below. Columns outside it must stay empty
    // from row 40 on, although the first band had ink across the full width.
    ASSERT_EQ(SendArea(host, page, {{9, 36, 40, 100}, {2, 4, 21, 53}}), KOVA_OK);
    ASSERT_EQ(host.EndPage(), KOVA_OK);
    EXPECT_EQ(host.Printed().pages.at(0).planes,
              Print(InkPage(WIDTH, 100, NoiseWithin({{0, 0, WIDTH, 40}, {11, 40, 30, 89}}))));
}

using Rows = std::vector<std::pair<int32_t, int32_t>>;

// The bytes of a page whose bands are the given rows.
std::vector<uint8_t> PrintBands(TestHost& host, int32_t spool_type, const TestPage& page, const Rows& bands) {
    EXPECT_EQ(host.Begin(MODE_SCREENED, spool_type), KOVA_OK);
    EXPECT_EQ(host.StartPage(page), KOVA_OK);
    // Bands go out in the given order and may leave rows between them unsent. The failing band's
    // first row is added to the message.
    for (const auto& [top, bottom] : bands) EXPECT_EQ(host.Band(page, top, bottom), KOVA_OK) << top;
    EXPECT_EQ(host.EndPage(), KOVA_OK);
    return host.output;
}

// The rows above the end of the last band have gone to the printer.
TEST(BandRoad, RefusesABandThatBeginsAboveTheEndOfTheLastAndGoesOnAsIfUnsent) {
    const TestPage page = {{RgbPhotograph(WIDTH, 160)}};
    for (const int32_t spool_type : {KOVA_SPOOL_BYTES, KOVA_SPOOL_PAGE_IMAGE}) {
        TestHost in_order;
        // Rows 100 to 120 are never sent, so the reference also shows that a gap between bands is
        // accepted.
        const auto reference = PrintBands(in_order, spool_type, page, {{0, 64}, {64, 100}, {120, 160}});

        TestHost host;
        host.EnableLogs();
        ASSERT_EQ(host.Begin(MODE_SCREENED, spool_type), KOVA_OK);
        ASSERT_EQ(host.StartPage(page), KOVA_OK);
        ASSERT_EQ(host.Band(page, 0, 64), KOVA_OK);
        // The same band again, bands that overlap its end, and one above it.
        for (const auto& [top, bottom] : Rows{{0, 64}, {32, 100}, {63, 64}, {0, 32}}) {
            // Each of the four is measured against row 64, which shows that a refused band does
            // not move the next expected row. {63, 64} overlaps by a single row, the smallest
            // overlap there is.
            EXPECT_EQ(host.Band(page, top, bottom), KOVA_ERR_PARAM_OUTRANGE) << top;
            EXPECT_EQ(host.Message(), "p_area_info[0]: first line(" + std::to_string(top) + ") < next line(64)\n");
        }
        const auto line = page.images[0].Line(0);
        const bandbmp_info2 first_again = {line.data(), page.images[0].Stride(), 0};
        // The first band once more, now through two entry points called directly, as both have to
        // keep the same order of rows.
        const area_info first = {{0, 0, WIDTH, 64}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
        EXPECT_EQ(Kova().BandOut2(host.handle, 1, &first, 1, &first_again, 0), KOVA_ERR_PARAM_OUTRANGE);
        EXPECT_EQ(Kova().HtBandOutIA(host.handle, 1, &first, 1, &first_again, 0), KOVA_ERR_PARAM_OUTRANGE);
        ASSERT_EQ(host.Band(page, 64, 100), KOVA_OK);
        // The limit has moved to 100 with the band just accepted, so a start at row 90 is now
        // refused. The next band starts at 120, past the limit, and goes through.
        EXPECT_EQ(host.Band(page, 90, 130), KOVA_ERR_PARAM_OUTRANGE);
        ASSERT_EQ(host.Band(page, 120, 160), KOVA_OK);
        ASSERT_EQ(host.EndPage(), KOVA_OK);
        // Byte for byte the same as the host that never sent a refused band, for both spool types.
        EXPECT_EQ(host.output, reference) << spool_type;
    }
}

// A line longer than its stride would be read past the host's rows, in the band's dump as well.
TEST(BandRoad, RefusesAStrideShorterThanALineInEveryBandCall) {
    constexpr int32_t HEIGHT = 32;
    const TestPage page = {{RgbPhotograph(64, HEIGHT)}};  // 256 bytes a line
    TestHost in_order;
    // The page in one good band, as the output to expect once the refused calls are past.
    const auto reference = PrintBands(in_order, KOVA_SPOOL_BYTES, page, {{0, HEIGHT}});

    TestHost host;
    host.EnableLogs();
    // Set before the job begins, so that bands are dumped to the image file whose size is checked
    // at the end.
    host.printer.ini["LogLevel"] = "2";
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    ASSERT_EQ(host.StartPage(page), KOVA_OK);
    const KovaHandle h = host.handle;
    const area_info area = {{0, 0, 64, HEIGHT}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    // The shortest stride, and one that is a single byte too short for the 256 bytes of a line.
    for (const int32_t stride : {1, 255}) {
        // Holds 32 bytes for a stride of 1 and 8160 for 255, so reading 256 bytes from the last
        // row would pass the end of the vector. Even the smaller one has room for the four channel
        // pointers taken next.
        const std::vector<uint8_t> rows(static_cast<size_t>(stride) * HEIGHT);  // all that the host has
        const uint8_t* const channels[] = {&rows[0], &rows[1], &rows[2], &rows[3]};
        const bandbmp_info interleaved = {rows.data(), stride, 0};
        const bandbmp_info2 by_channel = {channels, stride, 0};
        const std::string message =
            "bandbmp_info[0].bytes_for_next_line(" + std::to_string(stride) + ") < bytes of a line(256)\n";
        // BandOut takes one pointer to interleaved rows, the other two calls a pointer for each
        // channel. The same check and message are expected of them all.
        EXPECT_EQ(Kova().BandOut(h, 1, &area, 1, &interleaved), KOVA_ERR_PARAM_OUTRANGE);
        EXPECT_EQ(host.Message(), message);
        EXPECT_EQ(Kova().BandOut2(h, 1, &area, 1, &by_channel, 0), KOVA_ERR_PARAM_OUTRANGE);
        EXPECT_EQ(host.Message(), message);
        EXPECT_EQ(Kova().HtBandOutIA(h, 1, &area, 1, &by_channel, 0), KOVA_ERR_PARAM_OUTRANGE);
        EXPECT_EQ(host.Message(), message);
    }
    ASSERT_EQ(host.Band(page, 0, HEIGHT), KOVA_OK);
    ASSERT_EQ(host.EndPage(), KOVA_OK);
    EXPECT_EQ(host.output, reference);
    // Six calls were refused before the good band, yet the dump holds just 256 * 32 bytes: a
    // refused band must not be written to it.
    EXPECT_EQ(host.Log("IMG_p1_i0.dat").size(), 256U * HEIGHT);
}

// An image's channel: the image's index on the page, and the channel's among its pointers.
using Channel = std::pair<int32_t, int32_t>;

// The page's images as a host holds them, each ending with its memory. `slots`, when given, is where each channel of
// the first image lies in its pixel.
class HostPixels {
public:
    // Copies each image into guarded memory and rebuilds its channel pointers there. An empty
    // `slots` leaves the channels in the order that the image gives them.
    HostPixels(const TestPage& page, const std::vector<int32_t>& slots) {
        for (const HostImage& image : page.images) {
            const auto line = image.Line(0);
            // Planes lie one after another, so a planar image takes its height once for every
            // channel: 24 rows and four channels make 96 rows of one stride. Interleaved channels
            // share their rows and need the height once.
            const auto rows = static_cast<size_t>(image.Info().image_size_y) * (image.IsPlanar() ? line.size() : 1);
            // The copy starts at the first channel's pointer, so that channel has to lie lowest in
            // memory. If another lay before it, its offset below would be negative and point
            // outside the copy.
            const uint8_t* pixels = m_Copies.Of(std::span(line.front(), rows * static_cast<size_t>(image.Stride())));
            std::vector<const uint8_t*>& channels = m_Channels.emplace_back();
            // Keeps each channel's distance from the first, which is a few bytes for interleaved
            // pixels and whole planes for planar ones.
            for (const uint8_t* channel : line) channels.push_back(pixels + (channel - line.front()));
            m_Strides.push_back(image.Stride());
        }
        if (!slots.empty()) {
            // A copy, because the loop overwrites the pointers that it reads from. With slots {1,
            // 2, 3, 0}, channel 0 takes the pointer of slot 1, and channel 3, the attributes, that
            // of slot 0.
            const auto in_order = m_Channels.front();
            for (size_t channel = 0; channel < slots.size(); ++channel)
                m_Channels.front()[channel] = in_order[static_cast<size_t>(slots[channel])];
        }
        // The band's size is taken from the first image, so the images of a page have to be of one
        // size.
        m_Size = page.images.front().Info();
    }

    int32_t ChannelCount(size_t image) const { return static_cast<int32_t>(m_Channels[image].size()); }

    // The whole page as one band, whose channels of `left_out` are null.
    KovaErrorCode Send(const TestHost& host, const std::vector<Channel>& left_out) const {
        // Works on a copy, so the object keeps its full set of pointers and can be sent again with
        // other channels left out.
        auto channels = m_Channels;
        for (const auto& [image, channel] : left_out) channels[image][channel] = nullptr;
        // The records point into the local `channels`, which is not resized after this and lives
        // until the call returns.
        std::vector<bandbmp_info2> records;
        for (size_t image = 0; image < channels.size(); ++image)
            records.push_back({channels[image].data(), m_Strides[image], 0});
        const area_info area = {{0, 0, m_Size.image_size_x, m_Size.image_size_y},
                                {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
        return Kova().BandOut2(host.handle, 1, &area, static_cast<int32_t>(records.size()), records.data(), 0);
    }

private:
    // Owns the memory that the pointers in m_Channels lead to, so those are valid only as long as
    // this object.
    GuardedCopies m_Copies;
    std::vector<std::vector<const uint8_t*>> m_Channels;
    std::vector<int32_t> m_Strides;
    IMAGE_INFO m_Size;
};

// Called before Begin by both of its users, so that the job starts with logging and dumps on.
void LogAndDump(TestHost& host) {
    host.EnableLogs();
    host.printer.ini["LogLevel"] = "2";
}

// One row of the table in ImageKinds. The rows are filled by position, so a new field belongs at
// the end, with a default, or every row has to change.
struct ImageKind {
    const char* name;
    int32_t mode;
    TestPage page;
    // Listed by image and then channel. The test takes every channel that is not listed as read
    // and expects a refusal when it is null, so a missing entry fails the test just as a wrong one
    // does.
    std::vector<Channel> unread;  // those that may be null
    int32_t spool_type = KOVA_SPOOL_BYTES;
    std::vector<std::pair<int32_t, int32_t>> settings = {};  // public parameters, in this order
    std::vector<int32_t> slots = {};
    std::optional<TestPage> unread_as_none = {};  // what a band without them prints as, where not the page itself
};

// Sets the parameters in the table's order after the job has begun. A failed ASSERT leaves this
// function only; the caller carries on.
void Begin(TestHost& host, const ImageKind& kind) {
    ASSERT_EQ(host.Begin(kind.mode, kind.spool_type), KOVA_OK);
    for (const auto& [id, value] : kind.settings) ASSERT_EQ(host.Set(id, {value}), KOVA_OK) << id;
}

// The printer's bytes and the dots counted.
using Printout = std::pair<std::vector<uint8_t>, std::vector<uint8_t>>;

// Holds the counters beside the bytes, since a job that only counts dots sends nothing and would
// otherwise compare equal whatever it counted.
Printout PrintoutOf(const TestHost& host) {
    return {host.output, host.Bytes(IDU08_J_DOT_COUNT_VALUE)};
}

// The page sent as one band whose channels of `left_out` are null.
Printout PrintWithout(const ImageKind& kind, const TestPage& page, const HostPixels& pixels,
                      const std::vector<Channel>& left_out, bool dumps) {
    // A fresh host for every print, so neither counters nor output carry over. `page` is separate
    // from `kind` because the same settings are also used to print the page that stands for absent
    // attributes.
    TestHost host;
    if (dumps) LogAndDump(host);
    Begin(host, kind);
    EXPECT_EQ(host.StartPage(page), KOVA_OK);
    EXPECT_EQ(pixels.Send(host, left_out), KOVA_OK);
    EXPECT_EQ(host.EndPage(), KOVA_OK);
    return PrintoutOf(host);
}

// Noise, and no attributes in the channel that lies in `slot` of an RGB pixel.
SampleFunction NoAttributesIn(int32_t slot, int limit = 256) {
    // `slot` is a place in the pixel's memory, not a channel's meaning: 3 for the usual order, 0
    // where the attributes are held first.
    return [slot, noise = Noise(limit)](int32_t x, int32_t y, int32_t channel) {
        return channel == slot ? 0 : noise(x, y, channel);
    };
}

// Lists the kinds of page with the channels that each may leave out. These follow from the inks
// converted: of six inks, light cyan and black are channels 1 and 5, so 0, 2, 3 and 4 may be null.
// As a page image, the planar inks with black and cyan converted have no such channel, while
// printed directly the same page may drop channels 2 and 3.
std::vector<ImageKind> ImageKinds() {
    constexpr int32_t W = 48, H = 24;
    const ImageFormat cmyk = {KOVA_DATA_CMYK, {KOVA_CH_CMYK}};
    const ImageFormat cmyk_attributes = {KOVA_DATA_CMYK, {KOVA_CH_CMYK_INTENT}, 5};
    const ImageFormat cmyk16 = {KOVA_DATA_CMYK_16, {KOVA_CH_CMYK}, 4, SAMPLE_PRINT_RESOLUTION, true};
    const ImageFormat rgb16 = {.data_type = KOVA_DATA_RGB_16, .planar = true};
    const ImageFormat inks = {
        KOVA_DATA_INK, {INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW}, 4, SAMPLE_PRINT_RESOLUTION, true};
    // The same four inks side by side in each pixel instead of in planes, so that `slots` can
    // reorder them within the pixel.
    ImageFormat packed_inks = inks;
    packed_inks.planar = false;
    const auto cmyk_page = [](HostImage image) {
        return TestPage{{std::move(image)}, {{.color_reproduction = REPRODUCTION_CMYK}}};
    };
    // Gives 0, 100 or 200. The table's ccc lists 100 and 200 for conversions 0 and 1, so some
    // pixels hold a value that picks neither.
    const SampleFunction choice = [pick = Noise(3, 9)](int32_t x, int32_t y, int32_t c) { return 100 * pick(x, y, c); };
    const TestPage rgb = {{HostImage({}, W, H, Noise(256))}};
    // Used with `attributes_first`, where slot 0 holds the attributes. Zeros there are what a null
    // attribute channel should print as.
    const TestPage rgb_attributes_first = {{HostImage({}, W, H, NoAttributesIn(0))}};
    // For each channel the slot that it is read from: red, green and blue from 1, 2 and 3, the
    // attributes from 0.
    const std::vector<int32_t> attributes_first = {1, 2, 3, 0};
    const std::pair<int32_t, int32_t> count_dots = {KOVA_PARAM_DOT_COUNT_MODE, KOVA_DOT_COUNT_ON};
    // Source inks: cyan, magenta, yellow and black, or cyan, light cyan, magenta, light magenta, yellow and black.
    return {
        {"RGB", MODE_SCREENED, {{HostImage({}, W, H, Noise(256))}}, {{0, 3}}},
        {"16-bit RGB, planar", MODE_SCREENED, {{HostImage(rgb16, W, H, Noise(65536))}}, {{0, 3}}},
        {"RGB in gray",
         MODE_LAYERED,
         {{HostImage({}, W, H, Noise(256))}, {{.color_reproduction = REPRODUCTION_GRAY}}},
         {{0, 3}}},
        {"CMYK", MODE_SCREENED, cmyk_page(HostImage(cmyk, W, H, Noise(256))), {}},
        {"CMYK and attributes", MODE_SCREENED, cmyk_page(HostImage(cmyk_attributes, W, H, Noise(256))), {{0, 4}}},
        {"16-bit CMYK, planar", MODE_SCREENED, cmyk_page(HostImage(cmyk16, W, H, Noise(65536))), {}},
        {"inks, two of them converted",
         MODE_SCREENED,
         {{HostImage(inks, W, H, Noise(256))}, {{.inks = {INK_BLACK, INK_CYAN}}}},
         {{0, 2}, {0, 3}}},
        {"16-bit inks, two conversions of one ink each",
         MODE_DIFFUSED,
         {{HostImage(InkFormat(INKS, KOVA_DATA_INK_16), W, H, Noise(65536))},
          {{.inks = {INK_MAGENTA}}, {.inks = {INK_BLACK}}}},
         {{0, 0}, {0, 2}}},
        {"six inks, two of them converted",
         MODE_LAYERED,
         {{HostImage(InkFormat(6), W, H, Noise(256))}, {{.inks = {INK_LIGHT_CYAN, INK_BLACK}}}},
         {{0, 0}, {0, 2}, {0, 3}, {0, 4}}},
        {"2-bit dots, black printed",
         MODE_SCREENED,
         {{HostImage(DotFormat(INKS, 2), W, H, Noise(4))}, {{.inks = {INK_BLACK}}}},
         {{0, 0}, {0, 1}, {0, 2}}},
        {"1-bit dots, two of them printed",
         MODE_LAYERED,
         {{HostImage(DotFormat(6, 1), W, H, Noise(2))}, {{.inks = {INK_CYAN, INK_LIGHT_MAGENTA}}}},
         {{0, 1}, {0, 2}, {0, 4}, {0, 5}}},
        {"inks by a colour-convert channel",
         MODE_SCREENED,
         {{HostImage(InkFormat(INKS), W, H, Noise(256, 1)), HostImage(InkFormat(INKS), W, H, Noise(256, 2)),
           HostImage(CccFormat(), W, H, choice)},
          {{.image = 0, .inks = {INK_BLACK}}, {.image = 1}},
          {},
          {{2, {0, 1}, {100, 200}}}},
         {{0, 0}, {0, 1}, {0, 2}}},
        // A page image carries every channel but the attributes, which go as none.
        {"page image: RGB",
         MODE_SCREENED,
         rgb,
         {{0, 3}},
         KOVA_SPOOL_PAGE_IMAGE,
         {},
         {},
         TestPage{{HostImage({}, W, H, NoAttributesIn(3))}}},
        {"page image: RGB held as attributes, red, green and blue",
         MODE_SCREENED,
         rgb,
         {{0, 3}},
         KOVA_SPOOL_PAGE_IMAGE,
         {},
         attributes_first,
         rgb_attributes_first},
        {"page image: 16-bit RGB, planar",
         MODE_SCREENED,
         {{HostImage(rgb16, W, H, Noise(65536))}},
         {{0, 3}},
         KOVA_SPOOL_PAGE_IMAGE,
         {},
         {},
         TestPage{{HostImage(rgb16, W, H, NoAttributesIn(3, 65536))}}},
        {"page image: CMYK", MODE_SCREENED, cmyk_page(HostImage(cmyk, W, H, Noise(256))), {}, KOVA_SPOOL_PAGE_IMAGE},
        {"page image: planar inks, two of them converted",
         MODE_SCREENED,
         {{HostImage(inks, W, H, Noise(256))}, {{.inks = {INK_BLACK, INK_CYAN}}}},
         {},
         KOVA_SPOOL_PAGE_IMAGE},
        {"page image: inks held as yellow, magenta, cyan and black, black converted",
         MODE_SCREENED,
         {{HostImage(packed_inks, W, H, Noise(256))}, {{.inks = {INK_BLACK}}}},
         {},
         KOVA_SPOOL_PAGE_IMAGE,
         {},
         {3, 2, 1, 0}},
        {"page image with dots counted: RGB held as attributes, red, green and blue",
         MODE_LAYERED,
         rgb,
         {{0, 3}},
         KOVA_SPOOL_PAGE_IMAGE,
         {count_dots},
         attributes_first,
         rgb_attributes_first},
        {"page image with ink estimated from a sample: RGB held as attributes, red, green and blue",
         MODE_LAYERED,
         rgb,
         {{0, 3}},
         KOVA_SPOOL_PAGE_IMAGE,
         {{KOVA_PARAM_INK_AMOUNT_MODE, KOVA_INK_AMOUNT_ESTIMATE}, {KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, 2}, count_dots},
         attributes_first,
         rgb_attributes_first},
        // Without printer data nothing is sent, and only the conversions read.
        {"page image, dots counted only: four of six inks, two of them converted",
         MODE_LAYERED,
         {{HostImage({KOVA_DATA_INK, {INK_CYAN, INK_LIGHT_CYAN, INK_MAGENTA, INK_BLACK}}, W, H, Noise(256))},
          {{.inks = {INK_LIGHT_CYAN, INK_BLACK}}}},
         {{0, 0}, {0, 2}},
         KOVA_SPOOL_PAGE_IMAGE,
         {{KOVA_PARAM_DOT_COUNT_MODE, KOVA_DOT_COUNT_ONLY}}},
    };
}

// A host may leave out a channel that printing does not read, like the attributes: it reads as one that gives none.
TEST(BandRoad, RefusesANullChannelOnlyWhereThePrintingReadsIt) {
    for (const ImageKind& kind : ImageKinds()) {
        SCOPED_TRACE(kind.name);
        const HostPixels pixels(kind.page, kind.slots);
        // Printed with every channel present and no dumps. It is both the result after the
        // refusals below and, where no other page is named, the result with channels left out.
        const Printout given = PrintWithout(kind, kind.page, pixels, {}, false);
        const Printout as_none =
            kind.unread_as_none
                ? PrintWithout(kind, *kind.unread_as_none, HostPixels(*kind.unread_as_none, kind.slots), {}, false)
                : given;
        // The second round has dumps on, so writing them has to cope with null channels as well
        // and must not change the print. Where no channel is unread, this compares the full band
        // with and without dumps.
        for (const bool dumps : {false, true})
            EXPECT_EQ(PrintWithout(kind, kind.page, pixels, kind.unread, dumps), as_none);

        // Each of the others alone is refused, and so are all of them but the first, whose pointers lie around null
        // ones; the band then prints as if sent only once.
        TestHost host;
        // The refused bands run with dumps on, so that a dump would meet the null pointer if it
        // came before the check.
        LogAndDump(host);
        Begin(host, kind);
        ASSERT_EQ(host.StartPage(kind.page), KOVA_OK);
        const auto refused = [&](const std::vector<Channel>& left_out) {
            EXPECT_EQ(pixels.Send(host, left_out), KOVA_ERR_PARAM_NOT_SUPPORT);
            // The message names the first null channel, so `left_out` has to be in ascending
            // order.
            const auto [image, channel] = left_out.front();
            EXPECT_EQ(host.Message(), "BandBmpInfo[" + std::to_string(image) + "].pp_bits[" + std::to_string(channel) +
                                          "] = KV_NULL\n");
        };
        // Everything not listed as unread, collected image by image and channel by channel, which
        // gives `refused` the order that it needs.
        std::vector<Channel> read;
        for (int32_t image = 0; image < std::ssize(kind.page.images); ++image) {
            for (int32_t channel = 0; channel < pixels.ChannelCount(image); ++channel) {
                if (std::ranges::find(kind.unread, Channel{image, channel}) == kind.unread.end())
                    read.push_back({image, channel});
            }
        }
        for (const Channel& channel : read) {
            SCOPED_TRACE(channel.second);
            refused({channel});
        }
        // With two channels read, leaving out all but the first is a single null, already tried
        // above. With four, as in CMYK, channels 1, 2 and 3 go as null and the message has to name
        // 1.
        if (read.size() > 2) refused({read.begin() + 1, read.end()});
        // The same rows again, now complete. They would be refused as out of order if one of the
        // refused bands had been counted as sent.
        ASSERT_EQ(pixels.Send(host, {}), KOVA_OK);
        ASSERT_EQ(host.EndPage(), KOVA_OK);
        EXPECT_EQ(PrintoutOf(host), given);
    }
}

// The host's one record is the last of its memory.
TEST(BandRoad, ReadsNoRecordBeyondTheImagesOfThePage) {
    const TestPage page = {{FlatRgb(8, 4, 0, 0, 0)}};
    // Four rows of eight pixels at four bytes each, which makes the stride of 32 used in the
    // record.
    const std::vector<uint8_t> pixels(32 * 4);
    const uint8_t* const channels[] = {pixels.data(), pixels.data() + 1, pixels.data() + 2, pixels.data() + 3};
    TestHost host;
    host.EnableLogs();
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    ASSERT_EQ(host.StartPage(page), KOVA_OK);
    GuardedCopies copies;
    const area_info* area =
        copies.Of(area_info{{0, 0, 8, 4}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}});
    // A guarded copy, so that a read of a second record would run off the end of its memory.
    const bandbmp_info2* record = copies.Of(bandbmp_info2{channels, 32, 0});
    // Claims two records where the page has one image and the host one record. The count has to be
    // compared before the second record is looked at.
    EXPECT_EQ(Kova().BandOut2(host.handle, 1, area, 2, record, 0), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(host.Message(), "image_info_num(1) != bandbmp_info_num(2)\n");
    EXPECT_EQ(Kova().BandOut2(host.handle, 1, area, 1, record, 0), KOVA_OK);
    EXPECT_EQ(host.EndPage(), KOVA_OK);
}

// Two pages of 200 rows, each inked in its first 30, are expected as one printed page of 400 rows.
// The second has to begin at row 200 and not at 30, where the first one's clip ended.
TEST(BandRoad, FeedsABannerAcrossTheClippedEndOfAPage) {
    const TestPage page = InkPage(WIDTH, 200, Noise(256));
    TestHost host;
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    ASSERT_EQ(host.Set(KOVA_PARAM_PAGE_KIND, {KOVA_PAGE_BANNER}), KOVA_OK);
    for (int count = 0; count < 2; ++count) {
        ASSERT_EQ(host.StartPage(page), KOVA_OK);
        ASSERT_EQ(SendArea(host, page, {{0, 0, WIDTH, 200}, {0, 0, WIDTH, 30}}), KOVA_OK);
        ASSERT_EQ(host.EndPage(), KOVA_OK);
    }
    ASSERT_EQ(host.EndJob(), KOVA_OK);

    const auto top_rows = NoiseWithin({{0, 0, WIDTH, 30}});
    // Repeats the inked strip every 200 rows: row 215 looks up row 15 and has ink, row 230 looks
    // up row 30 and has none.
    const auto both = [&](int32_t x, int32_t y, int32_t channel) { return top_rows(x, y % 200, channel); };
    EXPECT_EQ(host.Printed().pages.at(0).planes, Print(InkPage(WIDTH, 400, both)));
}

// The dot counters of a page whose ink is estimated from every (skip + 1)-th pixel of every (skip + 1)-th line.
std::vector<uint8_t> EstimatedDots(const TestPage& page, int32_t skip, const std::function<void(TestHost&)>& send) {
    TestHost host;
    // Create, Set and StartJob are separate here so that the estimate is chosen before the job
    // starts.
    EXPECT_EQ(host.Create(), KOVA_OK);
    EXPECT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_MODE, {KOVA_INK_AMOUNT_ESTIMATE}), KOVA_OK);
    EXPECT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, {skip}), KOVA_OK);
    EXPECT_EQ(host.StartJob(), KOVA_OK);
    EXPECT_EQ(host.StartPage(page), KOVA_OK);
    send(host);
    EXPECT_EQ(host.EndPage(), KOVA_OK);
    // An estimating job counts without printing, so the counters are its whole result.
    EXPECT_TRUE(host.output.empty());
    return host.Bytes(IDU08_J_DOT_COUNT_VALUE);
}

TEST(BandRoad, EstimatesInkFromThePixelsAtMultiplesOfTheStep) {
    constexpr int32_t STEP = 3;
    // Sends the page in bands whose heights are taken from the list in turn, the last one cut at
    // the page's end. Heights {7, 1, 50} on 100 rows give bands from 0, 7, 8, 58, 65 and 66.
    const auto count = [](const TestPage& page, int32_t skip, const Values& bands) {
        return EstimatedDots(page, skip, [&](TestHost& host) {
            const int32_t height = page.images[0].Info().image_size_y;
            for (int32_t top = 0, band = 0; top < height; ++band) {
                const int32_t bottom = std::min(top + bands[band % bands.size()], height);
                EXPECT_EQ(host.Band(page, top, bottom), KOVA_OK);
                top = bottom;
            }
        });
    };
    // The small page holds just the pixels that the large one is sampled at: columns 0 to 45 in
    // threes are 16, rows 0 to 99 in threes are 34.
    const auto samples = [noise = Noise(256)](int32_t x, int32_t y, int32_t ink) {
        return noise(STEP * x, STEP * y, ink);
    };
    // Stretches 0 to 255 evenly over 16 bits, since 255 * 257 = 65535, so the wide page should
    // give the same dots as the narrow one.
    const auto wide = [noise = Noise(256)](int32_t x, int32_t y, int32_t ink) { return 257 * noise(x, y, ink); };

    const auto expected = count(InkPage(16, 34, samples), 0, {34});
    // Without this, the comparisons below would also hold if nothing were ever counted.
    EXPECT_NE(expected, std::vector<uint8_t>(expected.size()));
    // Steps count from the page's top, not from each band's: the band from row 7 to 8 has no
    // sample, and the one from 58 has its first at row 60.
    EXPECT_EQ(count(InkPage(46, 100, Noise(256)), STEP - 1, {7, 1, 50}), expected);
    EXPECT_EQ(count(InkPage(46, 100, wide, KOVA_DATA_INK_16), STEP - 1, {11}), expected);
}

struct ImageSource {
    ImageFormat format;
    SampleFunction sample;
};

// A page whose images the test can draw again from any column on.
struct DrawnPage {
    // The pages are drawn from the member `sources`, because the parameter has been moved from by
    // then. The sources are kept so that a part of the page can be drawn again later.
    DrawnPage(std::vector<ImageSource> images, int32_t page_width, int32_t page_height)
        : sources(std::move(images)), width(page_width), height(page_height) {
        for (const auto& [format, sample] : sources) page.images.emplace_back(format, width, height, sample);
    }

    std::vector<ImageSource> sources;
    int32_t width;
    int32_t height;
    TestPage page;
};

// The dots counted when the page comes as one band of its columns from `left` on, whose images are of their own and
// begin at the band's first pixel, as a host that draws each band into a fresh buffer sends them.
std::vector<uint8_t> EstimatedFromColumn(const DrawnPage& drawn, int32_t skip, int32_t left) {
    return EstimatedDots(drawn.page, skip, [&](TestHost& host) {
        std::vector<HostImage> images;
        for (const auto& [format, sample] : drawn.sources) {
            // Shifts the lookup by `left`, so column 0 of the new image shows what column `left`
            // of the page does.
            images.emplace_back(format, drawn.width - left, drawn.height,
                                [&](int32_t x, int32_t y, int32_t channel) { return sample(x + left, y, channel); });
        }
        // Keeps the pointer lists alive until the call. When the outer vector grows, the inner
        // ones are moved with their memory, so the data() pointers already stored in the records
        // remain valid.
        std::vector<std::vector<const uint8_t*>> lines;
        std::vector<bandbmp_info2> records;
        for (const HostImage& image : images)
            records.push_back({lines.emplace_back(image.Line(0)).data(), image.Stride(), 0});
        const area_info area = {{left, 0, drawn.width, drawn.height},
                                {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
        EXPECT_EQ(Kova().BandOut2(host.handle, 1, &area, static_cast<int32_t>(records.size()), records.data(), 0),
                  KOVA_OK);
    });
}

constexpr int32_t FIRST_INKED_COLUMN = 12;  // a band that begins at or before it holds the whole picture
// Both even and odd starts: with a step of 2, a band that begins at column 5 has its first sample
// at column 6, which is column 1 of its own image.
constexpr int32_t BAND_STARTS[] = {0, 1, 2, 3, 5, 10, 11, FIRST_INKED_COLUMN};

// Leaves the first 12 columns without ink, so a band that starts at any of BAND_STARTS cuts off no
// dots and has to give the same counts as the whole page.
SampleFunction RightOfTheMargin(SampleFunction sample) {
    return [=](int32_t x, int32_t y, int32_t channel) { return x < FIRST_INKED_COLUMN ? 0 : sample(x, y, channel); };
}

TEST(BandRoad, EstimatesReadyMadeDotsFromThoseAtMultiplesOfTheStepWhereverTheBandBegins) {
    constexpr int32_t STEP = 2;
    const DrawnPage drawn({{DotFormat(INKS, 2), RightOfTheMargin(Noise(4))}}, 64, 8);
    // Three counters of eight bytes for each ink, one for each dot size. They are compared as raw
    // bytes.
    std::vector<uint8_t> expected(3 * INKS * sizeof(uint64_t));
    for (int32_t y = 0; y < drawn.height; y += STEP) {
        for (int32_t x = 0; x < drawn.width; x += STEP) {
            for (int32_t ink = 0; ink < INKS; ++ink) {
                // Dots of size 2 in ink 1 go to counter 3 * 1 + 2 - 1 = 4, at byte 32. Adding to
                // the lowest byte is enough for a little-endian counter, because at most 32 * 4 =
                // 128 pixels are sampled and nothing carries.
                if (const int dot = drawn.sources[0].sample(x, y, ink))
                    ++expected[(3 * ink + dot - 1) * sizeof(uint64_t)];
            }
        }
    }
    for (const int32_t left : BAND_STARTS) EXPECT_EQ(EstimatedFromColumn(drawn, STEP - 1, left), expected) << left;
}

// The channel that picks each pixel's conversion is sampled at the pixels that it picks for.
TEST(BandRoad, EstimatesAColourConvertChannelPageFromThePixelsAtMultiplesOfTheStepWhereverTheBandBegins) {
    constexpr int32_t WIDTH_IN_PIXELS = 45, HEIGHT_IN_PIXELS = 30, STEP = 2;
    // Draws the same picture at a given scale: with a scale of 2, pixel (x, y) shows pixel (2x,
    // 2y) of the full page, which is just where a step of 2 samples it.
    const auto draw = [](int32_t scale, int32_t width, int32_t height) {
        const auto scaled = [scale](SampleFunction sample) -> SampleFunction {
            return [=](int32_t x, int32_t y, int32_t c) { return sample(scale * x, scale * y, c); };
        };
        // Applied to all three images, so an image pixel is not a printer pixel. Sampling is
        // expected to step over the image's own pixels.
        const auto at_half_resolution = [](ImageFormat format) {
            format.dpi = SAMPLE_PRINT_RESOLUTION / 2;
            return format;
        };
        const SampleFunction choice = [pick = Noise(3, 9)](int32_t x, int32_t y, int32_t c) {
            return 100 * pick(x, y, c);
        };
        DrawnPage drawn({{at_half_resolution(InkFormat(INKS)), scaled(RightOfTheMargin(Noise(256, 1)))},
                         {at_half_resolution(InkFormat(INKS)), scaled(RightOfTheMargin(Noise(256, 2)))},
                         {at_half_resolution(CccFormat()), scaled(choice)}},
                        width, height);
        // One conversion for each ink image. The ccc then names image 2 as the chooser, with 100
        // picking the first conversion and 200 the second.
        drawn.page.conversions = {{0}, {1}};
        drawn.page.cccs = {{2, {0, 1}, {100, 200}}};
        return drawn;
    };

    // The sampled pixels alone, 23 columns by 15 rows, counted in full with a skip of 0. Rounding
    // up matters for the width: 45 columns have samples at 0 to 44, which are 23 and not 22.
    const auto expected =
        EstimatedFromColumn(draw(STEP, CeilDiv(WIDTH_IN_PIXELS, STEP), CeilDiv(HEIGHT_IN_PIXELS, STEP)), 0, 0);
    EXPECT_NE(expected, std::vector<uint8_t>(expected.size()));
    const DrawnPage drawn = draw(1, WIDTH_IN_PIXELS, HEIGHT_IN_PIXELS);
    for (const int32_t left : BAND_STARTS) EXPECT_EQ(EstimatedFromColumn(drawn, STEP - 1, left), expected) << left;
}

// Such a band is not checked against the page, so the rows that it names are not taken as printed.
TEST(BandRoad, GoesOnAfterASampledBandThatHasNoSampleInIt) {
    const TestPage page = InkPage(WIDTH, 40, Noise(256));
    // Its one column lies between two samples, and its rows below the page.
    const area_info nothing_to_do = {{1, 1000, 2, 2000}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    const auto line = page.images[0].Line(0);
    const bandbmp_info2 record = {line.data(), page.images[0].Stride(), 0};
    // The two runs differ only in the empty band, so equal counters mean that it added nothing and
    // held nothing back.
    const auto count = [&](bool with_empty_band) {
        TestHost host;
        EXPECT_EQ(host.Create(), KOVA_OK);
        EXPECT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_MODE, {KOVA_INK_AMOUNT_ESTIMATE}), KOVA_OK);
        EXPECT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, {1}), KOVA_OK);
        EXPECT_EQ(host.StartJob(), KOVA_OK);
        EXPECT_EQ(host.StartPage(page), KOVA_OK);
        EXPECT_EQ(host.Band(page, 0, 10), KOVA_OK);
        if (with_empty_band) {
            EXPECT_EQ(Kova().BandOut2(host.handle, 1, &nothing_to_do, 1, &record, 0), KOVA_OK);
        }
        EXPECT_EQ(host.Band(page, 10, 40), KOVA_OK);
        EXPECT_EQ(host.EndPage(), KOVA_OK);
        return host.Bytes(IDU08_J_DOT_COUNT_VALUE);
    };
    EXPECT_EQ(count(true), count(false));
}

TEST(BandRoad, CountsTheDotsOfAnInkSubsetUnderTheirOwnInk) {
    TestPage page = InkPage(WIDTH, 20, Noise(256));
    // Prints only black, which is the fourth ink of the source image.
    page.groups = {{{INK_BLACK}, {0}}};
    TestHost host;
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    ASSERT_EQ(host.Set(KOVA_PARAM_DOT_COUNT_MODE, {KOVA_DOT_COUNT_ON}), KOVA_OK);
    ASSERT_EQ(host.PrintPage(page), KOVA_OK);

    // Black is the only ink of the group, so its dots are in plane {0, 0}, while its counters stay
    // at the place of the fourth source ink.
    const DotPlane black = host.Printed().pages.at(0).planes.at({0, 0});
    const auto counters = host.Bytes(IDU08_J_DOT_COUNT_VALUE);
    for (int size = 1; size <= 3; ++size) {
        // For INKS = 4 the sizes 1, 2 and 3 are read at bytes 72, 80 and 88, the last three
        // counters of the twelve.
        EXPECT_EQ(LoadLittle<uint64_t>(&counters.at((3 * (INKS - 1) + size - 1) * 8)), black.Count(size));
    }
}

TEST(BandRoad, RefusesLinesThatAreNarrowerThanThePrintersOwn) {
    TestHost host;
    // Doubles the default horizontal resolution while the page stays at the sample's. Begin still
    // succeeds, and the mismatch is reported when the page is printed.
    host.printer.print_modes.Parameter(KVIDS32_PRT_RES_X).default_value = {2 * SAMPLE_PRINT_RESOLUTION};
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    EXPECT_EQ(host.PrintPage(InkPage(WIDTH, 8, Noise(256))), KOVA_ERR_PARAM_OUTRANGE);
}

TEST(BandRoad, RefusesAPageOfMoreThanSixteenLayers) {
    TestHost host;
    host.printer.print_modes.modes[MODE_SCREENED].values[PARAM_LAYER_COUNT] = {17};  // a job has at most 16
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    // Begin accepts the mode, and the layer count is refused at the start of the page. The job can
    // still be ended normally afterwards.
    EXPECT_EQ(host.StartPage(InkPage(WIDTH, 8, Noise(256))), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(host.EndJob(), KOVA_OK);
}

TEST(BandRoad, SendsARasterCallbackNoOpeningCommands) {
    TestHost host;
    // Gives the printer a command that could be sent on opening, so that the zero callbacks
    // expected below mean something.
    host.printer.files["CR"] = BuildCommandResource({{0, {{ConstElement("open")}}}});
    EXPECT_EQ(host.Create(KOVA_SPOOL_HALFTONE), KOVA_OK);
    EXPECT_EQ(host.callbacks_made, 0);
}

// Two layers of four inks, with the target ink in the place of black.
void UseTargetInk(SamplePrinter& printer) {
    PrintModeSet& set = printer.print_modes;
    // Replaces the id in every value list of the mode, not just in a list of inks, so a value that
    // happens to equal INK_BLACK changes too. The settings below come afterwards and are not
    // touched by it.
    for (auto& [id, values] : set.modes[MODE_SCREENED].values) std::ranges::replace(values, INK_BLACK, TARGET_INK);
    set.modes[MODE_SCREENED].values[PARAM_LAYER_COUNT] = {2};
    set.modes[MODE_SCREENED].values[PARAM_RASTER_HEADER_FORM] = {1};
    // Magenta, the second ink, weighs double, which is why the test's target holds it at twice its
    // share.
    set.Parameter(PARAM_DOT_COUNT_WEIGHTS).default_value = {1, 2, 1, 1};
}

TEST(TargetInk, IsPrintedAsAShareOfTheOthersInTheFirstLayersOnly) {
    // Half of cyan and twice magenta.
    const auto with_target = [noise = Noise(40)](int32_t x, int32_t y, int32_t ink) {
        // The target is half the weighted sum of the others. If the noise gives 10 and 6, cyan is
        // 20 and magenta 6, so (20 * 1 + 6 * 2) * 50 / 100 = 16, which is 10 + 6. Noise below 40
        // keeps every value at 78 or less.
        const int values[] = {2 * noise(x, y, 0), noise(x, y, 1), 0, noise(x, y, 0) + noise(x, y, 1)};
        return values[ink];
    };
    // This host gets no rate, so it prints the target from the values in the source and gives the
    // planes to expect.
    TestHost plain;
    UseTargetInk(plain.printer);
    ASSERT_EQ(plain.Begin(MODE_SCREENED), KOVA_OK);
    ASSERT_EQ(plain.PrintPage(InkPage(WIDTH, 33, with_target)), KOVA_OK);
    auto expected = plain.Printed().pages.at(0).planes;
    // The target is wanted in the first layer only, so its plane in the second is dropped. The
    // check on the count makes sure that there was such a plane to drop.
    ASSERT_EQ(expected.erase({2, 0}), 1U);

    TestHost host;
    UseTargetInk(host.printer);
    host.printer.print_modes.Parameter(PARAM_TARGET_INK_RATE).default_value = {50};
    host.printer.print_modes.Parameter(PARAM_TARGET_INK_LAYERS).default_value = {1};
    host.printer.ini["LogLevel"] = "16";
    host.EnableLogs();
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    // Fills the target's source channel with 255. The planes match only if the printed value is
    // derived from the other inks and this one is ignored.
    const auto any_target = [&](int32_t x, int32_t y, int32_t ink) { return ink == 3 ? 255 : with_target(x, y, ink); };
    ASSERT_EQ(host.PrintPage(InkPage(WIDTH, 33, any_target)), KOVA_OK);
    EXPECT_EQ(host.Printed().pages.at(0).planes, expected);

    const auto field = [](int value) { return std::to_string(value) + "\t "; };
    const int target = with_target(0, 0, 3);
    const std::string log = host.Log("Op.log");
    // The first line is for pixel (0, 0): the four inks with the derived target, the weighted sum
    // times 256, and half of that. For a target of 16 the last two are 8192 and 4096. Each field
    // but the last is followed by a tab and a space.
    EXPECT_EQ(log.substr(0, log.find('\n')), field(with_target(0, 0, 0)) + field(with_target(0, 0, 1)) + field(0) +
                                                 field(target) + field(512 * target) + std::to_string(256 * target));
    // One line for each pixel of the page, 45 * 33 = 1485, so the second layer adds none.
    EXPECT_EQ(std::ranges::count(log, '\n'), WIDTH * 33);
}

}  // namespace
}  // namespace kova::test
