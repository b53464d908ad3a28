/*
 * Checks the dot counters and ink amounts that an instance reports against what its jobs put on
 * paper. A test switches counting or ink amounts on, prints through a test host and reads the
 * result back from the same host. CountOnPaper recounts the printed planes in the order in which
 * Counters unpacks the reported values, so the two vectors compare directly. Other expectations
 * come from a reference host or from arithmetic on droplet sizes.
 */
#include "base/util/byte_reader.h"
#include "tests/system/printed_dots.h"

namespace kova::test {
namespace {

using namespace samples;

std::vector<uint64_t> Counters(const TestHost& host) {
    const auto bytes = host.Bytes(IDU08_J_DOT_COUNT_VALUE);
    std::vector<uint64_t> counters;
    for (ByteReader in(bytes, ByteOrder::Little); in.Remaining() > 0;) counters.push_back(in.U64());
    return counters;
}

// By ink and dot size, over all layers and out groups.
std::vector<uint64_t> CountOnPaper(const PrintedPage& page, const Values& inks, int dot_sizes) {
    // Clears the bits above the lowest six, so that the planes of all out groups of an ink match
    // its offset from INK_BLACK and add up in one counter.
    constexpr uint8_t WITHOUT_GROUP_MARK = 0x3F;
    std::vector<uint64_t> counters;
    for (const int32_t ink : inks) {
        for (int code = 1; code <= dot_sizes; ++code) {
            // Starts at zero. Inks come first, then dot sizes: with three sizes, size 2 of the
            // third ink lands at index 2 * 3 + 1 = 7.
            uint64_t& count = counters.emplace_back();
            for (const auto& [id, plane] : page.planes)
                count += (id.ink & WITHOUT_GROUP_MARK) == ink - INK_BLACK ? plane.Count(code) : 0;
        }
    }
    return counters;
}

TEST(DotCounts, AreThoseOfTheLastPageOnPaper) {
    HostInMode host(MODE_DIFFUSED);
    host.Set(KOVA_PARAM_DOT_COUNT_MODE, {KOVA_DOT_COUNT_ON});
    host.Set(KOVA_PARAM_THREAD_COUNT, {3});
    // A different page goes first; counters that ran on from page to page would exceed the dots of
    // the page compared.
    PrintJob(host, {{FlatRgb(20, 20, 0, 0, 0)}});
    const auto page = PrintOnePage(host, {{RgbPhotograph(131, 141)}}, {17});
    EXPECT_EQ(Counters(host), CountOnPaper(page, FOUR_INKS, 3));
}

TEST(DotCounts, CoverEveryLayerAndOutGroup) {
    HostInMode host(MODE_LAYERED, KOVA_SPOOL_BYTES, [](TestHost& self) {
        self.printer.print_modes.modes[MODE_LAYERED].values[PARAM_HEAD_SPLIT_NUM] = {2};
    });
    host.Set(KOVA_PARAM_DOT_COUNT_MODE, {KOVA_DOT_COUNT_ON});
    const TestPage page = {{RgbPhotograph(131, 141), FlatRgb(131, 141, 40, 90, 20)},
                           {{0}, {1}},
                           {{{INK_YELLOW, INK_LIGHT_CYAN}, {0}}, {{INK_BLACK, INK_YELLOW}, {0, 1}}}};
    const auto on_paper = CountOnPaper(PrintOnePage(host, page), SIX_INKS, 1);
    EXPECT_EQ(Counters(host), on_paper);

    // No output comes back now, yet the counters must equal those recounted from the planes
    // printed before.
    host.Set(KOVA_PARAM_DOT_COUNT_MODE, {KOVA_DOT_COUNT_ONLY});
    EXPECT_TRUE(PrintJob(host, page).empty());
    EXPECT_EQ(Counters(host), on_paper);
}

TEST(DotCounts, OfAPageWhoseMicroweaveEndFailsWaitForAnEndThatSucceeds) {
    const TestPage page = {{RgbPhotograph(131, 141)}};
    const auto prepare = [](TestHost& self) { self.Set(KOVA_PARAM_INK_AMOUNT_MODE, {KOVA_INK_AMOUNT_ON}); };
    HostInMode reference(MODE_LAYERED);
    prepare(reference);
    PrintJob(reference, page);
    ASSERT_NE(reference.Ints(KVIDS32_J_INKAMOUNT_DATA), Values(SIX_INKS.size(), 0));

    HostInMode host(MODE_LAYERED);
    prepare(host);
    host.StartJob();
    ASSERT_EQ(host.StartPage(page), KOVA_OK);
    ASSERT_EQ(host.Band(page, 0, 141), KOVA_OK);
    host.callbacks_left = 0;  // the microweave library writes what it holds at the page's end
    EXPECT_NE(host.EndPage(), KOVA_OK);
    EXPECT_EQ(Counters(host), std::vector<uint64_t>(Counters(reference).size(), 0));
    EXPECT_EQ(host.Ints(KVIDS32_J_INKAMOUNT_DATA), Values(SIX_INKS.size(), 0));

    host.callbacks_left = INT64_MAX;
    // The page is ended again without its band being sent again: the failed attempt must neither
    // lose dots nor count them twice.
    ASSERT_EQ(host.EndPage(), KOVA_OK);
    EXPECT_EQ(Counters(host), Counters(reference));
    EXPECT_EQ(host.Ints(KVIDS32_J_INKAMOUNT_DATA), reference.Ints(KVIDS32_J_INKAMOUNT_DATA));
}

TEST(InkAmounts, AreDotsTimesDropletSize) {
    HostInMode host(MODE_SCREENED);
    host.Set(KOVA_PARAM_INK_AMOUNT_MODE, {KOVA_INK_AMOUNT_ON});
    // A million drops of 3, 7 and 14 picolitres are as many microlitres; a single drop is rounded up.
    const auto dots = [](int32_t x, int32_t y, int32_t channel) { return channel < 3 ? channel + 1 : x + y == 0; };
    PrintJob(host, {{{DotFormat(4, 2), 2000, 500, dots}}}, {250});
    EXPECT_EQ(host.Ints(KVIDS32_J_INKAMOUNT_DATA), Values({3, 7, 14, 1}));
}

TEST(InkAmounts, CanBeEstimatedFromASampleWithoutPrinting) {
    HostInMode host(MODE_SCREENED);
    host.Set(KOVA_PARAM_INK_AMOUNT_MODE, {KOVA_INK_AMOUNT_ESTIMATE});
    host.Set(KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, {3});
    // The amount is for the whole page, not for the sample: 1000 * 500 yellow pixels at 14
    // picolitres make 7 microlitres.
    EXPECT_TRUE(PrintJob(host, {{FlatRgb(1000, 500, 255, 255, 0)}}, {50}).empty());
    EXPECT_EQ(host.Ints(KVIDS32_J_INKAMOUNT_DATA), Values({0, 0, 7, 0}));
}

}  // namespace
}  // namespace kova::test
