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
    TightBand() = default;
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

// An instance that logs everything and dumps the host's bands, in the print mode of its job.
KovaErrorCode CreateLogged(TestHost& host, int32_t spool_type, int32_t mode) {
    host.EnableLogs();
    host.EnableDumps();
    host.printer.ini["LogLevel"] = "2";
    if (const KovaErrorCode code = host.Create(spool_type)) return code;
    return host.Set(KOVA_PARAM_PRINT_MODE, {mode});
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
                ASSERT_EQ(CreateLogged(host, job.spool_type, job.mode), KOVA_OK);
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

// A band of 16-bit samples `step` bytes apart, in lines of just its pixels: side by side in one buffer where the pixel
// holds all channels or the call takes one pointer, else each channel in a plane of its own.
TightBand SixteenBitBand(Call call, int32_t width, int32_t height, int32_t channels, int32_t step,
                         GuardedCopies& copies) {
    constexpr int32_t SAMPLE = 2;
    TightBand band;
    band.stride = width * step;
    std::vector<uint8_t> bytes(static_cast<size_t>(band.stride) * (height - 1) + width * step);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37);
    const bool planes = call != Call::BandOut && step < channels * SAMPLE;
    band.planes.push_back(copies.Of(std::span<const uint8_t>(bytes)));
    for (int32_t c = 1; c < channels; ++c)
        band.planes.push_back(planes ? copies.Of(std::span<const uint8_t>(bytes)) : band.planes[0] + c * SAMPLE);
    return band;
}

// A step too small for a 16-bit sample is refused at the page's start; one too small for all channels side by side by
// KOVA_BandOut, whose one pointer cannot name planes. Planes at any other step are read up to their last sample.
TEST(TightBands, OfSixteenBitSamplesAreRefusedWhereTheirStepCannotHoldThemAndElseReadInside) {
    // Of 22 columns, a sample of every third one takes the last.
    constexpr int32_t WIDTH = 22;
    constexpr int32_t HEIGHT = 4;
    using Settings = std::vector<std::pair<int32_t, int32_t>>;
    const Settings sampled = {{KOVA_PARAM_INK_AMOUNT_MODE, KOVA_INK_AMOUNT_ESTIMATE},
                              {KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, 2}};
    Settings sampled_and_printed = sampled;
    sampled_and_printed.emplace_back(KOVA_PARAM_DOT_COUNT_MODE, KOVA_DOT_COUNT_ON);
    const std::tuple<const char*, int32_t, int32_t, Settings> jobs[] = {
        {"raster bytes", MODE_SCREENED, KOVA_SPOOL_BYTES, {}},
        {"layered", MODE_LAYERED, KOVA_SPOOL_BYTES, {}},
        {"page image", MODE_SCREENED, KOVA_SPOOL_PAGE_IMAGE, {}},
        {"ink sampled", MODE_SCREENED, KOVA_SPOOL_BYTES, sampled},
        {"page image, ink sampled", MODE_SCREENED, KOVA_SPOOL_PAGE_IMAGE, sampled_and_printed},
    };
    const std::pair<ImageFormat, int32_t> kinds[] = {
        {{.data_type = KOVA_DATA_RGB_16}, 4},
        {{.data_type = KOVA_DATA_CMYK_16, .channel_codes = {KOVA_CH_CMYK_INTENT}, .channels = 5}, 5},
        {InkFormat(4, KOVA_DATA_INK_16), 4},
    };
    const area_info area = {{0, 0, WIDTH, HEIGHT}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    for (const auto& [name, mode, spool_type, settings] : jobs) {
        for (auto [format, channels] : kinds) {
            // The layered mode prints six inks.
            if (mode == MODE_LAYERED && format.channel_codes == Values{KOVA_INKSET_ALL}) channels = 6;
            // A page image takes no intent beside CMYK.
            if (spool_type == KOVA_SPOOL_PAGE_IMAGE && channels == 5) continue;
            const bool cmyk = format.data_type == KOVA_DATA_CMYK_16;
            const TestPage page = {{HostImage(format, WIDTH, HEIGHT, Noise(65536))},
                                   {{.color_reproduction = cmyk ? REPRODUCTION_CMYK : REPRODUCTION_COLOR}}};
            TestHost host;
            ASSERT_EQ(CreateLogged(host, spool_type, mode), KOVA_OK);
            for (const auto& [id, value] : settings) ASSERT_EQ(host.Set(id, {value}), KOVA_OK);
            ASSERT_EQ(host.StartJob(), KOVA_OK);
            for (const Call call : {Call::BandOut, Call::BandOut2, Call::HtBandOutIA}) {
                for (int32_t step = 1; step <= 2 * channels + 1; ++step) {
                    SCOPED_TRACE(testing::Message()
                                 << name << ", type " << format.data_type << " with " << channels << " channels, call "
                                 << static_cast<int>(call) << ", step " << step);
                    PageRecords records(page);
                    records.images[0].bytes_for_next_pixel = step;
                    const KovaErrorCode started = host.StartPage(records);
                    if (step == 1) {
                        EXPECT_EQ(started, KOVA_ERR_PARAM_OUTRANGE);
                        EXPECT_EQ(host.Message(), "IMAGE_INFO[0] bytes_for_next_pixel (1) < 2 of a 16-bit sample\n");
                        if (started != KOVA_OK) continue;
                    }
                    ASSERT_EQ(started, KOVA_OK);
                    GuardedCopies copies;
                    const TightBand band = SixteenBitBand(call, WIDTH, HEIGHT, channels, step, copies);
                    if (call == Call::BandOut && step < 2 * channels) {
                        EXPECT_EQ(Send(host, call, area, band, copies), KOVA_ERR_PARAM_NOT_SUPPORT);
                        EXPECT_EQ(host.Message(), "(Not support)IMAGE_INFO[0] bytes_for_next_pixel (" +
                                                      std::to_string(step) + ") < 2 x data_ch_num (" +
                                                      std::to_string(channels) + ") for KOVA_BandOut\n");
                    } else {
                        EXPECT_EQ(Send(host, call, area, band, copies), KOVA_OK);
                    }
                    EXPECT_EQ(host.EndPage(), KOVA_OK);
                }
            }
            EXPECT_EQ(host.EndJob(), KOVA_OK);
        }
    }
}

}  // namespace
}  // namespace kova::test
