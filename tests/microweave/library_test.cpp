/*
 * Drives the Microweave library through its C interface as a host would and compares the dots that
 * come out with the page that went in. The fixture writes a resource container and makes a
 * MicroweaveHost, which holds the handle, the parameters and the printer bytes; the calls then run
 * from Initialize over Draw and EndPage to Terminate. Tests change the host's record or parameter
 * maps between calls, and an Initialize on a live handle takes the changes up. Rasters that do not
 * fill a band wait inside the library, and several tests settle when these are sent, kept or
 * dropped.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/util/log_core.h"
#include "samples/microweave_container.h"
#include "tests/support/dot_pages.h"
#include "tests/support/microweave_host.h"
#include "tests/support/temp_directory.h"

namespace kova::microweave {
namespace {

using Bytes = std::vector<uint8_t>;
using test::MicroweaveHost;

// The band height that goes into the transform table and comes back in rasterUnit. The fixture's
// page has two bands and five rasters more, 21 in all, so it ends inside a band.
constexpr int32_t BAND = 8;

// Engine codes sit under a fixed upper half: 7231 is 1C3F in hex and becomes 7F201C3F, the
// return_code that the log test looks for.
constexpr KovaErrorCode EngineError(int code) {
    return 0x7F200000 | code;
}

class MicroweaveLibrary : public testing::Test {
protected:
    // Writes to the same name on each call, so a later call replaces the file behind a path that
    // was handed out earlier. The failure table uses this to damage a container after its host was
    // made.
    std::string Container(const Bytes& packed_weave = {}) const {
        const Bytes table = samples::BuildSimpleTransformTable({.band_rasters = BAND});
        return directory.Write("weave.tdf", samples::BuildMicroweaveContainer(table, packed_weave));
    }

    void ExpectPrinted(int layer = 0, int32_t top = 0) {
        // The exchange leaves the output empty, so the next check sees only what is sent after
        // this one. A missing page or plane makes at() throw, which fails the test.
        const auto printed = samples::ReadPrinterStream(std::exchange(host.output, {})).pages.at(0);
        for (int32_t ink = 0; ink < page.inks; ++ink)
            EXPECT_TRUE(test::ShowsInk(printed.planes.at({layer, host.inks[ink]}), page, ink, 0, top));
    }

    // The order of the members matters: Container() needs the directory while host is being
    // initialised, host also takes the page, and the log has to outlive the host whose record may
    // point to it.
    test::TempDirectory directory;
    LogCore log;
    test::DotPage page = test::RandomDots({2, 25, 4, 2 * BAND + 5});
    MicroweaveHost host{Container(), page};
};

TEST_F(MicroweaveLibrary, PrintsPageAfterPageDotForDot) {
    for (int pages = 0; pages < 2; ++pages) {
        // Cleared so that the check below proves that Initialize wrote it, on the second round
        // too, when the handle is already live.
        host.init.rasterUnit = 0;
        ASSERT_EQ(host.Initialize(), KOVA_OK);
        ASSERT_EQ(host.init.rasterUnit, BAND);
        // Three rasters do not fill a band, so the next draw has to join its first five to them.
        // The last five of the 21 wait for EndPage.
        ASSERT_EQ(host.Draw(page, 0, 3), KOVA_OK);
        ASSERT_EQ(host.Draw(page, 3, page.rasters), KOVA_OK);
        ASSERT_EQ(host.EndPage(), KOVA_OK);
        ExpectPrinted();
    }
    EXPECT_EQ(host.Terminate(1), KOVA_OK);
    EXPECT_TRUE(host.output.empty());
}

TEST_F(MicroweaveLibrary, SendsEachOutGroupUnderItsMarkAndTheLayerAsHeadNumber) {
    host.paper.out_group_info_num = 2;
    // Two out groups go with a head split in two; with the default split they end in 7229, as the
    // failure table shows.
    host.ints[PARAM_HEAD_SPLIT_NUM] = {2};
    host.ints[PARAM_RASTER_HEADER_FORM] = {1};
    host.init.inkNum = 2;
    host.init.headNo = 3;
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    ASSERT_EQ(host.Draw(page, 0, page.rasters), KOVA_OK);
    ASSERT_EQ(host.EndPage(), KOVA_OK);
    // Two inks in two groups make four planes: the page's inks 2 and 3 are looked for under 80 and
    // 81, which are codes 0 and 1 with the second group's mark.
    host.inks = {0x00, 0x01, 0x80, 0x81};
    ExpectPrinted(3);
}

TEST_F(MicroweaveLibrary, LosesNoDotOfABannerThatEndsInsideABand) {
    host.ints[PARAM_PAGE_KIND] = {KOVA_PAGE_BANNER};
    // Each entry is one way to end the page, and has to bring out the five rasters still pending.
    // The last one leaves the page kind at cut paper, and the loop does not set it back, so it
    // must stay last.
    const std::function<KovaErrorCode()> endings[] = {
        [&] { return host.Terminate(1); },
        [&] { return MWIF_Flush(host.handle); },
        [&] { return host.init.m_repeatModeFlg = 1, host.Initialize(); },
        [&] { return host.EndPage(); },
        [&] { return host.ints[PARAM_PAGE_KIND] = {KOVA_PAGE_CUT_PAPER}, host.Initialize(); },
    };
    for (const auto& end : endings) {
        ASSERT_EQ(host.Initialize(), KOVA_OK);
        // Eleven rasters are one band and three more. The Initialize in mid-page must keep those
        // three, since the next draw goes on at raster 11.
        ASSERT_EQ(host.Draw(page, 0, 11), KOVA_OK);
        host.init.rasterUnit = 0;
        ASSERT_EQ(host.Initialize(), KOVA_OK);
        ASSERT_EQ(host.init.rasterUnit, BAND);
        ASSERT_EQ(host.Draw(page, 11, page.rasters), KOVA_OK);
        ASSERT_EQ(end(), KOVA_OK);
        ExpectPrinted();
    }
}

TEST_F(MicroweaveLibrary, ReportsRefusedBytesAndDropsPendingOnesOnlyWhenAsked) {
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    ASSERT_EQ(host.Draw(page, 0, 5), KOVA_OK);
    EXPECT_EQ(host.Terminate(0), KOVA_OK);
    EXPECT_TRUE(host.output.empty());

    page = test::SolidDots(page);
    // Initialize and a draw of five rasters still succeed with a host that refuses bytes. The
    // refusal shows in the call that sends the band, be it Terminate(1) or a draw that fills it.
    host.refuses = true;
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    ASSERT_EQ(host.Draw(page, 0, 5), KOVA_OK);
    EXPECT_EQ(host.Terminate(1), EngineError(4025));

    ASSERT_EQ(host.Initialize(), KOVA_OK);
    EXPECT_EQ(host.Draw(page, 0, BAND), EngineError(4025));
    // This band follows on in the right order, but after a failed send the job takes no more data
    // and answers with a code of its own.
    EXPECT_EQ(host.Draw(page, BAND, 2 * BAND), EngineError(7218));
}

TEST_F(MicroweaveLibrary, RefusesCallsWithoutHandleRecordOrLines) {
    EXPECT_EQ(host.EndPage(), KOVA_ERR_PARAM);
    EXPECT_EQ(MWIF_Flush(nullptr), KOVA_ERR_PARAM);
    EXPECT_EQ(MWIF_MoveDown(nullptr, 1, 0), KOVA_ERR_PARAM);
    EXPECT_EQ(host.Terminate(1), KOVA_ERR_PARAM);
    EXPECT_EQ(MWIF_Initialize(&host.handle, nullptr), KOVA_ERR_INTERNAL);

    ASSERT_EQ(host.Initialize(), KOVA_OK);
    EXPECT_EQ(MWIF_DoMicroWeave(host.handle, nullptr), KOVA_ERR_PARAM);
    const MwDoParam no_data{.inkNum = 4, .size = 400, .htLineNum = 2};
    EXPECT_EQ(MWIF_DoMicroWeave(host.handle, &no_data), EngineError(7216));
    EXPECT_EQ(host.EndPage(), KOVA_OK);
    ASSERT_EQ(host.Terminate(1), KOVA_OK);
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    // Five lines from INT32_MAX - 1 on would end beyond what an int32_t can hold, so the range
    // must be refused without forming that sum.
    const MwDoParam past_the_last_raster{4, 25, page.Line(0), 400, 5, INT32_MAX - 1};
    EXPECT_EQ(MWIF_DoMicroWeave(host.handle, &past_the_last_raster), EngineError(7216));
    EXPECT_EQ(host.EndPage(), KOVA_OK);
    EXPECT_EQ(MWIF_MoveDown(host.handle, 1, 0), KOVA_ERR_INTERNAL);
}

TEST_F(MicroweaveLibrary, AFailedInitialisationGivesItsCodeAndDeletesTheContext) {
    // Each change is applied to a host that would otherwise start, so the code belongs to that
    // change alone. INT32_MAX pixels give 7225 by themselves, but KOVA_ERR_INTERNAL with a printer
    // resolution of 5760. The last two entries leave the host as it is and overwrite its
    // container.
    const std::pair<KovaErrorCode, std::function<void(MicroweaveHost&)>> cases[] = {
        {KOVA_ERR_INTERNAL, [](auto& h) { h.ints[KVIDS32_PRT_RES_X] = {300}; }},
        {KOVA_ERR_INTERNAL, [](auto& h) { h.ints[PARAM_PAGE_RES_Y] = {0}; }},
        {KOVA_ERR_INTERNAL, [](auto& h) { h.image.image_res_x = 0; }},
        {KOVA_ERR_INTERNAL, [](auto& h) { h.ints.erase(IDS32_H_PRT_BIT_P_COLOR); }},
        {KOVA_ERR_INTERNAL, [](auto& h) { h.ints.erase(PARAM_BOTTOM_MARGIN); }},
        {KOVA_ERR_INTERNAL, [](auto& h) { h.ints[PARAM_TOP_MARGIN] = {INT32_MAX}; }},
        {KOVA_ERR_INTERNAL, [](auto& h) { h.image.image_size_x = INT32_MAX, h.ints[KVIDS32_PRT_RES_X] = {5760}; }},
        {KOVA_ERR_PARAM, [](auto& h) { h.texts.clear(); }},
        {EngineError(7203), [](auto& h) { h.ints[KVIDS32_PRT_RES_y] = {360}; }},
        {EngineError(7203), [](auto& h) { h.ints[PARAM_HEAD_SPLIT_NUM] = {0x4001}; }},
        {EngineError(7225), [](auto& h) { h.image.image_size_x = INT32_MAX; }},
        {EngineError(7229), [](auto& h) { h.paper.out_group_info_num = 2; }},
        {EngineError(7304), [](auto& h) { h.texts[PARAM_MICROWEAVE_RESOURCE_PATH] += ".missing"; }},
        {EngineError(7118), [&](auto&) { Container(Bytes(20)); }},
        {EngineError(7107), [&](auto&) { Container(samples::PackWeaveResource(Bytes(20))); }},
    };
    for (const auto& [code, change] : cases) {
        // Writes the container anew and whole, which undoes what an earlier entry did to the file.
        MicroweaveHost broken(Container(), page);
        change(broken);
        EXPECT_EQ(broken.Initialize(), code);
        EXPECT_EQ(broken.handle, nullptr);
    }

    // The same on a live handle, here with the halftone container's path standing in.
    host.texts = {{PARAM_HALFTONE_RESOURCE_PATH, Container()}};
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    // Fewer rasters than a band, so they are pending when the next Initialize fails, and go with
    // the context unsent.
    ASSERT_EQ(host.Draw(page, 0, 5), KOVA_OK);
    host.init.p_image_info = nullptr;
    EXPECT_EQ(host.Initialize(), KOVA_ERR_INTERNAL);
    EXPECT_EQ(host.handle, nullptr);
    EXPECT_TRUE(host.output.empty());
}

TEST_F(MicroweaveLibrary, ScalesTheLineByTheResolutionRatio) {
    // Widths are counted in whole bytes of four dots: 20 pixels at 1440 over 720 give 40 dots, and
    // 17 pixels at 360 over 720 give 8.5, which take three bytes or 12 dots. The ratio is not a
    // plain factor throughout, as 20 pixels at 1080 over 720 stay 20.
    const struct {
        int32_t printer, image, pixels;
        size_t dots;
    } cases[] = {{1440, 720, 20, 40}, {360, 720, 17, 12}, {1080, 720, 20, 20}, {270, 720, 34, 12}, {720, 540, 30, 40}};
    const test::DotPage solid = test::SolidDots({2, 10, 4, 1});
    for (const auto& [printer, image, pixels, dots] : cases) {
        host.ints[KVIDS32_PRT_RES_X] = {printer};
        host.image.image_res_x = image;
        host.image.image_size_x = pixels;
        ASSERT_EQ(host.Initialize(), KOVA_OK);
        ASSERT_EQ(host.Draw(solid, 0, 1), KOVA_OK);
        ASSERT_EQ(host.EndPage(), KOVA_OK);
        const auto printed = samples::ReadPrinterStream(std::exchange(host.output, {}));
        EXPECT_EQ(printed.pages.at(0).planes.at({0, 0}).Width(), dots) << printer << " over " << image;
    }
}

TEST_F(MicroweaveLibrary, WritesUnitsAndPageGeometryIntoTheCallersParameters) {
    using Values = std::map<ParamID, std::vector<int32_t>>;
    const auto expect_written = [&](const Values& values) {
        // The length of each vector is the room that the library finds. An expected -1 therefore
        // means that the element was left alone, as in the pair for 2327 before any mode bytes are
        // set.
        for (const auto& [id, value] : values) host.ints[id].assign(value.size(), -1);
        ASSERT_EQ(host.Initialize(), KOVA_OK);
        for (const auto& [id, value] : values) EXPECT_EQ(host.ints[id], value) << id;
    };
    host.ints[KVIDS32_PRT_RES_X] = {1440};
    host.ints[PARAM_TOP_MARGIN] = {42};
    host.ints[PARAM_BOTTOM_MARGIN] = {100};
    expect_written(
        {{2339, {2880, 1}}, {2329, {8, 1}}, {2330, {4, 1}}, {2331, {2, 1}}, {2327, {-1, -1}}, {2324, {0, 1}}});
    // The margins can be followed here: 4000 less the bottom margin of 100 is 3900, and less the
    // top margin of 42 it is 3858.
    expect_written({{2325, {0, 1}}, {2336, {3858, 1}}, {2332, {42, 1}}, {2333, {3900, 1}}, {2334, {3000, 1}}});
    expect_written({{2335, {4000}}, {2319, {10, -1}}, {2320, {20, -1}}});

    host.texts[PARAM_MODE_BYTES] = "AB";
    host.ints[PARAM_MODE_SWITCH] = {0};
    host.ints[PARAM_CMD_RESOLUTION_BASE] = {2400};
    host.ints[KVIDS32_PRT_RES_X] = {1200};
    expect_written({{2327, {'A', 1}}, {2324, {1, 1}}, {2319, {2}}, {2339, {2400, 1}}});

    // The resolution base of 2400 is still set, yet 2339 now follows the higher printer
    // resolution.
    host.ints[KVIDS32_PRT_RES_X] = {5760};
    host.ints[KVIDS32_PRT_RES_y] = {540};
    host.image.image_res_y = 540;
    expect_written({{2339, {5760, 1}}, {2330, {1, 1}}});
}

TEST_F(MicroweaveLibrary, LogsNestedCallsToAFileOfItsOwnAndEngineErrorsToTheErrorLog) {
    ASSERT_TRUE(log.EnableErrStrInfo(directory.Path().c_str()));
    log.AddLevel(LOG_LEVEL_LIBRARY_API);
    host.init.log = &log;
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    // Rasters 2 to 4 appear in the log as two records, one of two rasters at 2 and one of a single
    // raster at 4.
    ASSERT_EQ(host.Draw(page, 2, 5), KOVA_OK);
    ASSERT_EQ(host.Terminate(1), KOVA_OK);
    // Terminate ended the first context, so this Initialize makes a second one, which logs to the
    // file numbered 2.
    host.inks[0] = 32;
    ASSERT_EQ(host.Initialize(), EngineError(7231));

    const std::string prefix = log.GetLogPrefix();
    const std::string first = directory.ReadText(prefix + "API_MW1.log");
    EXPECT_TRUE(first.starts_with("[MWIF_Initialize]\n\t initParam\n\t\t m_getValueParam = ")) << first;
    for (const char* record : {
             "\t\t hr_inkCode = NULL\n\t\t ht_inkCode = 00 01 02 03 \n",
             "\t\t ht_conv_info_num = 0\n\t\t p_base_info\n",
             "h\n\t[MW_StartJob]\n\t\t p_identifier\n\t\t\t unit_no = 00h\n",
             "\t\t\t h_size = 25\n\t\t\t length = 21\n\t\t\t ink num = 4\n",
             "\t[MW_SetValue]\n\t\t kind = 513\n\t\t return_code = 0\n\n",
             "\t\t kind = BITLEN\n\t\t Bit Length  = 2\n",
             "\t\t in_layers_ink_num = 4\n\t\t p_out_layers_ink = 00 01 02 03 \n",
             "h\n\t\t\t next_ink_offset = 25\n\t\t\t v_size = 2\n\t\t\t v_position = 2\n",
             "\t\t\t v_size = 1\n\t\t\t v_position = 4\n",
             "\n[MWIF_Terminate]\n\t[MW_EndPage]\n\t\t return_code = 0\n\n"
             "\t[MW_EndJob]\n\t\t return\n\n\t return_code = 0\n\n",
         }) {
        EXPECT_NE(first.find(record), std::string::npos) << record;
    }

    EXPECT_TRUE(directory.ReadText(prefix + "API_MW2.log").ends_with("\n\t return_code = 7F201C3F\n\n"));
    EXPECT_EQ(directory.ReadText(prefix + "ErrStrInfo.log"), "MW : Simple Trandform Module Error(7231)\n");
}

}  // namespace
}  // namespace kova::microweave
