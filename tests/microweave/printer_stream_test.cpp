/*
 * Feeds hand-made printer streams to ReadPrinterStream, to check the reader that other tests use
 * as their paper. One test follows feeds, positions and page ends to single dots; the other
 * damages good commands byte by byte and expects MalformedStream.
 */
#include "samples/printer_stream.h"

#include <gtest/gtest.h>

namespace kova::samples {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Joined(std::initializer_list<Bytes> pieces) {
    Bytes all;
    for (const Bytes& piece : pieces)
        for (const uint8_t byte : piece) all.push_back(byte);
    return all;
}

const Bytes FEED_3 = {0x1B, '(', 'v', 4, 0, 3, 0, 0, 0};
// Ink 7, layer 2, two bits: one coded row of 1B 1B 1B.
const Bytes CODED_ROW = {0x1B, 'i', 7, 5, 2, 3, 0, 1, 0, 2, 2, 0, 0, 0, 0xFE, 0x1B, '\r'};

TEST(PrinterStream, PutsDotsWhereTheFeedsAndPositionsSay) {
    // The form feeds in here are parameters of settings and must not end the page.
    const Bytes settings = {0x1B, '@', 0x1B, 'U', '\f', 0x1B, '(', 'G', 2, 0, 0x1B, '\f'};
    const Bytes to_dot_5 = {0x1B, '(', '$', 4, 0, 5, 0, 0, 0};
    const PrintedJob job =
        ReadPrinterStream(Joined({settings, FEED_3, to_dot_5, CODED_ROW, FEED_3, {'\f'}, CODED_ROW, CODED_ROW}));
    EXPECT_EQ(job.settings.size(), 3u);
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_TRUE(job.pages[0].ejected);
    EXPECT_EQ(job.pages[0].fed_rasters, 6u);

    const DotPlane& plane = job.pages[0].planes.at({2, 7});
    EXPECT_EQ(plane.Height(), 4u);
    // Each 1B holds the dots 0, 1, 2, 3. Starting at dot 5, the first byte's last two dots fall
    // into the second byte as 06, and its 3 opens the third, C6.
    EXPECT_EQ(plane.Row(3, 6), (Bytes{0x00, 0x06, 0xC6, 0xC6, 0xC0, 0x00}));
    EXPECT_EQ(plane.Count(3), 3u);

    EXPECT_FALSE(job.pages[1].ejected);
    // Both rows land on the same place, and nine of their twelve dots are not blank.
    EXPECT_EQ(job.pages[1].planes.at({2, 7}).Overprints(), 9u);
}

TEST(PrinterStream, RefusesWhatIsMalformed) {
    const auto changed = [](Bytes bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    for (const Bytes& stream : {
             Bytes{'A'},
             Bytes{0x1B, 'z'},
             changed(FEED_3, 3, 2),
             changed(FEED_3, 8, 0xFF),
             changed(FEED_3, 8, 0x7F),
             changed(CODED_ROW, 3, 7),
             changed(CODED_ROW, 4, 3),
             changed(CODED_ROW, 5, 2),
             changed(CODED_ROW, 7, 0),
             changed(CODED_ROW, 10, 3),
             changed(CODED_ROW, 14, 0x80),
             changed(CODED_ROW, 16, '\f'),
             Joined({CODED_ROW, changed(CODED_ROW, 4, 1)}),
         }) {
        EXPECT_THROW(ReadPrinterStream(stream), MalformedStream) << testing::PrintToString(stream);
    }
    // Starts at 1, as an empty stream is no cut command.
    for (size_t size = 1; size < CODED_ROW.size(); ++size)
        EXPECT_THROW(ReadPrinterStream(std::span(CODED_ROW).first(size)), MalformedStream) << size;
}

}  // namespace
}  // namespace kova::samples
