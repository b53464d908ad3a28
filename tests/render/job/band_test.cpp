#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/util/kova_exception.h"
#include "render/job/band/band_checks.h"
#include "render/job/band/band_sampling.h"
#include "render/job/band/depth_reducer.h"

namespace kova::render {
namespace {

constexpr KOVA_RECT NO_CLIP = {KOVA_NO_CLIP, 0, 0, 0};

std::array<int32_t, 4> Fields(const KOVA_RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST(BandChecks, NameTheFirstFaultOfAnArea) {
    constexpr KOVA_RECT BAND = {10, 20, 30, 28};
    const std::pair<std::vector<area_info>, std::string> cases[] = {
        {{{{0, 0, 100, 50}, {0, 0, 100, 50}}}, ""},
        {{{BAND, NO_CLIP}, {{0, 0, 5, 8}, {1, 0, 4, 8}}}, ""},
        {{{{-1, 0, 9, 9}, NO_CLIP}}, "p_area_info[0].band_rect.left(-1) < 0\n"},
        {{{{0, 0, 101, 9}, NO_CLIP}}, "p_area_info[0]: image_size_x(100) < band_rect.right(101)\n"},
        {{{{0, 0, 9, 51}, NO_CLIP}}, "p_area_info[0]: image_size_y(50) < band_rect.bottom(51)\n"},
        {{{{0, 9, 9, 9}, NO_CLIP}}, "p_area_info[0]: band_rect.bottom(9) > band_rect.top(9)\n"},
        {{{BAND, NO_CLIP}, {{0, 0, 9, 9}, NO_CLIP}},
         "p_area_info[0].band_height(8) != p_area_info[1].band_height(9)\n"},
        {{{BAND, {0, -2, 5, 5}}}, "p_area_info[0].clip_rect.top(-2) < 0\n"},
        {{{BAND, {0, 0, 21, 5}}}, "p_area_info[0]: band_width(20) < clip_rect.right(21)\n"},
        {{{BAND, {5, 0, 5, 5}}}, "p_area_info[0].clip_rect.left(5) > clip_rect.right(5)\n"},
        {{{BAND, {0, 0, 5, 8}}, {BAND, NO_CLIP}}, "p_area_info[1].clip_rect.left(-1) < 0\n"},
        {{{BAND, NO_CLIP}, {BAND, {0, 0, 5, 9}}}, "p_area_info[1]: band_height(8) < clip_rect.bottom(9)\n"},
        {{{BAND, NO_CLIP}, {BAND, {0, 1, 5, 8}}}, "p_area_info[0].clip_height(8) != p_area_info[1].clip_height(7)\n"},
    };
    const std::vector<IMAGE_INFO> images(2, {.image_size_x = 100, .image_size_y = 50});
    for (const auto& [areas, expected] : cases) {
        MessageText message;
        const KovaErrorCode code = CatchErrors([&, &areas = areas] {
            CheckBandAreas(Checker(message), images, areas);
            return KOVA_OK;
        });
        EXPECT_EQ(message.View(), expected);
        EXPECT_EQ(code, expected.empty() ? KOVA_OK : KOVA_ERR_PARAM_OUTRANGE) << expected;
    }
}

TEST(BandSampling, TakesThePixelsAtMultiplesOfTheStep) {
    std::vector<uint8_t> pixels(400);
    const uint8_t* const channels[] = {&pixels[0], &pixels[1]};
    const area_info area = {{4, 7, 14, 13}, {3, 1, 9, 6}};  // the clip is {7, 8, 13, 13} on the page
    const bandbmp_info2 record = {channels, 50, 0};
    const IMAGE_INFO stored = {.data_ch_num = 2, .bytes_for_next_pixel = 3 * 4};

    const auto sampled = SampleAreas({&area, 1}, 3);
    Band band = MakeBand({sampled, {&record, 1}}, {&stored, 1});
    ASSERT_EQ(PointAtSamples(band, {{&area, 1}, {&record, 1}}, 3), KOVA_OK);
    EXPECT_EQ(Fields(band.area.rect), (std::array{2, 3, 5, 5}));
    EXPECT_EQ(Fields(band.area.clip), (std::array{3, 3, 5, 5}));
    // Sample (2, 4) is page pixel (6, 12): two pixels and five rows into the band.
    EXPECT_EQ(band.images[0].Row(1, 4), &pixels[5 * 50 + 2 * 4 + 1]);

    const area_info between_samples = {{0, 4, 9, 6}, NO_CLIP};
    EXPECT_FALSE(HasPixels({SampleAreas({&between_samples, 1}, 3), {&record, 1}}));
}

TEST(DepthReducer, RoundsWithOneRandomNumberForEachPixelOfThePage) {
    constexpr int WIDTH = 37, HEIGHT = 40, CHANNELS = 3, STEP = 4;
    std::vector<uint16_t> samples(WIDTH * HEIGHT * STEP);
    std::ranges::generate(samples, std::mt19937(1));
    std::vector<int> expected;
    for (uint32_t pixel = 0, state = 111; pixel < WIDTH * HEIGHT; ++pixel, state = state * 48828125 + 1) {
        for (int channel = 0; channel < CHANNELS; ++channel) {
            const int sample = samples[pixel * STEP + channel];
            expected.push_back((sample - (sample >> 8) + static_cast<int>(state >> 24)) >> 8);
        }
    }

    const IMAGE_INFO info = {720, 720, WIDTH, HEIGHT, KOVA_DATA_INK_16, CHANNELS, nullptr, 2 * STEP};
    DepthReducer reducer;
    for (int page = 0; page < 2; ++page) {
        reducer.StartPage();
        int32_t next_row = 0;
        for (const KOVA_RECT rect : {KOVA_RECT{0, 3, WIDTH, 8}, {5, 8, 20, 9}, {36, 30, 37, 40}}) {
            const auto* first = reinterpret_cast<const uint8_t*>(&samples[(rect.top * WIDTH + rect.left) * STEP]);
            Band band = {
                .images = {{{rect, rect}, {first, first + 2, first + 4}, CHANNELS, 2 * STEP, 2 * STEP * WIDTH}}};
            ASSERT_EQ(reducer.Reduce(band, {&info, 1}, std::exchange(next_row, rect.bottom)), KOVA_OK);

            const BandImage& image = band.images[0];
            for (int y = rect.top; y < rect.bottom; ++y) {
                for (int index = 0; index < Width(rect) * CHANNELS; ++index) {
                    ASSERT_EQ(image.Row(index % CHANNELS, y)[index / CHANNELS * image.pixel_step],
                              expected[(y * WIDTH + rect.left) * CHANNELS + index]);
                }
            }
        }
    }
}

}  // namespace
}  // namespace kova::render
