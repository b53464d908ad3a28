/*
 * Checks how bands become compressed chunks and how those chunks reach the host. The compressor is
 * tested alone, first against bytes coded by hand, then by decoding what it made of random pixels.
 * The sender fixture runs bands through the page and the spool into a recorder, whose stream is
 * read back as images or compared write by write. The page holds lines back until a block is full
 * or a band does not continue them, so the tests flush before they look for the last lines.
 */
#include <gtest/gtest.h>

#include <random>

#include "render/output/page_image/band_compressor.h"
#include "render/output/page_image/vx9_page.h"
#include "tests/support/page_image_stream.h"
#include "tests/support/spool_recorder.h"

namespace kova::render {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<uint8_t>;

Bytes Compress(const Bytes& pixels, PixelType type, int32_t lines) {
    const size_t stride = pixels.size() / lines;
    const ImageView view = {pixels.data(), stride, type, static_cast<int32_t>(stride / BytesPerPixel(type)), lines};
    Bytes chunk(static_cast<size_t>(BandCompressor::MaxSize(view)));
    size_t size = 0;
    EXPECT_EQ(BandCompressor::Compress(view, chunk, size), KOVA_OK);
    // The buffer starts at the worst-case size and is cut to the bytes really used, so that whole
    // chunks can be compared.
    chunk.resize(size);
    return chunk;
}

TEST(BandCompressor, CodesKnownRows) {
    Bytes long_run(300, 100);
    long_run.push_back(5);
    const std::pair<Bytes, Bytes> cases[] = {
        {{0, 0, 0}, {0xFD, 0x00}},
        {{0}, {0x7F, 0x00}},
        {{255, 255}, {0xFB, 0x01}},
        {{10, 10, 10, 10, 20, 20, 20, 20}, {0x37, 0x65, 0xD3, 0x1F}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {0x8F, 0x24, 0x49, 0x12}},
        {{3, 3, 9, 9, 3, 3, 0, 0}, {0xE7, 0x15, 0x4B, 0x08}},
        {{9, 1, 1, 1, 2}, {0x6F, 0xB9, 0xFB, 0x23, 0x02}},
        {{7, 200, 7, 200, 7, 200, 7, 200}, {0x7F, 7, 200, 7, 200, 7, 200, 7, 200}},
        {long_run, {0xF7, 0x91, 0xBF, 0xFF, 0xA5, 0x3E, 0x10}},
    };
    for (const auto& [row, coded] : cases) {
        Bytes pixels;
        // Every value fills all four bytes of its pixel, so the four planes are equal and must
        // give the same code.
        for (const uint8_t value : row) pixels.insert(pixels.end(), 4, value);
        // The eight header bytes end in the line count, here 1. A four-byte size for each plane
        // follows, high byte first, and then the codes themselves.
        Bytes expected = {0xFF, 2, 4, 0x80, 0, 0, 0, 1};
        for (int plane = 0; plane < 4; ++plane)
            expected.insert(expected.end(), {0, 0, 0, static_cast<uint8_t>(coded.size())});
        for (int plane = 0; plane < 4; ++plane) expected.insert(expected.end(), coded.begin(), coded.end());
        EXPECT_EQ(Compress(pixels, InkPixelType(4), 1), expected);
    }
}

TEST(BandCompressor, StoresGrayLinesAsTheyAre) {
    EXPECT_EQ(Compress({1, 2, 3, 4, 0, 0, 0, 0}, PixelType::Gray, 2),
              (Bytes{0xFF, 0x21, 1, 0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 4, 1, 2, 3, 4, 0, 0, 0, 0}));
}

TEST(BandCompressor, RefusesWhatHasNoChunkForm) {
    Bytes buffer(1000);
    size_t size = 0;
    // The last view has an ordinary shape, but its 1000 bytes of pixels equal the output buffer,
    // which leaves no room for a header and sizes if the pixels do not shrink.
    for (const ImageView& view :
         {ImageView{buffer.data(), 6, InkPixelType(6), 1, 1}, ImageView{buffer.data(), 8, PixelType::Rgbx16, 1, 1},
          ImageView{buffer.data(), 4, PixelType::Rgbx, 0, 1},
          ImageView{buffer.data(), 1000, PixelType::Rgbx, 250, 1}}) {
        EXPECT_EQ(BandCompressor::Compress(view, buffer, size), KOVA_ERR_PARAM);
    }
}

TEST(BandCompressor, SurvivesARoundTrip) {
    // Short runs of few values bring out every token in every mode; the long ones lie around the symbol's limit.
    constexpr size_t RUNS[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 254, 255, 256, 510, 511};
    constexpr uint8_t VALUES[] = {0, 255, 3, 7, 8, 128, 250};
    // The fixed seed makes a failing round come back at the next run.
    std::mt19937 random(1);
    for (int round = 0; round < 600; ++round) {
        const size_t width = round % 4 ? 1 + random() % 40 : 1500;
        Bytes pixels(2 * width * 4);
        for (size_t plane = 0; plane < 4; ++plane) {
            for (size_t x = 0; x < 2 * width;) {
                const auto value = static_cast<uint8_t>(plane == 3 ? random() : VALUES[random() % std::size(VALUES)]);
                // The first 13 entries are the runs of 1 to 4, so the long runs turn up in plane 0
                // only. A run may cross from the first line into the second.
                size_t run = RUNS[random() % (plane == 0 ? std::size(RUNS) : 13)];
                for (; run > 0 && x < 2 * width; --run) pixels[4 * x++ + plane] = value;
            }
        }
        ASSERT_EQ(test::DecodeChunk(Compress(pixels, PixelType::Rgbx, 2), static_cast<int>(width)).pixels, pixels);
    }
}

class PageImageSender : public testing::Test {
protected:
    KovaErrorCode Add(int32_t top, int32_t lines, int32_t width = 3, int32_t left = 0,
                      PixelType type = PixelType::Cmyk) {
        // These pixels are gone when the call returns, so lines that the page holds back must be
        // its own copy by then.
        const Bytes pixels(4 * width * lines);
        return page.AddBand({pixels.data(), size_t{4} * width, type, width, lines, left, top, 360});
    }

    // The first line and the line count of each image sent so far.
    std::vector<std::pair<int, int>> Images() const {
        const std::string stream = host.Bytes();
        std::vector<std::pair<int, int>> images;
        for (const auto& sent : test::ReadPageImageStream(Bytes(stream.begin(), stream.end())).pages) {
            for (const test::ReceivedImage& image : sent) images.emplace_back(image.top, image.lines);
        }
        return images;
    }

    // The members are destroyed from the last to the first: a page still sends its held lines when
    // it is deleted, and needs the spool and the host for that.
    test::SpoolRecorder host;
    SpoolOutput spool{{KOVA_SPOOL_TAGGED, test::SpoolRecorder::Callback(), &host}};
    WorkerPool workers;
    VX9Page page{spool, workers};
};

TEST_F(PageImageSender, JoinsOnlyBandsThatContinueEachOther) {
    // 60 lines stay below a block of 64. The next 150 make 210, which is three blocks and 18 lines
    // left over; from then on a gap, a new width, a new left edge and a new pixel type each end
    // the held image.
    for (const int32_t top : {0, 20, 40}) Add(top, 20);
    EXPECT_TRUE(Images().empty());
    Add(60, 150);
    Add(300, 5);
    Add(305, 5, 9);
    Add(310, 5, 9, 1);
    Add(315, 5, 9, 1, PixelType::Rgbx);
    page.Flush();
    EXPECT_EQ(Images(), (std::vector<std::pair<int, int>>{
                            {0, 64}, {64, 64}, {128, 64}, {192, 18}, {300, 5}, {305, 5}, {310, 5}, {315, 5}}));
}

TEST_F(PageImageSender, WritesEachCommandAndEachChunkOnItsOwn) {
    ASSERT_EQ(Add(64, 20, 1000), KOVA_OK);
    ASSERT_EQ(page.Flush(), KOVA_OK);
    // Two opening commands, three chunks that each follow a command of their own, and one closing
    // command make nine writes. The first two chunks take 16 of the 20 lines, the third the other
    // 4.
    ASSERT_EQ(host.writes.size(), 2 + 3 * 2 + 1U);
    EXPECT_EQ(host.writes[0].second,
              "\x1Bo\0\x2Cmkim#:\0\0D:\x01\x68X:\0\0\0\0Y:\0\0\0\x40W:\0\0\x03\xE8H:\0\0\0\x14L:\1I:\0J:\0\0\0\x40"s);
    EXPECT_EQ(host.writes[1].second, "\x1Bp\0\0proc"s);
    // Four lines of four planes, each with a size entry and two bytes, behind the header.
    EXPECT_EQ(host.writes[6].second, "\033d\0\016dsnd#:\0\0S:\0\0+:\0\0\0\x68"s);
    EXPECT_EQ(host.writes[8].second, "\033d\0\016dsnd#:\0\0S:\0\1+:\0\0\0\0"s);
}

}  // namespace
}  // namespace kova::render
