/*
 * Runs halftone calls with logging switched on and compares the text and table dumps they write
 * with literal expectations. The fixture holds one host instance and one handle; NewText returns
 * what API_HT1.log gained since the last look, so start-up text can be dropped before the call of
 * interest. Engine calls are indented inside the calls that made them, which makes order and
 * nesting part of the comparison. Addresses change from run to run, so the test of a band call
 * masks them first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "halftone/frontend/adapter/nqm_adapter.h"
#include "halftone/frontend/adapter/nqm_cpr_adapter.h"
#include "samples/container_builder.h"
#include "tests/halftone/frontend/halftone_host.h"

namespace kova::test {
namespace {

// A macro and not a function, so that a failure is reported at the line of the test that used it,
// with the whole text printed.
#define EXPECT_HOLDS(text, part) EXPECT_NE((text).find(part), std::string::npos) << (text)

// Puts a P for each long hexadecimal number.
std::string WithoutAddresses(std::string text) {
    // Works from each 'h' back over the lowercase hexadecimal digits before it. Fewer than five
    // digits stay as they are, so "0h" survives and a null pointer can still be told from a real
    // one; in "width" no digit precedes the 'h' and nothing happens.
    for (size_t end = text.find('h'); end != std::string::npos; end = text.find('h', end + 1)) {
        const size_t start = text.find_last_not_of("0123456789abcdef", end - 1) + 1;
        if (end - start < 5) continue;
        text.replace(start, end + 1 - start, "P");
        // The text has become shorter, so the search goes on from the new P and not from the old
        // position, which could lie beyond the next number.
        end = start;
    }
    return text;
}

// The instance is declared before the handle that refers to it, so it is built first and destroyed
// last.
class HalftoneApiLog : public testing::Test {
protected:
    // What the first handle has written since the last look.
    std::string NewText() {
        // Reads the whole file and returns its tail. The exchange moves the mark to the new end in
        // the same step, so calling this and ignoring the result discards what was logged so far.
        const std::string text = instance.Log("API_HT1.log");
        return text.substr(std::exchange(m_Seen, text.size()));
    }

    HostInstance instance;
    HostHandle host{instance, 8};

private:
    size_t m_Seen = 0;
};

TEST_F(HalftoneApiLog, NestsEngineCallsInsideTheCallsThatMadeThem) {
    instance.EnableLog(true);
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    const std::string text = NewText();
    // Only the beginning is compared here. The extra tab before the NQM calls is the nesting under
    // test: they belong to HTIF_Initialize, which has not returned yet.
    EXPECT_TRUE(text.starts_with(
        "[HTIF_Initialize]\n\t initParam\n\t\t ht_conv_index = 0\n\t\t ht_input_img_is_white = 0\n"
        "\t\t cmm_subtype_proper = 0\n\t\t ht_mode = 3\n"
        "\tLOG:InitializeResource()\n"
        "\t[NQM_GetDefaultValue]\n\t\t return_code = 0h(0)\n\n"
        "\t[NQM_CreateInstanceEx]\n\t\t\t image\n"
        "\t\t\t\t input_type = 3, element_size = 1, pixel_offset = 4, intent_offset = 4, h_size_max = 8\n"))
        << text;
    EXPECT_HOLDS(text, "\t[NQM_GetOutputColorOrder]\n\t buffer = { 1, 2, 3, 0 }\n\t\t return_code = 4h(4)\n\n");

    // A switch record is a count followed by that many values, so this one logs as num = 1 with
    // the single value 40.
    const int32_t switching[] = {1, 40};
    int32_t size = 0;
    HTIF_GetInputBufferSize(host.handle, &size, 3);
    // The null pointer is deliberate: a refused call must be logged too, with its error code.
    HTIF_GetVPosition(host.handle, nullptr);
    HTIF_EndPage(host.handle);
    // The exchange clears host.handle before the call runs, so the fixture is not left with a
    // terminated handle and can initialize again below.
    HTIF_Terminate(std::exchange(host.handle, nullptr), 0);
    EXPECT_EQ(NewText(),
              "[HTIF_GetOutputBufferSize]\n\t Line = 3\n\t UseInkNum = 0\n\t pSize = 128\n\t return_code = 0h(0)\n\n"
              "[HTIF_GetVPosition]\n\t pVPosition = NULL\n\t return_code = A000000h(167772160)\n\n"
              "[HTIF_EndPage]\n\t[NQM_EndPage]\n\t\t return_code = 0h(0)\n\n\t return_code = 0h(0)\n\n"
              "[HTIF_Terminate]\n\t[NQM_EndJob]\n\t\t return_code = 0h(0)\n\n"
              "\t[NQM_DeleteInstance]\n\t\t return_code = 0h(0)\n\n\tLOG:DeleteResource()\n\t return\n\n");

    // The second initialization logs to API_HT2.log. NewText follows the first file only, so the
    // other one is read directly.
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    HTIF_StartPage(host.handle, reinterpret_cast<const HtSwitch*>(switching));
    EXPECT_HOLDS(instance.Log("API_HT2.log"),
                 "[HTIF_StartPage]\n\t ht_switch : num = 1, Data = { 40,  }\n"
                 "\t[NQM_StartPage]\n\t\t ht_switch : num = 1, Data = { 40,  }\n");
}

// Asks for two of the four inks, so the engine's output list holds a null for each ink left out:
// places 2 and 3 are set for the first line, 6 and 7 for the second.
TEST_F(HalftoneApiLog, ShowsTheRecordsOfABandCall) {
    instance.EnableLog(true);
    host.inks = {203, 200};
    ASSERT_EQ(host.Start(), KOVA_OK);
    LineCollector lines(host.handle, 2, 8, 6, 2);
    // Drops the text of initialization and start, so that the comparison begins with
    // HTIF_DoHalftone.
    NewText();
    // The band is given as top, bottom, left, right: 4, 6, 1, 7 becomes a width of 6 and the clip
    // rectangle { 1, 4, 7, 6 }.
    HtDoParam param = host.ParamFor(Photograph(8, 6, 3), {4, 6, 1, 7});
    HTIF_DoHalftone(host.handle, &param, lines.Output());
    EXPECT_EQ(WithoutAddresses(NewText()),
              "[HTIF_DoHalftone]\n\t pDoParam\n\t\t inputChNum = 4, inputData = { P, P, P, P }\n"
              "\t\t bpl = 24, h_data_size = 0, width = 6, height = 0, yExpand = 1, xOffset = 1, yOffset = 4\n"
              "\t\t clipRect = { 1, 4, 7, 6 }, ccc_yOffset = 0\n"
              "\t[NQM_Halftone]\n\t input_buffer = { P, P, P, P, P, P, 0h, 0h }\n\t intent_data = { P, P }\n"
              "\t output_buffer = { 0h, 0h, P, P, 0h, 0h, P, P }\n"
              "\t\t generate_flag = NULL, h_size = 6, h_offset = 1, v_size = 2, v_position = 4\n"
              "\t\t return_code = 0h(0)\n\n"
              "\t pDoOutoput\n\t\t outputData = P, bufferHeight = 2, inkOffset = 4\n"
              "\t\t vPos = 4, outputLineNum = 2, outputHeadNum = 1, outputLineSize = 4\n"
              "\t\t inkNum = 2 , inkCode = { 203, 200 }\n\t return_code = 0h(0)\n\n");
}

TEST_F(HalftoneApiLog, ShowsTheWhitePrintRecordsUpToTheOneThatIsRefused) {
    samples::ContainerBuilder container(tdff::ResourceKind::Halftone);
    Bytes table = {1, 0, 1, 2, 12, 7, 8, 9};
    // The size is exact: 5 + 512 = 517 bytes. The last step of this test shows what one byte less
    // does.
    table.resize(5 + 512);
    instance.directory.Write("halftone.tdf", container.Bytes({tdff::ID_INK_REDUCTION_TABLES, 0}, table).Build());
    instance.ints.insert({{PARAM_WHITE_PRINT, {1}},
                          {PARAM_WHITE_PRINT_OUTPUT, {1}},
                          {PARAM_WHITE_REDUCTION_RATE, {11, 12}},
                          {PARAM_WHITE_REDUCTION_MIN, {21}},
                          {PARAM_WHITE_MAX, {900}},
                          {PARAM_WHITE_MIN, {800}},
                          {PARAM_WHITE_RATE, {3}},
                          {PARAM_REDUCTION_DIMENSION, {3}},
                          {PARAM_REDUCTION_TARGET_COLOR, {1, 2, 3}},
                          {PARAM_REDUCTION_RANGE_COLOR, {4, 5, 6}},
                          {PARAM_REDUCTION_WHITE_INDEX, {1}}});
    instance.EnableLog(true);
    // The engine refuses the last record, and its code arrives combined with HT_ENGINE_ERROR. The
    // records set before it are in the log by then, which the checks below rely on.
    EXPECT_EQ(host.Initialize(), HT_ENGINE_ERROR | 20111);

    const std::string text = NewText();
    EXPECT_HOLDS(text, "\t\t kind = NQM_LUT_ADJUST_W_PRINT_OUTPUT\n\t\t value\n\t\t\t type = 0\n");
    // Two rates were given; the places behind them are logged as zeros.
    EXPECT_HOLDS(text, "\t reduction_rate = { 11, 12, 0, 0,");
    EXPECT_HOLDS(text, "\t\t\t w_max = 900, w_min = 800, rate = 3\n");
    // The log shows the first eight bytes of the table and then dots. The hexadecimal 4E8F is
    // 20111, the code that Initialize returned.
    EXPECT_HOLDS(text,
                 "\t target_color = { 1, 2, 3 }\n\t range_color = { 4, 5, 6 }\n"
                 "\t\t\t dimension = 3, reduction_color_idx = 0, reduction_white_idx = 1\n"
                 "\t reduction_table = { 1, 0, 1, 2, 12, 7, 8, 9... }\n\t\t return_code = 4E8Fh(20111):");

    // With 516 bytes the failure is KOVA_ERR_INTERNAL and no longer the engine's code, so a table
    // of the wrong length is told apart from one that the engine turns down.
    table.pop_back();
    instance.directory.Write("halftone.tdf", container.Bytes({tdff::ID_INK_REDUCTION_TABLES, 0}, table).Build());
    EXPECT_EQ(host.Initialize(), KOVA_ERR_INTERNAL);
}

// Calls the adapters directly, without initializing the fixture's handle. The logger attached here
// is therefore the first to write, and NewText finds its text in API_HT1.log.
TEST_F(HalftoneApiLog, TheBuildWithoutPixelsLogsWhatItLacksAndSucceeds) {
    instance.EnableLog(true);
    halftone::HtApiLogger logger;
    logger.Attach(&instance.log);
    int32_t dots[3] = {4, 5, 6};
    // The call fails with 1205, yet the three counts passed in are still logged as they stand.
    EXPECT_EQ(halftone::NqmAdapter(logger).GetDotCount(dots, 7, 1), 1205);
    EXPECT_TRUE(NewText().starts_with(
        "[NQM_GetDotCount]\n\t unit = 7\n dot_count = { 4, 5, 6 }\n\t return_code = 4B5h(1205):"));

    halftone::NqmCprAdapter adapter(logger);
    // Starting a page returns 0 while starting a job returns 60001, which the log shows as EA61.
    EXPECT_EQ(adapter.StartPage(nullptr), 0);
    EXPECT_EQ(adapter.StartJob(), 60001);
    EXPECT_EQ(NewText(),
              "[NQM_CPR_StartPage]\n\t ht_switch = NULL\n\t return_code = 0h(0)\n\n"
              "[NQM_CPR_StartJob]\n\t return_code = EA61h(60001):0h(0)\n\n");
}

TEST_F(HalftoneApiLog, DumpsTablesBesideTheLogsAndNowhereElse) {
    host.UseCmyk();
    instance.bytes[PARAM_HT_SPOT_COLOR_TABLE] = {'s', 'p', 'o', 't'};
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    // Logging is still off, so the first handle must leave no dump; the relative path looks in the
    // working directory, outside the instance's own.
    EXPECT_FALSE(std::filesystem::exists("API_HT1_USC.bin"));

    // Called without true, unlike in the tests above: this turns on the table dumps but no API
    // log, as the last check confirms.
    instance.EnableLog();
    HostHandle second(instance, 8);
    second.UseCmyk();
    instance.bytes[PARAM_HT_CALIB_TABLE] = {4, 0, 0, 0};
    // The result is left unchecked, since just the dumps matter here. They carry number 1 although
    // this is the second handle.
    second.Initialize();
    EXPECT_EQ(instance.Log("API_HT1_USC.bin"), "spot");
    // The explicit length keeps the three zero bytes, at which a plain literal would end.
    EXPECT_EQ(instance.Log("API_HT1_CB.bin"), std::string("\4\0\0\0", 4));
    EXPECT_TRUE(instance.directory.Find("API_HT1.log").empty());
}

}  // namespace
}  // namespace kova::test
