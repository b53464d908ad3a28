// Bands of a host that gives no byte more than each band needs, every array ending where readable memory does.
#include <gtest/gtest.h>

#include "tests/support/guarded_copies.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

using namespace samples;

// A part of an image, each channel with a stride of the bytes of one of its lines and `pad` more, and ending with its
// last pixel.
struct TightBand {
    TightBand(const HostImage& image, const KOVA_RECT& rect, int32_t pad, GuardedCopies& copies) {
        const IMAGE_INFO info = image.Info();
        const int32_t width = rect.right - rect.left;
        const int32_t height = rect.bottom - rect.top;
        const int32_t step = info.bytes_for_next_pixel;
        const bool dots = step < 0;
        const int32_t bits = dots ? -step : 0;
        const int32_t line = dots ? (width * bits + 7) / 8 : width * step;
        stride = line + pad;
        const auto channels = image.IsPlanar() ? image.Line(0).size() : 1;
        for (size_t c = 0; c < channels; ++c) {
            std::vector<uint8_t> bytes(static_cast<size_t>(stride) * (height - 1) + line);
            for (int32_t y = 0; y < height; ++y) {
                const uint8_t* source = image.Line(rect.top + y)[c];
                uint8_t* target = &bytes[static_cast<size_t>(y) * stride];
                if (!dots) {
                    std::copy_n(source + rect.left * step, line, target);
                    continue;
                }
                for (int32_t x = 0; x < width; ++x) {
                    const int32_t from = (rect.left + x) * bits;
                    const int32_t to = x * bits;
                    const int value = (source[from / 8] >> (8 - bits - from % 8)) & ((1 << bits) - 1);
                    target[to / 8] |= static_cast<uint8_t>(value << (8 - bits - to % 8));
                }
            }
            planes.push_back(copies.Of(std::span<const uint8_t>(bytes)));
        }
        if (!image.IsPlanar()) {
            const int32_t sample = info.data_type < 0 ? 2 : 1;
            for (size_t c = 1; c < image.Line(0).size(); ++c) planes.push_back(planes[0] + c * sample);
        }
    }
    std::vector<const uint8_t*> planes;
    int32_t stride = 0;
};

enum class Call { BandOut, BandOut2, HtBandOutIA };

KovaErrorCode Send(TestHost& host, Call call, const area_info& area, const TightBand& band, GuardedCopies& copies) {
    const area_info* areas = copies.Of(area);
    if (call == Call::BandOut) {
        const bandbmp_info* record = copies.Of(bandbmp_info{band.planes[0], band.stride, 0});
        return Kova().BandOut(host.handle, 1, areas, 1, record);
    }
    const uint8_t* const* pointers = copies.Of(std::span<const uint8_t* const>(band.planes));
    const bandbmp_info2* record = copies.Of(bandbmp_info2{pointers, band.stride, 0});
    if (call == Call::BandOut2) return Kova().BandOut2(host.handle, 1, areas, 1, record, 0);
    return Kova().HtBandOutIA(host.handle, 1, areas, 1, record, 0);
}

// With logs and dumps on, in each kind of job: a line one byte short is refused, and one that ends with the host's
// memory prints, also where the band is one column at the image's right edge or its last row.
TEST(TightBands, AreReadNoFurtherThanTheirLastPixelInEveryKindOfJob) {
    constexpr int32_t WIDTH = 45;
    constexpr int32_t HEIGHT = 20;
    constexpr int32_t NO_CLIP = KOVA_NO_CLIP;
    struct Job {
        const char* name;
        int32_t mode;
        int32_t spool_type;
        int32_t skip_pixels;  // negative: every pixel is printed
    };
    const Job jobs[] = {
        {"raster bytes", MODE_SCREENED, KOVA_SPOOL_BYTES, -1},
        {"layered", MODE_LAYERED, KOVA_SPOOL_BYTES, -1},
        {"page image", MODE_SCREENED, KOVA_SPOOL_PAGE_IMAGE, -1},
        {"ink sampled", MODE_SCREENED, KOVA_SPOOL_BYTES, 2},
    };
    ImageFormat planar = InkFormat(4);
    planar.planar = true;
    ImageFormat planar16 = InkFormat(4, KOVA_DATA_INK_16);
    planar16.planar = true;
    ImageFormat one_ink_dots = DotFormat(1, 2);
    one_ink_dots.channel_codes = {INK_BLACK};
    const std::tuple<const char*, ImageFormat, Call> formats[] = {
        {"RGB", {}, Call::BandOut},
        {"16-bit inks", InkFormat(4, KOVA_DATA_INK_16), Call::BandOut},
        {"planes", planar, Call::BandOut2},
        {"planes, one band record", planar, Call::HtBandOutIA},
        {"16-bit planes", planar16, Call::BandOut2},
        {"dots of one ink", one_ink_dots, Call::BandOut},
        {"dots", DotFormat(4, 2), Call::BandOut2},
    };
    const area_info areas[] = {
        {{WIDTH - 1, 0, WIDTH, HEIGHT}, {NO_CLIP, NO_CLIP, NO_CLIP, NO_CLIP}},
        {{0, HEIGHT - 1, WIDTH, HEIGHT}, {NO_CLIP, NO_CLIP, NO_CLIP, NO_CLIP}},
        {{WIDTH - 9, HEIGHT - 6, WIDTH, HEIGHT}, {8, 5, 9, 6}},
    };
    for (const Job& job : jobs) {
        for (const auto& [name, base_format, call] : formats) {
            ImageFormat format = base_format;
            // The layered mode prints six inks, with dots of one bit.
            if (job.mode == MODE_LAYERED && format.channel_codes == Values{KOVA_INKSET_ALL}) format.channels = 6;
            if (job.mode == MODE_LAYERED) format.dot_bits = 1;
            // The page image takes no ready-made dots.
            if (job.spool_type == KOVA_SPOOL_PAGE_IMAGE && format.data_type == KOVA_HALFTONE_DIRECT) continue;
            const TestPage page = {{HostImage(format, WIDTH, HEIGHT, Noise(format.data_type < 0 ? 65536 : 256))}};
            for (const area_info& area : areas) {
                SCOPED_TRACE(testing::Message() << job.name << ", " << name << ", band from (" << area.band_rect.left
                                                << ", " << area.band_rect.top << ")");
                TestHost host;
                host.EnableLogs();
                host.EnableDumps();
                host.printer.ini["LogLevel"] = "2";
                ASSERT_EQ(host.Create(job.spool_type), KOVA_OK);
                ASSERT_EQ(host.Set(KOVA_PARAM_PRINT_MODE, {job.mode}), KOVA_OK);
                if (job.skip_pixels >= 0) {
                    ASSERT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_MODE, {KOVA_INK_AMOUNT_ESTIMATE}), KOVA_OK);
                    ASSERT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, {job.skip_pixels}), KOVA_OK);
                }
                ASSERT_EQ(host.StartJob(), KOVA_OK);
                ASSERT_EQ(host.StartPage(page), KOVA_OK);
                GuardedCopies copies;
                // A line of one column of dots is a single byte.
                if (format.data_type != KOVA_HALFTONE_DIRECT || area.band_rect.left < WIDTH - 1) {
                    const TightBand short_lines(page.images[0], area.band_rect, -1, copies);
                    EXPECT_EQ(Send(host, call, area, short_lines, copies), KOVA_ERR_PARAM_OUTRANGE);
                }
                EXPECT_EQ(Send(host, call, area, TightBand(page.images[0], area.band_rect, 0, copies), copies),
                          KOVA_OK);
                EXPECT_EQ(host.EndPage(), KOVA_OK);
            }
        }
    }
}

}  // namespace
}  // namespace kova::test
