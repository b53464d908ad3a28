// The states, values and result codes of the NQM_ functions.
#include <gtest/gtest.h>

#include "halftone/engine/nqm_instance.h"
#include "tests/halftone/engine/small_job.h"

namespace kova::halftone {
namespace {

using namespace samples;
using namespace test;
using Results = std::vector<int32_t>;

// Every call that takes an instance, with sound other arguments.
Results CallAll(NqmInstance* instance) {
    const NqmImage image = SMALL_IMAGE;
    int32_t words[MAX_INKS] = {};
    uint8_t bytes[MAX_INKS] = {};
    const uint8_t* data = nullptr;
    // A braced list is evaluated from left to right, so the calls are made in this order and each
    // finds the state that those before it left. StartJob has to come last, or the calls after it
    // would meet a started job.
    return {NQM_SetBRSFunc(instance, nullptr),
            NQM_SetDataShiftFunc(instance, nullptr),
            NQM_SetABRFunc(instance, nullptr),
            NQM_StartPage(instance, nullptr),
            NQM_ResetSwitchingPos(instance, nullptr),
            NQM_EndPage(instance),
            NQM_GetOutputBufferSize(instance, words),
            NQM_GetInkBufferSize(instance, words),
            NQM_GetSlut(instance, &data, words),
            NQM_GetDoubleGamma(instance, words, words, words, words),
            NQM_GetColorConvertData(instance, bytes, bytes, &image),
            NQM_GetOutputColorOrder(instance, bytes),
            NQM_SetValue(instance, 5, words),
            NQM_EndJob(instance),
            NQM_StartJob(instance)};
}

TEST(Nqm, AnswersEachCallByTheStateOfItsInstance) {
    SmallJob job;
    EXPECT_EQ(CallAll(nullptr),
              (Results{301, 401, 1601, 601, 501, 901, 1001, 1101, 1401, 1501, 2301, 0, 20101, 20301, 20201}));
    ASSERT_EQ(job.Create(), 0);
    // The instance exists but is not started. EndPage and EndJob succeed even so, and the StartJob
    // at the end of the list brings the instance into the state that the next round needs.
    EXPECT_EQ(CallAll(job.instance),
              (Results{303, 403, 1603, 603, 502, 0, 1004, 1103, 1403, 1508, 2301, 0, 20106, 0, 0}));
    // GetSlut answers 1402 because this job was not asked to make that product, and
    // GetOutputColorOrder returns the number of inks, 4. EndJob succeeds, yet the start after it
    // is refused with 20204: ending a job does not make its instance ready for another.
    EXPECT_EQ(CallAll(job.instance), (Results{0, 0, 0, 0, 0, 0, 0, 0, 1402, 0, 0, 4, 20105, 0, 20204}));
}

TEST(Nqm, SaysWhichStepRefusedABand) {
    SmallJob job;
    const uint8_t pixels[3 * 16] = {};
    const uint8_t* const input[] = {pixels, pixels + 1, pixels + 2};
    uint8_t* const output[4] = {};
    // Gives the result and the detail of a halftone call, then those of a conversion. It holds job
    // by reference, so it sees the instance that is created further down.
    const auto details = [&](uint8_t* const* rows, int32_t h_size) {
        int32_t range[2];
        // The last error outlasts the call that set it. Without clearing it before each call, a
        // success could show the detail of an earlier failure.
        NqmSetLastError(0);
        Results results = {NQM_Halftone(job.instance, rows, nullptr, input, nullptr, h_size, 0, 1, 0),
                           NQM_GetErrorInfo(nullptr)};
        NqmSetLastError(0);
        results.push_back(NQM_ConvertColor(job.instance, rows, range, range + 1, input, nullptr, h_size, 0, 1, 0));
        results.push_back(NQM_GetErrorInfo(nullptr));
        return results;
    };
    ASSERT_EQ(job.Create(), 0);
    EXPECT_EQ(details(output, 16), (Results{702, 8251, 802, 8261}));
    ASSERT_EQ(job.Start(), 0);
    // The four row pointers are null and that is accepted, while a null array of rows, in the last
    // check, is not.
    EXPECT_EQ(details(output, 16), (Results{0, 0, 0, 0}));
    EXPECT_EQ(details(output, -1), (Results{702, 8252, 802, 8262}));
    // The input rows hold 16 pixels, so a width of 17 has to be refused before the pixels are
    // read.
    EXPECT_EQ(details(output, 17), (Results{702, 8253, 802, 8264}));
    EXPECT_EQ(details(nullptr, 16), (Results{702, 8254, 802, 8265}));
}

TEST(Nqm, RefusesToCreateAnInstanceFromUnsoundRecords) {
    // Static, so that the lambdas can name the arrays without a capture and the jobs can go on
    // pointing to them.
    static constexpr uint8_t UNKNOWN_ID[] = {0x21, 0};
    // Read as a little-endian 32-bit number, these bytes are -2147483648.
    static constexpr uint8_t NEGATIVE_LENGTH[] = {0, 0, 0, 0x80};
    // What is spoiled, the result of Create and the detail it leaves. The loop does not clear the
    // last error, so the 0 expected after 9012 also shows that no detail is carried over from the
    // case before.
    const std::tuple<void (*)(SmallJob&), int32_t, int32_t> cases[] = {
        {[](SmallJob& job) { job.host.services.string_length = nullptr; }, 20002, 9021},
        {[](SmallJob& job) { job.host.services.free = nullptr; }, 20003, 9022},
        {[](SmallJob& job) { job.halftone.output_type = 21; }, 20006, 9012},
        {[](SmallJob& job) { job.option.printer_id = UNKNOWN_ID; }, 20005, 0},
        {[](SmallJob& job) { job.option.calib_table = NEGATIVE_LENGTH; }, 20005, 0},
        {[](SmallJob& job) { job.halftone.output_type = 1008, job.option.clear_flag = 1; }, 20005, 0},
        {[](SmallJob& job) { job.halftone.output_type = 1008, job.halftone.intent_type = 7; }, 20005, 0},
    };
    for (const auto& [spoil, result, detail] : cases) {
        SmallJob job;
        spoil(job);
        EXPECT_EQ(job.Create(), result);
        EXPECT_EQ(NQM_GetErrorInfo(nullptr), detail);
        EXPECT_EQ(job.instance, nullptr);
    }
}

TEST(Nqm, RefusesToStartAJobWhoseSettingsContradictEachOther) {
    // A value needs an instance to go into, so some cases call Create themselves, and Start then
    // has to go on with that instance. Where cases share a result, the detail tells them apart:
    // 20205 comes with 9023 when get_resource is null and with 4151 for intent type 3.
    const std::tuple<void (*)(SmallJob&), int32_t, int32_t> cases[] = {
        {[](SmallJob& job) { job.Create(), job.Set(NQM_CALIB_OTHER_MDF_1, DutyBlock{}); }, 20220, 0},
        {[](SmallJob& job) { job.Create(), job.Set(NQM_LUT_ADJUST_W_PRINT_OUTPUT, 2); }, 20217, 0},
        {[](SmallJob& job) { job.Create(), job.Set(NQM_LUT_ADJUST_W_PRINT_CALC_W, ExtraInkCalcValue{}); }, 20217, 0},
        {[](SmallJob& job) { job.host.services.get_resource = nullptr; }, 20205, 9023},
        {[](SmallJob& job) { job.halftone.intent_type = 3; }, 20205, 4151},
        {[](SmallJob& job) { job.image.input_type = 2; }, 20206, 9002},
        {[](SmallJob& job) { job.option.color_adj.gamma = 0; }, 20207, 9032},
        {[](SmallJob& job) { job.Create(), job.Set(NQM_CALIB_MDF, DutyFactor<DutyBlock>(512)); }, 20207, 6151},
        {[](SmallJob& job) { job.option.multi_duty = DutyFactor<DutyBlock>(100); }, 20207, 6152},
        {[](SmallJob& job) { job.halftone.h_expansion = HALF_SCALE, job.Create(), job.Set(NQM_BLANK_OPTION, 1); },
         20218, 0},
    };
    for (const auto& [spoil, result, detail] : cases) {
        SmallJob job;
        spoil(job);
        EXPECT_EQ(job.Start(), result);
        EXPECT_EQ(NQM_GetErrorInfo(nullptr), detail) << result;
    }
}

TEST(Nqm, StartsOnASecondTryWithTheOptionBlocksThatItCopied) {
    const TestImage patch = TestImage::Flat(16, 8, {128, 128, 128});
    std::vector<uint8_t> printer_id = {0x20, 4, 0, 100, 200, 200};  // dense cyan
    SmallJob job;
    job.option.printer_id = printer_id.data();
    ASSERT_EQ(job.Create(), 0);
    // Assigning an empty vector frees the bytes, where clear would keep them in place. From here
    // on the job has to manage with its own copy.
    printer_id = std::vector<uint8_t>();

    // Takes the resource out of the map whole, so that it can go back unchanged for the second
    // try.
    auto vinfo = job.host.resources.extract(SMALL_VINFO);
    EXPECT_EQ(job.Start(), 20205);
    job.host.resources.insert(std::move(vinfo));
    ASSERT_EQ(job.Start(), 0);
    const Planes dots = job.Halftone(patch);
    // A neutral patch asks the same of the first two inks, so their different dot counts show that
    // the printer ID still has its effect.
    EXPECT_NE(std::ranges::count(dots.at(0), 1), std::ranges::count(dots.at(1), 1));
}

TEST(Nqm, ConvertsButCannotHalftoneASetWithAnInkOutsideItsLutOrder) {
    HalftoneResources resources = SmallHalftoneResources();
    resources.modes[0].screen = SMALL_PLAIN_SCREEN;
    resources.resources[SMALL_DOTS] = DotsFor({0, 1, 2, 3, 18});
    resources.resources[SMALL_VINFO] = WriteVinfo(std::vector<TileStart>(5));
    NqmRig job(resources, SMALL_IMAGE, HalftoneOf(SMALL_MODE, 26));
    ASSERT_EQ(job.Start(), 0);

    const TestImage red = TestImage::Flat(1, 1, {255, 0, 0});
    // Red leaves the first ink at 0 and fills the second and third. The ink outside the order gets
    // a plane as well, at 0.
    EXPECT_EQ(job.Convert(red), (Planes{{0}, {255}, {255}, {0}, {0}}));
    EXPECT_EQ(job.Halftone(red), Planes());
    EXPECT_EQ(NQM_GetErrorInfo(nullptr), 8254);
}

TEST(Nqm, ReportsOutputOrderAndLineSizes) {
    HalftoneResources resources = SmallHalftoneResources();
    resources.modes[0].black_output_id = 12;
    NqmRig job(resources, {INPUT_TYPE_RGB, 1, 3, 0, 21}, HalftoneOf(SMALL_MODE, 1, 2));
    ASSERT_EQ(job.Start(), 0);
    // The 99 shows which entries a call leaves alone: with four inks the last two keep it.
    std::vector<uint8_t> order(6, 99);
    EXPECT_EQ(NQM_GetOutputColorOrder(job.instance, order.data()), 4);
    EXPECT_EQ(order, (std::vector<uint8_t>{1, 2, 3, 12, 99, 99}));
    // Works without an instance and so gives black as 0, where the job reports the 12 of its own
    // mode.
    EXPECT_EQ(NQM_GetOutputColorOrderRough(11, order.data(), &job.host.services), 6);
    EXPECT_EQ(order, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5}));
    EXPECT_EQ(NQM_GetOutputColorOrderRough(57, order.data(), &job.host.services), 0);

    Results sizes(6, -1);
    EXPECT_EQ(NQM_GetOutputBufferSize(job.instance, sizes.data()), 0);
    EXPECT_EQ(NQM_GetInkBufferSize(job.instance, &sizes[5]), 0);
    // The width of 21 is doubled by the expansion. An output line takes 42 / 8 = 5.25 bytes,
    // rounded up to 6, and an ink line is rounded up from 42 to 48. The -1 shows that four output
    // sizes are written and no more.
    EXPECT_EQ(sizes, (Results{6, 6, 6, 6, -1, 48}));  // of 42 pixels
}

TEST(Nqm, ReportsDoubleGammasAndWhetherTheyAgree) {
    struct Case {
        int mode, colour_set, dots;  // their values at 0
        Results expected;            // the result, the job's value, and that of the first and the last ink
    };
    // The job has a value when mode and colour set agree: 150 against 160 gives -1 and 1504. Dots
    // that differ leave the job's value at 150 and change the result to 1507. The inks' own values
    // are reported in each case.
    const Case cases[] = {{150, 150, 150, {0, 150, 150, 150}},
                          {150, 160, 150, {1504, -1, 150, 150}},
                          {150, 150, 160, {1507, 150, 160, 160}}};
    for (const Case& test : cases) {
        HalftoneResources resources = SmallHalftoneResources();
        // Just the value at 0 varies. The mode's value at 255 is left alone and has to match the
        // 100 used below, or the first case would not return 0.
        resources.modes[0].double_gamma[0] = test.mode;
        resources.resources[SMALL_COLOUR_SET] =
            ColourSetBuilder().Grid(ComplementTable()).DoubleGamma(test.colour_set, 100).Gamma().Build();
        std::vector<InkDots> inks;
        for (int ink = 0; ink < 4; ++ink) inks.push_back({ink, MakeDotModel(1), {test.dots, 100}});
        resources.resources[SMALL_DOTS] = WriteDotDescription(inks);
        NqmRig job(resources, SMALL_IMAGE, HalftoneOf(SMALL_MODE));
        ASSERT_EQ(job.Start(), 0);

        int32_t job_pair[2];
        std::vector<int32_t> at_0(4), at_255(4);
        const int32_t result = NQM_GetDoubleGamma(job.instance, job_pair, job_pair + 1, at_0.data(), at_255.data());
        EXPECT_EQ((Results{result, job_pair[0], at_0[0], at_0[3]}), test.expected);
        EXPECT_EQ(at_255, Results(4, 100));
    }
}

TEST(NqmValues, AreCheckedByKind) {
    // Words left out are zero. For ink set 1 the code depends on the words, while a direct set has
    // one code for each kind from 256 to 1024 whatever the words are: {255, 1} and {0, 256} both
    // get 20131.
    const std::tuple<int32_t, DutyBlock, int32_t, int32_t> cases[] = {
        // Kind and words; the result for ink set 1 and for a direct set.
        {16, {-1}, 20123, 20123},
        {16, {1}, 20124, 20124},
        {17, {1}, 20121, 20121},
        {17, {3}, 20122, 20122},
        {17, {0}, 0, 0},
        {256, {255, 1}, 0, 20131},
        {256, {0, 256}, 20112, 20131},
        {256, {0, 0, 1}, 20117, 20131},
        {257, {-1}, 20113, 20132},
        {257, {0, 0, 0, 0, 1}, 20118, 20132},
        {258, {2}, 20114, 20133},
        {258, {1}, 20115, 20133},
        {1024, {-1}, 20109, 20128},
        {1024, {2}, 0, 20128},
        {1280, {}, 20119, 20119},
        {1281, {}, 20120, 20120},
    };
    SmallJob named, direct;
    direct.halftone.output_type = 1008;
    ASSERT_EQ(named.Create() + direct.Create(), 0);
    for (const auto& [kind, words, for_named, for_direct] : cases) {
        // The same block stands in for the record of each kind, so it is given the alignment that
        // an InkDataValue needs.
        alignas(InkDataValue) const DutyBlock record = words;
        EXPECT_EQ(named.Set(kind, record), for_named) << kind;
        EXPECT_EQ(direct.Set(kind, record), for_direct) << kind;
    }
    // A duty factor, once stored, stays.
    for (const auto& [kind, refusal] : {std::pair{768, 20107}, {769, 20108}}) {
        EXPECT_EQ(named.Set(kind, DutyFactor<DutyBlock>(512)), 0);
        EXPECT_EQ(named.Set(kind, DutyBlock{}), refusal);
    }
}

TEST(NqmValues, ScaleAndLimitTheExtraInkWeights) {
    SmallJob job;
    ASSERT_EQ(job.Create(), 0);
    const ExtraInk& stored = job.instance->values.extra_ink;
    // Several of these lie one step past a limit: 0x8000 and a rate of 16 are accepted below,
    // 0x8001 and 17 are not, and a maximum of 1 is under its minimum of 2.
    for (const ExtraInkCalcValue& unsound :
         {ExtraInkCalcValue{{0x8001}}, {{}, {0xFF001}}, {.w_max = -1}, {.w_max = 1, .w_min = 2}, {.rate = 17}})
        EXPECT_EQ(job.Set(NQM_LUT_ADJUST_W_PRINT_CALC_W, unsound), 20110);
    EXPECT_EQ(stored.flags, 0u);

    // Weights are stored times 256, and the lower clamp is multiplied by the rate as well: 3 * 256
    // * 16 = 12288.
    EXPECT_EQ(job.Set(NQM_LUT_ADJUST_W_PRINT_CALC_W, ExtraInkCalcValue{{0x8000}, {7}, 0xFF000, 3, 16}), 0);
    EXPECT_EQ((Results{stored.reduction_rate[0], stored.reduction_w_min[0], stored.upper_clamp, stored.lower_clamp}),
              (Results{0x8000, 7 * 256, 0x0FF00000, 3 * 256 * 16}));

    // What was checked before the refusal stays.
    EXPECT_EQ(job.Set(NQM_LUT_ADJUST_W_PRINT_CALC_W, ExtraInkCalcValue{{5}, {}, 9, 8, 17}), 20110);
    EXPECT_EQ((Results{stored.reduction_rate[0], stored.w_max, stored.w_min, stored.rate}),
              (Results{5, 9 * 256, 8 * 256, 16}));
}

TEST(NqmValues, CopyTheChosenRatioTablesAndKeepThemThroughRefusals) {
    ByteWriter tables(ByteOrder::Little);
    // Two tables of 256 entries follow this header. As each entry is 40000 plus its index, a
    // stored ratio shows where it came from.
    tables.U8(2).U16(256).U8(2).U8(12);
    for (int entry = 0; entry < 512; ++entry) tables.U16(40000 + entry);
    SmallJob job;
    ASSERT_EQ(job.Create(), 0);
    const uint8_t* data = tables.View().data();
    // The 1 and the 0 choose the tables. The colour ratios come from the second, whose last entry
    // is number 256 + 255 = 511 and reads 40511; the extra ratios come from the first and start at
    // 40000.
    EXPECT_EQ(job.Set(NQM_LUT_ADJUST_W_PRINT_REDUCTION_INK, InkReductionValue{3, {}, {5, 200, 9, 999}, 1, 0, data}), 0);
    // Each value has one thing wrong. Table 2 does not exist where there are two, counted from 0,
    // and data + 1 begins one byte into the header.
    for (const InkReductionValue& unsound : {InkReductionValue{4, {}, {}, 0, 0, data},
                                             {3, {256}, {}, 0, 0, data},
                                             {3, {}, {}, 2, 0, data},
                                             {3, {}, {}, 0, -1, data},
                                             {3, {}, {}, 0, 0, data + 1},
                                             {3, {}, {}, 0, 0, nullptr}}) {
        EXPECT_EQ(job.Set(NQM_LUT_ADJUST_W_PRINT_REDUCTION_INK, unsound), 20111);
    }
    const ExtraInk& stored = job.instance->values.extra_ink;
    EXPECT_EQ((Results{stored.colour_ratios[255], stored.extra_ratios[0], stored.ratio_range, stored.range_color[1]}),
              (Results{40511, 40000, 200, 200}));
}

}  // namespace
}  // namespace kova::halftone
