/*
 * Checks the set-up of a halftone handle: the sizes and ink data it reports, the way job and
 * custom parameters reach the engine, when engines are kept or made again, and what a failure
 * leaves behind. Tests alter the parameters in `instance` or the records in `host` and then call
 * Initialize or Start. Where parameters matter, the printed dots have to equal those of EngineDots
 * with the option written out by hand. Engine starts are counted by the host's record of ink order
 * writes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/platform/module.h"

#include "tests/halftone/frontend/halftone_host.h"

namespace kova::test {
namespace {

// An odd width brings out the rounding: 21 dots of two bits fill 5.25 bytes and take 6.
constexpr int WIDTH = 21;

class HalftoneSetup : public testing::Test {
protected:
    // Engines announce their ink order when they start.
    int EngineStarts() { return instance.writes[PARAM_OUTPUT_INK_ORDER]; }

    HostInstance instance;
    HostHandle host{instance, WIDTH};
    const TestImage rgb = Photograph(WIDTH, 8, 3);
};

TEST(HalftoneLibrary, AnswersNullHandlesAndRecords) {
    HtHandle handle = nullptr;
    int32_t number = 0;
    EXPECT_EQ(HTIF_Initialize(&handle, nullptr), KOVA_ERR_PARAM);
    EXPECT_EQ(HTIF_GetProcessLine(nullptr, &number), KOVA_ERR_PARAM);
    EXPECT_EQ(HTIF_GetSlut(nullptr, &number, nullptr), KOVA_ERR_PARAM);
    // A null handle gets a different code here than from the queries above.
    EXPECT_EQ(HTIF_EndPage(nullptr), KOVA_ERR_MEMORY);
    // HostHandle's destructor depends on this, as it terminates a null handle after a failed
    // set-up.
    EXPECT_EQ(HTIF_Terminate(nullptr, 0), KOVA_OK);
}

TEST(HalftoneLibrary, LoadedByPathOffersItsFunctionsAndNothingOfItsEngine) {
    platform::Module library;
    ASSERT_TRUE(library.Load(KOVA_HT_PATH));
    // Serves to look names up and is never called, so its type need not match the functions.
    void (*function)() = nullptr;
    for (const char* name : {"HTIF_Initialize",
                             "HTIF_GetInkBufferSize",
                             "HTIF_GetOutputBufferSize",
                             "HTIF_StartPage",
                             "HTIF_GetVPosition",
                             "HTIF_SetVPosition",
                             "HTIF_GetUnprocessedLineNum",
                             "HTIF_DoConvertColor",
                             "HTIF_DoHalftone",
                             "HTIF_RemaindNormal",
                             "HTIF_EndPage",
                             "HTIF_Terminate",
                             "HTIF_ReInitCheck",
                             "HTIF_GetOutBufSizeInHtBuf",
                             "HTIF_GetDoubleGamma",
                             "HTIF_GetProcessLine",
                             "HTIF_GetInkOrder",
                             "HTIF_GetMsshtInfo",
                             "HTIF_RemaindStacked",
                             "HTIF_GetInputBufferSize",
                             "HTIF_GetIntentBufferSize",
                             "HTIF_GetCCCBufferSize",
                             "HTIF_GetInputBufferExpansion",
                             "HTIF_GetSlut",
                             "HTIF_GetColorConvertData",
                             "HTIF_GetDoubleGammaOrg"})
        EXPECT_TRUE(library.Bind(name, function)) << name;
    // These names have to stay unresolved, though the library may well contain the functions.
    for (const char* name : {"NQM_CreateInstanceEx", "NQM_Halftone", "NQM_CPR_GetSlut", "HTIF_Remaind"})
        EXPECT_FALSE(library.Bind(name, function)) << name;

    // Has the function's real type, so that one of the addresses found can also be called.
    decltype(&HTIF_Terminate) terminate = nullptr;
    ASSERT_TRUE(library.Bind("HTIF_Terminate", terminate));
    EXPECT_EQ(terminate(nullptr, 0), KOVA_OK);
}

TEST_F(HalftoneSetup, ReportsItsSizes) {
    host.init.ht_caller_buffers = 1;
    host.image.image_res_x = 300;
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    // Asks twice: the -1 shows whether a value was written, and a null output has to be refused.
    const auto size = [&](auto query, auto... arguments) {
        int32_t value = -1;
        EXPECT_EQ(query(host.handle, &value, arguments...), KOVA_OK);
        EXPECT_EQ(query(host.handle, nullptr, arguments...), KOVA_ERR_PARAM);
        return value;
    };
    // 720 / 300 counts as 2, and 42 dots of two bits take 11 bytes.
    int32_t lines = 0;
    EXPECT_EQ(size(HTIF_GetInputBufferExpansion), 2);
    EXPECT_EQ(size(HTIF_GetOutputBufferSize, 5, 3), 5 * 11 * 3);
    EXPECT_EQ(size(HTIF_GetOutBufSizeInHtBuf, &lines), 2 * 11 * 4);
    // The argument counts as 6 when it is 5, as 2 when it is -1 and as 4 when it is 3, so these
    // three expect 504, 168 and 84 bytes.
    EXPECT_EQ(size(HTIF_GetInkBufferSize, 5, 0), 6 * WIDTH * 4);
    EXPECT_EQ(size(HTIF_GetInputBufferSize, -1), 2 * WIDTH * 4);
    EXPECT_EQ(size(HTIF_GetIntentBufferSize, 3), 4 * WIDTH);
    // No CCC image is set, so there is nothing to hold.
    EXPECT_EQ(size(HTIF_GetCCCBufferSize, 2), 0);
    EXPECT_EQ(size(HTIF_GetProcessLine), 2);

    // The product would wrap to a small positive number.
    EXPECT_EQ(HTIF_GetOutputBufferSize(host.handle, &lines, 97612894, 4), KOVA_ERR_MEMORY);
    EXPECT_EQ(lines, 0);
}

TEST_F(HalftoneSetup, TellsTheHostItsInkOrderAndDoubleGamma) {
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    int32_t count = 0;
    const uint8_t* order = nullptr;
    ASSERT_EQ(HTIF_GetInkOrder(host.handle, &count, &order), KOVA_OK);
    // Inks 201, 202, 203 and 200 are reported by their distance from 200, in the order in which
    // the host lists them.
    EXPECT_EQ(Bytes(order, order + count), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(instance.bytes[PARAM_OUTPUT_INK_ORDER], Bytes(order, order + count));
    EXPECT_EQ(instance.ints[PARAM_DOUBLE_GAMMA_255], Ints(4, 100));

    Ints at0(4), at255(4), lut(2);
    // Room for 3 values is refused, since four inks are set up.
    EXPECT_EQ(HTIF_GetDoubleGamma(host.handle, 3, at0.data(), at255.data()), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(HTIF_GetDoubleGammaOrg(host.handle, &lut[0], &lut[1], at0.data(), at255.data(), 4), KOVA_OK);
    EXPECT_EQ(at0, Ints(4, 100));
    EXPECT_EQ(lut, Ints(2, 100));

    // Starts at 9, so the zeros must come from the conversion: white takes no ink.
    Bytes inks(4, 9);
    EXPECT_EQ(HTIF_GetColorConvertData(host.handle, Bytes{255, 255, 255, 0}.data(), inks.data()), KOVA_OK);
    EXPECT_EQ(inks, Bytes(4, 0));
}

TEST_F(HalftoneSetup, CustomParametersStandInForThoseOfTheJob) {
    // The custom parameters point into these two vectors, which therefore have to live through the
    // set-up.
    const Ints brightness = {5, 20};
    const Ints duties = {512, 9999, -5, 1024};
    instance.ints[PARAM_HT_BRIGHTNESS] = {-10};
    instance.ints[PARAM_HT_CONTRAST] = {15};
    // 601 comes twice, and the later 20 beats both the 5 and the job's -10. Contrast has no custom
    // value and keeps the job's 15. 616 is accepted but leaves the dots alone.
    host.custom_params = {{601, 1, &brightness[0]}, {601, 1, &brightness[1]}, {619, 4, duties.data()}, {616, 1, ""}};
    ASSERT_EQ(host.Start(), KOVA_OK);

    halftone::NqmOption option{.color_adj = {.brightness = 20, .contrast = 15}};
    // Duties are held between 0 and 4096: 9999 becomes 4096 and -5 becomes 0.
    std::ranges::copy(Ints{512, 4096, 0, 1024}, option.multi_duty.begin());
    EXPECT_EQ(host.Print(rgb), EngineDots(rgb, halftone::INPUT_TYPE_RGB, {}, 1, option));
}

TEST_F(HalftoneSetup, TintedWhiteScalesTheAmountsThatExist) {
    instance.ints[PARAM_TINTED_WHITE_INK_AMOUNTS] = {512, 512, 256, 768};
    instance.ints[PARAM_INK_AMOUNTS] = {2048, 512};
    host.init.ht_input_img_is_white = 1;
    ASSERT_EQ(host.Start(), KOVA_OK);

    halftone::NqmOption option;
    // 1024 stands for a factor of one: 512 * 2048 / 1024 = 1024 and 512 * 512 / 1024 = 256. The
    // host gives two ink amounts, so the last two values stay as they are.
    std::ranges::copy(Ints{1024, 256, 256, 768}, option.multi_duty.begin());
    EXPECT_EQ(host.Print(rgb), EngineDots(rgb, halftone::INPUT_TYPE_RGB, {}, 1, option));
}

TEST_F(HalftoneSetup, KeepsItsEnginesUntilSomethingChanges) {
    // The changes add up, as none is undone. A new one has to differ from the state that those
    // before it have left.
    const std::function<void()> changes[] = {
        [&] { instance.ints[PARAM_HT_TYPE] = {samples::SAMPLE_HT_DIFFUSION}; },
        [&] { host.init.cmm_subtype_proper = 1; },
        [&] { host.image.image_size_x = WIDTH + 1; },
        [&] { host.image.image_res_x = 360; },
        [&] { instance.ints[PARAM_HT_SATURATION] = {3}; },
        [&] {
            instance.ints[PARAM_INK_AMOUNTS] = {1000, 1000, 1000, 1000};
        },
        [&] { instance.texts[PARAM_RESOURCE_DIRECTORY] = "elsewhere"; },
    };
    ASSERT_EQ(host.Initialize(), KOVA_OK);
    for (const auto& change : changes) {
        SCOPED_TRACE(&change - changes);
        const int starts = EngineStarts();
        change();
        // The check compares the record with the handle without renewing it; Initialize does that,
        // and then the same record counts as known.
        EXPECT_EQ(host.NeedsReInit(), 1);
        ASSERT_EQ(host.Initialize(), KOVA_OK);
        EXPECT_EQ(host.NeedsReInit(), 0);
        ASSERT_EQ(host.Initialize(), KOVA_OK);
        // Two set-ups but one start: the second finds nothing new and keeps the engines.
        EXPECT_EQ(EngineStarts(), starts + 1);
    }
}

TEST_F(HalftoneSetup, AnAlreadyHalftonedPageStartsAndEndsWithoutEngines) {
    // Contributes the channel codes; the data type and pixel step it sets are replaced right
    // below.
    host.UseInks(FOUR_INKS);
    host.image.data_type = KOVA_HALFTONE_DIRECT;
    host.image.bytes_for_next_pixel = KOVA_HALFTONE_2BIT_PER_PIXEL;
    // The second round sets up and starts a handle that has already ended a page.
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(host.Start(), KOVA_OK);
        int32_t size = 0;
        EXPECT_EQ(HTIF_GetInputBufferSize(host.handle, &size, 2), KOVA_OK);
        EXPECT_EQ(HTIF_GetOutputBufferSize(host.handle, &size, 1, 1), KOVA_OK);
        // One line of one ink: 42 bits, rounded up to 6 bytes. The input size asked for before is
        // overwritten unseen.
        EXPECT_EQ(size, 6);
        EXPECT_EQ(HTIF_EndPage(host.handle), KOVA_OK);
    }
}

TEST_F(HalftoneSetup, AHandleWithoutThePixelEngineProducesOnlyTheSetUpProduct) {
    for (const uint8_t use_cpr : {0, 1}) {
        // A new handle in each round, so that no product is left over from the one before.
        HostHandle handle(instance, WIDTH);
        handle.init.ht_caller_buffers = 1;
        handle.init.ht_use_nqm = 0;
        handle.init.ht_use_cpr = use_cpr;
        ASSERT_EQ(handle.Start(), KOVA_OK);
        // Null records are accepted here, where no pixel engine is there to use them.
        EXPECT_EQ(HTIF_DoHalftone(handle.handle, nullptr, nullptr), KOVA_OK);

        int32_t size = 0;
        const void* product = nullptr;
        EXPECT_EQ(HTIF_GetSlut(handle.handle, &size, &product), KOVA_OK);
        // Size and pointer both start out empty and must both be filled when `ht_use_cpr` is 1.
        EXPECT_EQ(size > 0 && product, use_cpr == 1);
    }
}

struct Fault {
    const char* what;
    // Runs on a new instance and handle, before Initialize.
    std::function<void(HostInstance&, HostHandle&)> make;
    KovaErrorCode code;
    // Where it is left out, the comparison is between two empty strings, so such a case checks the
    // code and the handle but not the text.
    std::string message;  // the start of the first one
};

auto Without(ParamID id) {
    // The || stops at the first hit, so `texts` is searched when `ints` has no such id.
    return [=](HostInstance& instance, HostHandle&) { instance.ints.erase(id) || instance.texts.erase(id); };
}

auto WithInts(const std::map<ParamID, Ints>& values) {
    // Captures a copy, because the function runs after the arguments from the table are gone.
    return [=](HostInstance& instance, HostHandle&) {
        for (const auto& [id, value] : values) instance.ints[id] = value;
    };
}

auto WithBytes(ParamID id, const Bytes& value) {
    return [=](HostInstance& instance, HostHandle&) { instance.bytes[id] = value; };
}

// Takes a plain function pointer, so a lambda given here cannot capture anything.
auto WithHandle(void (*change)(HostHandle&)) {
    return [=](HostInstance&, HostHandle& host) { change(host); };
}

// Lets conversion 0 print where the CCC image holds `values`, and takes a parameter away.
auto WithCccValues(const Ints& values, ParamID missing = 0) {
    // Static because `ccc_image` keeps its address after this function has returned.
    static const TestImage selector = TestImage::Flat(WIDTH, 4, {1});
    return [=](HostInstance& instance, HostHandle& host) {
        host.ccc_image = &selector;
        host.ccc_values = values;
        instance.ints.erase(missing);
    };
}

TEST(HalftoneLibrary, AFailedSetUpGivesItsCodeAndMessageAndLeavesNoHandle) {
    const std::string colour_control = "HT: color control parameter error\n";
    const std::map<ParamID, Ints> reduction = {
        {PARAM_WHITE_PRINT, {1}}, {PARAM_REDUCTION_TARGET_COLOR, {1, 2, 3}}, {PARAM_REDUCTION_RANGE_COLOR, {1, 2, 3}}};
    auto long_reduction = reduction;
    // Adds two zeros to the three values, while the target colour keeps three.
    long_reduction[PARAM_REDUCTION_RANGE_COLOR].resize(5);
    // Sixteen entries of -1 put ink 200 at index 16, in the seventeenth place.
    Ints seventeenth_ink(16, -1);
    seventeenth_ink.push_back(200);

    // clang-format off
    const Fault faults[] = {
        {"no callback", WithHandle([](HostHandle& h) { h.init.m_getValueFunc = nullptr; }), KOVA_ERR_INTERNAL},
        {"conversion index", WithHandle([](HostHandle& h) { h.init.ht_conv_index = 2; }), KOVA_ERR_PARAM},
        {"21 channels", WithHandle([](HostHandle& h) { h.channel_codes.resize(21); }), KOVA_ERR_PARAM_OUTRANGE},
        {"unknown ink", WithHandle([](HostHandle& h) { h.inks = {299}; }), KOVA_ERR_PARAM},
        {"data type", WithHandle([](HostHandle& h) { h.image.data_type = 5; }), KOVA_ERR_PARAM_NOT_SUPPORT,
         "HT: input type is wrong\n"},
        {"two-channel RGB", WithHandle([](HostHandle& h) { h.channel_codes = {0, 1}; }), KOVA_ERR_PARAM_NOT_SUPPORT,
         "HT: input type error\n"},
        {"fine image", WithHandle([](HostHandle& h) { h.image.image_res_x = 721; }), KOVA_ERR_PARAM_OUTRANGE,
         "HT: input resolution error\n"},
        {"custom id", WithHandle([](HostHandle& h) { h.custom_params = {{608, 1, "...."}}; }), KOVA_ERR_PARAM_OUTRANGE,
         "HT: CUSTOM_PARAM ID error\n"},
        {"no printer inks", Without(KVIDS32_PRT_INKSET_ALL), KOVA_ERR_PARAM_INIT, "HT: GetValue(INKSET_ALL(prt))"},
        {"no RGB set", Without(PARAM_RGBSET_ALL), KOVA_ERR_PARAM_INIT, "HT: GetValue(RGBSET_ALL) inkcode can't get\n"},
        {"no print mode", Without(PARAM_PRINT_MODE), KOVA_ERR_PARAM},
        {"no container", Without(PARAM_HALFTONE_RESOURCE_PATH), KOVA_ERR_PARAM, "HT: resource initialize error\n"},
        {"no medium", Without(PARAM_HT_MEDIA_TYPE), KOVA_ERR_PARAM},
        {"no contrast", Without(PARAM_HT_CONTRAST), KOVA_ERR_PARAM_OUTRANGE, colour_control},
        {"21 inks", WithInts({{PARAM_SRC_INKSET_ALL, Ints(21)}}), KOVA_ERR_PARAM_OUTRANGE},
        {"17th duty", WithInts({{KVIDS32_PRT_INKSET_ALL, seventeenth_ink}, {PARAM_INK_AMOUNTS, {1}}}),
         KOVA_ERR_PARAM_OUTRANGE, colour_control},
        {"short printer id", WithBytes(PARAM_HT_PRINTER_ID, {0x20, 2, 1}), KOVA_ERR_PARAM_OUTRANGE, colour_control},
        {"cut printer id", WithBytes(PARAM_HT_PRINTER_ID, {0x30, 0}), KOVA_ERR_PARAM_OUTRANGE, colour_control},
        {"short tones", WithBytes(PARAM_HT_CALIB_TABLE, {6, 0, 0, 0, 0}), KOVA_ERR_PARAM_OUTRANGE, colour_control},
        {"short spot colours", WithBytes(PARAM_HT_SPOT_COLOR_TABLE, {4, 0, 1, 0, 0}), KOVA_ERR_PARAM_OUTRANGE,
         "HT: spot color table error\n"},
        {"no reduction table", WithInts(reduction), KOVA_ERR_INTERNAL},
        {"five-channel range", WithInts(long_reduction), KOVA_ERR_PARAM_OUTRANGE},
        {"17 reduction rates", WithInts({{PARAM_WHITE_PRINT, {1}}, {PARAM_WHITE_REDUCTION_RATE, Ints(17)},
                                         {PARAM_WHITE_REDUCTION_MIN, {0}}, {PARAM_WHITE_MAX, {0}},
                                         {PARAM_WHITE_MIN, {0}}, {PARAM_WHITE_RATE, {0}}}),
         KOVA_ERR_PARAM_OUTRANGE},
        {"11 CCC values", WithCccValues(Ints(11, 1)), KOVA_ERR_PARAM_OUTRANGE},
        {"CCC without resolution", WithCccValues({1}, KVIDS32_PRT_RES_X), KOVA_ERR_PARAM},
        {"CCC without rasters", WithCccValues({1}, KVIDS32_PRT_RES_y), KOVA_ERR_PARAM},
        {"ink set", WithInts({{PARAM_HT_OUTPUT_TYPE, {9999}}}), HT_ENGINE_ERROR | 20006,
         "HT: Halftone Module Initialize Error(20006:"},
        {"medium", WithInts({{PARAM_HT_MEDIA_TYPE, {9}}}), HT_ENGINE_ERROR | 20205,
         "HT: Halftone Module StartJob Error(20205:"},
    };
    // clang-format on
    for (const Fault& fault : faults) {
        // New for each case, since a fault changes the parameters for good.
        HostInstance instance;
        // Has to come before Initialize, for the message is read back from this log.
        instance.EnableLog();
        HostHandle host(instance, WIDTH);
        fault.make(instance, host);
        EXPECT_EQ(host.Initialize(), fault.code) << fault.what;
        EXPECT_EQ(host.handle, nullptr) << fault.what;
        // Cuts the message to the expected length, so the details after an error number may vary.
        // A message that is too short still fails.
        EXPECT_EQ(std::string(instance.log.GetMessage()).substr(0, fault.message.size()), fault.message) << fault.what;
    }
}

TEST_F(HalftoneSetup, TakesBlocksThatHoldMoreThanTheyDeclare) {
    Bytes printer_id = {0x20, 201};
    // Two bytes of head, the 201 that the second byte declares, and three to spare. The fault
    // table has the opposite case, a block that ends too early.
    printer_id.resize(2 + 201 + 3, 128);
    instance.bytes[PARAM_HT_PRINTER_ID] = printer_id;
    // The first four bytes are followed by two groups of four, and 99 is one byte more than they
    // need.
    instance.bytes[PARAM_HT_SPOT_COLOR_TABLE] = {4, 0, 2, 0, 11, 12, 13, 14, 21, 22, 23, 24, 99};
    EXPECT_EQ(host.Initialize(), KOVA_OK);
}

TEST_F(HalftoneSetup, AFailureDeletesAHandleThatExisted) {
    ASSERT_EQ(host.Start(), KOVA_OK);
    // The unknown ink makes the second set-up fail on a handle that has started a page. The old
    // handle goes with it and the caller's pointer becomes null, so nothing is left to terminate.
    host.inks = {299};
    EXPECT_EQ(host.Initialize(), KOVA_ERR_PARAM);
    EXPECT_EQ(host.handle, nullptr);
}

}  // namespace
}  // namespace kova::test
