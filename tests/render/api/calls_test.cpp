/*
 * Checks in what order the library admits its calls, how it refuses bad arguments and what the
 * accepted calls deliver. The calls go through Kova() or through TestHost, which keeps the handle.
 * The first two tests write calls as letters and need no logs; the others share a fixture that
 * compares error codes together with logged messages. Where a fixture test alters the printer
 * description, it does so before Create or Begin. Several tests end with a successful call, to
 * show that the refusals before it left the instance usable.
 */
#include <gtest/gtest.h>

#include "base/util/byte_writer.h"
#include "tests/support/calibration_pair.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

using namespace samples;

constexpr KovaErrorCode RANGE = KOVA_ERR_PARAM_OUTRANGE;
constexpr KovaErrorCode SUPPORT = KOVA_ERR_PARAM_NOT_SUPPORT;

const TestPage SMALL_PAGE = {{{InkFormat(4), 8, 4, Noise(256)}}};

// One letter for each call that has a place in the order.
KovaErrorCode MakeCall(TestHost& host, char call) {
    // The buffer and its count are made anew for each call, because the count goes in as the
    // capacity and comes back as the number of values.
    int32_t values[8];
    int32_t count = std::size(values);
    switch (call) {
        case 'J': return host.StartJob();
        case 'j': return host.EndJob();
        case 'P': return host.StartPage(SMALL_PAGE);
        case 'p': return host.EndPage();
        case 'R': return Kova().StartRepeatMode(host.handle);
        case 'n': return Kova().DoRepeat(host.handle);
        case 'r': return Kova().EndRepeatMode(host.handle);
        case 'b': return host.Band(SMALL_PAGE, 0, 4);
        case 's': return host.Set(KOVA_PARAM_THREAD_COUNT, {1});
        case 'g': return Kova().GetValue(host.handle, KOVA_PARAM_PRINT_MODE, values, &count);
        // Any letter without a case of its own lands here, not just 'e', so a new letter in the
        // state strings needs a case above.
        default: return Kova().EnumPmIndex(host.handle, values, &count);
    }
}

TEST(CallOrder, AdmitsEachCallOnlyInItsPlace) {
    // Each pair holds the calls that lead to a state and the letters admitted there. After "J",
    // for example, jPRsge are admitted, so J, p, n, r and b must be refused.
    const std::pair<std::string, std::string> STATES[] = {
        {"", "Jsge"},    {"J", "jPRsge"},   {"JP", "pbge"},    {"JPp", "jPRsge"},   {"JR", "Psge"},
        {"JRP", "pbge"}, {"JRPp", "nrsge"}, {"JRPpn", "Psge"}, {"JRPpr", "jPRsge"}, {"Jj", "Jsge"},
    };
    for (const auto& [calls_before, admitted] : STATES) {
        // Each admitted letter gets a new host, since a call that succeeds may move the instance
        // on to another state.
        for (const char next : admitted) {
            TestHost host;
            ASSERT_EQ(host.Create(), KOVA_OK);
            for (const char call : calls_before) ASSERT_EQ(MakeCall(host, call), KOVA_OK);
            // The refused calls are made first, on the same instance. The admitted call after them
            // then proves that a refusal does not change the state.
            for (const char call : std::string("JjPpRnrbsge")) {
                if (admitted.find(call) != admitted.npos) continue;
                EXPECT_EQ(MakeCall(host, call), KOVA_ERR_SEQUENCE) << calls_before << " " << call;
            }
            EXPECT_EQ(MakeCall(host, next), KOVA_OK) << calls_before << " " << next;
            // Deleting must succeed from every state reached here, even with a job and a page
            // still open, as after "JP" and 'b'.
            EXPECT_EQ(host.Delete(), KOVA_OK);
        }
    }
}

TEST(Calls, WithoutAHandleAreRefused) {
    TestHost host;
    // The host was not created. The missing handle decides the result, so even calls that would be
    // out of order give SUPPORT and not KOVA_ERR_SEQUENCE.
    for (const char call : std::string("JjPpRnrbsge")) EXPECT_EQ(MakeCall(host, call), SUPPORT) << call;
    EXPECT_EQ(host.Delete(), SUPPORT);
    EXPECT_EQ(Kova().GetErrDetails(nullptr, nullptr, nullptr, nullptr), SUPPORT);
    // These two private calls answer a missing handle with an internal error, unlike the calls
    // above.
    EXPECT_EQ(Kova().PrvGetIDFData1(nullptr, nullptr, nullptr), KOVA_ERR_INTERNAL);
    EXPECT_EQ(Kova().PrvGetIDFData2(nullptr, nullptr, nullptr, nullptr, nullptr), KOVA_ERR_INTERNAL);
}

// GoogleTest builds a new fixture for each test, so changes to the printer, the values and the
// count do not reach the next test.
struct Instance : testing::Test {
    Instance() { host.EnableLogs(); }

    // The call under test is an argument, so it has run before the message is read. The message
    // must match in full, line end included. An empty one also shows that the text of an earlier
    // refusal is gone. The code may be KOVA_OK, for calls that succeed but log something.
    void ExpectRefusal(KovaErrorCode result, KovaErrorCode code, const std::string& message) const {
        EXPECT_EQ(result, code) << message;
        EXPECT_EQ(host.Message(), message);
    }

    // Adds a parameter to the printer's description; the tests do this before Begin.
    void Define(ParamID id, ParamType type) { host.printer.print_modes.parameters.push_back({id, "TEST", type}); }

    KovaErrorCode SetBytes(ParamID id, std::span<const uint8_t> bytes) const {
        return kova.PrvSetValue(host.handle, id, bytes.data(), static_cast<int32_t>(bytes.size()));
    }

    const KovaLibrary& kova = Kova();
    TestHost host;
    int32_t values[20] = {};
    // Capacity on the way in, number of values on the way out. It keeps what the last call left
    // there, so set it again where the next call depends on it.
    int32_t count = 20;
};

TEST_F(Instance, RefusesBadParameterCallsWithTheirMessages) {
    ASSERT_EQ(host.Create(), KOVA_OK);
    const KovaHandle h = host.handle;
    ExpectRefusal(kova.GetValue(h, KOVA_PARAM_PRINT_MODE, values, nullptr), SUPPORT, "pNum = KV_NULL\n");
    ExpectRefusal(kova.GetValue(h, 9999, values, &count), RANGE, "ParamID convert error -> ConvertParamID()\n");
    ExpectRefusal(kova.GetValue(h, KOVA_PARAM_RESET, values, &count), RANGE, "");
    ExpectRefusal(kova.SetValue(h, KOVA_PARAM_PRINT_MODE, values, -1), RANGE, "SetValue num(-1) < 0\n");
    ExpectRefusal(kova.SetValue(h, KOVA_PARAM_PRINT_MODE, nullptr, 1), SUPPORT, "");
    ExpectRefusal(kova.SetValue(h, 9999, values, 1), RANGE, "");
    ExpectRefusal(kova.PrvSetValue(h, PARAM_PRINT_MODE, nullptr, 1), SUPPORT, "the_value = NULL\n");
    ExpectRefusal(kova.PrvSetValue(h, PARAM_PRINT_MODE, values, 0), RANGE, "num(0) < 0\n");
    ExpectRefusal(kova.EnumPmIndex(h, values, nullptr), SUPPORT, "p_data_num = NULL\n");
    ExpectRefusal(kova.EnumPmInfoID(h, values, nullptr), SUPPORT, "p_data_num = KV_NULL\n");
    ExpectRefusal(kova.GetPmInfoValue(h, 1, 9999, values, &count), RANGE,
                  "KOVA_GetPmInfoValue : specified wrong ParameterID.\n");
    ExpectRefusal(kova.GetPmInfoValue(h, 9, KOVA_PARAM_LAYER_COUNT, values, &count), RANGE,
                  "KOVA_GetPmInfoValue : specified wrong PrintModeIndex or ParameterID.\n");
    EXPECT_EQ(host.OriginAndDetail(), KOVA_ORIGIN_TDFF | 0x3200);
    ExpectRefusal(host.Set(KOVA_PARAM_PRINT_MODE, {9}), RANGE, "PMI Error! : EnumPmInfoValue() failed.\n");

    // The resource is set first, so that the profile has something to disagree with. The mismatch
    // is logged but not refused: the call returns KOVA_OK and the error detail reads 0.
    SetBytes(PARAM_CALIBRATION_RESOURCE, CalibrationPair().resource);
    ExpectRefusal(SetBytes(PARAM_MEDIA_PROFILE, CalibrationPair("CMYK").profile), KOVA_OK,
                  "CALIB:Color Space of Profile is different in Calib Resouce and Profile!\n");
    EXPECT_EQ(host.OriginAndDetail(), 0);
}

TEST_F(Instance, DescribesItsPrintModesWithoutSelectingThem) {
    // An entry of -1 is skipped and does not end the set: the result below is cyan and black, a
    // count of 2. The set in the next line holds nothing else, so its count is 0.
    host.printer.print_modes.modes[MODE_LAYERED].values[KVIDS32_PRT_INKSET_ALL] = {INK_CYAN, -1, INK_BLACK};
    host.printer.print_modes.modes[MODE_DIFFUSED].values[KVIDS32_PRT_INKSET_ALL] = {-1};
    host.printer.print_modes.info_ids = {KVIDS32_PRT_INKSET_ALL, PARAM_LAYER_COUNT};
    ASSERT_EQ(host.Create(), KOVA_OK);
    // Asks twice, as a host would: a null buffer with count 0 gives KOVA_ERR_BUFFER and the size
    // needed, then a buffer of that size is filled. It works on the fixture's count, which
    // afterwards holds the size of the last list.
    const auto list = [&](auto call, auto... arguments) {
        count = 0;
        EXPECT_EQ(call(host.handle, arguments..., nullptr, &count), KOVA_ERR_BUFFER);
        Values result(static_cast<size_t>(count));
        EXPECT_EQ(call(host.handle, arguments..., result.data(), &count), KOVA_OK);
        return result;
    };
    EXPECT_EQ(list(kova.EnumPmIndex), Values({1, 2, 3}));
    EXPECT_EQ(list(kova.EnumPmInfoID), Values({KOVA_PARAM_INKSET_ALL, KOVA_PARAM_LAYER_COUNT}));
    EXPECT_EQ(list(kova.GetPmInfoValue, MODE_LAYERED, KOVA_PARAM_LAYER_COUNT), Values({2}));
    EXPECT_EQ(list(kova.GetPmInfoValue, MODE_LAYERED, KOVA_PARAM_INKSET_ALL), Values({INK_CYAN, INK_BLACK}));
    // The current mode still reports all four inks, although the two-ink set of another mode was
    // read just before. Asking about a mode does not select it.
    EXPECT_EQ(list(kova.GetValue, KOVA_PARAM_INKSET_ALL), FOUR_INKS);
    // This parameter is not among the info_ids set above, so it is refused even for a mode that
    // exists.
    EXPECT_EQ(kova.GetPmInfoValue(host.handle, 1, KOVA_PARAM_BITS_PER_DOT, values, &count), RANGE);

    // A negative count is short of any ink set, and learns its size; other values refuse it.
    count = -1;
    EXPECT_EQ(kova.GetPmInfoValue(host.handle, MODE_LAYERED, KOVA_PARAM_INKSET_ALL, values, &count), KOVA_ERR_BUFFER);
    EXPECT_EQ(count, 2);
    count = -1;
    EXPECT_EQ(kova.GetPmInfoValue(host.handle, MODE_LAYERED, KOVA_PARAM_LAYER_COUNT, values, &count), RANGE);
    EXPECT_EQ(count, -1);
    // Without a buffer, even a set without inks is counted.
    for (const int32_t capacity : {-1, 0, 5}) {
        // Set in each round, because the call before has overwritten it with 0.
        count = capacity;
        EXPECT_EQ(kova.GetPmInfoValue(host.handle, MODE_DIFFUSED, KOVA_PARAM_INKSET_ALL, nullptr, &count),
                  KOVA_ERR_BUFFER);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(Instance, ListsNoInformationThatTheHostCannotName) {
    // The first ID has a public counterpart and the second has none. One such ID fails the whole
    // list: the count becomes 0, not 1.
    host.printer.print_modes.info_ids = {PARAM_LAYER_COUNT, PARAM_HT_MEDIA_TYPE};
    ASSERT_EQ(host.Create(), KOVA_OK);
    EXPECT_EQ(kova.EnumPmInfoID(host.handle, values, &count), KOVA_ERR_INTERNAL);
    EXPECT_EQ(count, 0);
}

TEST_F(Instance, CanStartAPageAfterRefusingOthers) {
    // A started job normally admits repeat mode, so the refusal below comes from this setting and
    // not from the order of calls.
    host.printer.print_modes.Parameter(PARAM_REPEAT_MODE_SUPPORTED).default_value = {0};
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    ExpectRefusal(kova.StartRepeatMode(host.handle), KOVA_ERR_SEQUENCE,
                  "Repeatitive Print Mode is not supported in this model.\n");

    PageRecords r(SMALL_PAGE);
    ExpectRefusal(kova.StartPage(host.handle, nullptr, 1, nullptr, 1, nullptr), SUPPORT, "base_info = NULL\n");
    ExpectRefusal(kova.StartPage(host.handle, &r.base, 1, r.images.data(), 1, nullptr), SUPPORT, "conv_info = NULL\n");
    // This count stays wrong in the two refusals that follow, yet they report the base record: its
    // checks come before that of the image count.
    r.image_count = -1;
    ExpectRefusal(host.StartPage(r), RANGE, "image_info_num(-1) >= 1\n");
    r.base.paper_size_x = -5;
    ExpectRefusal(host.StartPage(r), RANGE, "base_info paper_size_x(-5) is not support\n");
    // Replacing the whole record also removes the paper size of -5, which would otherwise still be
    // there.
    r.base = {.out_group_info_num = 2};
    ExpectRefusal(host.StartPage(r), RANGE, "One pass layer print setting error(out_group_info_num=2)\n");
    EXPECT_EQ(host.PrintPage(SMALL_PAGE), KOVA_OK);
}

TEST_F(Instance, CanPrintABandAfterRefusingOthers) {
    // The printer states 99 for both limits, yet 11 areas or records are refused below with a
    // limit of 10. A larger value from the printer does not raise that limit.
    for (const ParamID limit : {PARAM_AREA_MAX, PARAM_BAND_RECORD_MAX})
        host.printer.print_modes.Parameter(limit).default_value = {99};
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    ASSERT_EQ(host.StartPage(SMALL_PAGE), KOVA_OK);

    const KovaHandle h = host.handle;
    const auto line = SMALL_PAGE.images[0].Line(0);
    const std::vector<area_info> areas(11, {{0, 0, 8, 4}, {KOVA_NO_CLIP}});
    const std::vector<bandbmp_info2> records(11, {line.data(), 32, 0});
    const bandbmp_info no_bits = {nullptr, 32, 0};
    const bandbmp_info2 no_channels = {nullptr, 32, 0};
    // Wrong in two ways: a null pointer and an area index of 3 with one area. The message names
    // the index, so that is checked before the pointer.
    const bandbmp_info2 no_channels_nor_area = {nullptr, 32, 3};
    const bandbmp_info2 no_stride = {line.data(), 0, 0};
    ExpectRefusal(kova.BandOut(h, 1, nullptr, 1, &no_bits), SUPPORT, "");
    ExpectRefusal(kova.BandOut(h, 1, areas.data(), 0, &no_bits), RANGE, "image_info_num(1) != bandbmp_info_num(0)\n");
    ExpectRefusal(kova.BandOut(h, 1, areas.data(), 1, &no_bits), SUPPORT, "p_bandbmp_info->p_bits = KV_NULL\n");
    ExpectRefusal(kova.BandOut2(h, 0, areas.data(), 1, records.data(), 0), RANGE, "area_info num(0) >= 1\n");
    ExpectRefusal(kova.BandOut2(h, 11, areas.data(), 1, records.data(), 0), RANGE, "area_info num(11) <= 10\n");
    // The limit is checked before the match with the page's images: 11 records break both rules
    // and report the limit, while 2 records report the mismatch.
    ExpectRefusal(kova.BandOut2(h, 1, areas.data(), 11, records.data(), 0), RANGE, "bandbmp_info num(11) <= 10\n");
    ExpectRefusal(kova.BandOut2(h, 1, areas.data(), 2, records.data(), 0), RANGE,
                  "image_info_num(1) != bandbmp_info_num(2)\n");
    ExpectRefusal(kova.BandOut2(h, 1, areas.data(), 1, &no_channels, 0), SUPPORT, "BandBmpInfo[0].p_bits = KV_NULL\n");
    ExpectRefusal(kova.BandOut2(h, 1, areas.data(), 1, &no_channels_nor_area, 0), RANGE,
                  "p_bandbmp_info[0].area_info_index(3) >= area_info_num(1)\n");
    ExpectRefusal(kova.BandOut2(h, 1, areas.data(), 1, &no_stride, 0), RANGE,
                  "bandbmp_info[0].bytes_for_next_line(0) >= 1]\n");
    ExpectRefusal(kova.HtBandOutIA(h, 1, nullptr, 1, records.data(), 0), SUPPORT, "AreaInfo = KV_NULL\n");
    ExpectRefusal(kova.HtBandOutIA(h, 1, areas.data(), 2, records.data(), 0), RANGE, "bandbmp_info num(2) <= 1\n");

    // The page opened before the refusals is still open and takes a band with the same areas and
    // records.
    EXPECT_EQ(kova.HtBandOutIA(h, 1, areas.data(), 1, records.data(), 0), KOVA_OK);
    EXPECT_EQ(host.EndPage(), KOVA_OK);
    EXPECT_EQ(host.Printed().pages.at(0).planes.size(), 4u);
}

TEST_F(Instance, TakesDotsOfSeveralInksOnlyWithAPointerForEach) {
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    const TestPage dots = {{{DotFormat(4, 2), 8, 2, Noise(4)}}};
    ASSERT_EQ(host.StartPage(dots), KOVA_OK);

    const auto line = dots.images[0].Line(0);
    const area_info area = {{0, 0, 8, 2}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    // This record has room for one pointer, so it cannot carry four channels; bandbmp_info2 takes
    // a list of pointers instead.
    const bandbmp_info packed = {line[0], dots.images[0].Stride(), 0};
    ExpectRefusal(kova.BandOut(host.handle, 1, &area, 1, &packed), SUPPORT,
                  "(Not support)HalftoneDirect IMAGE_INFO[0] data_ch_num (4) for KOVA_BandOut\n");
    // Eight dots of two bits need 8 * 2 / 8 = 2 bytes a line, so a stride of 1 is refused.
    const bandbmp_info2 short_planes = {line.data(), 1, 0};
    ExpectRefusal(kova.BandOut2(host.handle, 1, &area, 1, &short_planes, 0), RANGE,
                  "bandbmp_info[0].bytes_for_next_line(1) < bytes of a line(2)\n");
    EXPECT_EQ(host.Band(dots, 0, 2), KOVA_OK);
    EXPECT_EQ(host.EndPage(), KOVA_OK);
}

TEST_F(Instance, HandsPageDataOnAtPageStart) {
    for (const ParamID id :
         {PARAM_PAGE_DATA, PARAM_PAGE_THUMBNAIL, PARAM_PAGE_INFO, PARAM_PAGE_INFO_HEAD, PARAM_PAGE_INFO_TAIL})
        Define(id, ParamType::Uint08Array);
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    const auto bytes = [] { return ByteWriter(ByteOrder::Little); };
    // Sets one value, prints a page and returns "thumbnail|info". The instance stays the same
    // throughout, so each expectation builds on the ones before and their order matters.
    const auto after_page = [&](ParamID id, const ByteWriter& value) {
        EXPECT_EQ(SetBytes(id, value.View()), KOVA_OK);
        EXPECT_EQ(host.PrintPage(SMALL_PAGE), KOVA_OK);
        const auto thumbnail = host.Bytes(PARAM_PAGE_THUMBNAIL);
        const auto info = host.Bytes(PARAM_PAGE_INFO);
        return std::string(thumbnail.begin(), thumbnail.end()) + "|" + std::string(info.begin(), info.end());
    };

    EXPECT_EQ(after_page(PARAM_PAGE_DATA, bytes().U8(0xFF)), "|");
    // The record claims far more bytes than follow. Adding 4 to this length would wrap to 0 in 32
    // bits, so a check must not rely on such a sum.
    EXPECT_EQ(after_page(PARAM_PAGE_DATA, bytes().U32(1).U32(0xFFFFFFFC).Text("abc")), "|");
    EXPECT_EQ(after_page(PARAM_PAGE_DATA, bytes().Text("\xFF\xD8one")), "\xFF\xD8one|");
    // Data that starts with FF D8, the start of a JPEG, is taken whole as the thumbnail, but does
    // not replace one that is already there. The records in the next line do.
    EXPECT_EQ(after_page(PARAM_PAGE_DATA, bytes().Text("\xFF\xD8two")), "\xFF\xD8one|");
    // A record is a number, a length and that many bytes, with a zero word before the next record.
    // Number 1 becomes the thumbnail and 2 the info, in either order.
    EXPECT_EQ(after_page(PARAM_PAGE_DATA, bytes().U32(2).U32(2).Text("ab").U32(0).U32(1).U32(1).Text("c")), "c|ab");
    // The second record claims 2 bytes but has 1, so the info stays "ab", while the complete
    // record before it still counts.
    EXPECT_EQ(after_page(PARAM_PAGE_DATA, bytes().U32(1).U32(1).Text("d").U32(0).U32(2).U32(2).Text("e")), "d|ab");
    EXPECT_EQ(after_page(PARAM_PAGE_INFO_HEAD, bytes().Text("hh")), "d|ab");
    // Head and tail together replace the info: the head's length as four little-endian bytes, then
    // "hh", then "t". With "d|" that makes 9 characters, given explicitly because the text
    // contains zero bytes.
    EXPECT_EQ(after_page(PARAM_PAGE_INFO_TAIL, bytes().Text("t")), std::string("d|\2\0\0\0hht", 9));
}

TEST_F(Instance, SeparatesSingleColoursOfTheCurrentPage) {
    ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
    // Two pixels of four bytes each. Cyan comes back as 255 in the first ink alone, red as 255 in
    // the second and third.
    const uint8_t cyan_and_red[] = {0, 255, 255, 0, 255, 0, 0, 0};
    std::vector<uint8_t> inks(8);
    // Addresses travel as integers. The input also states its size in bytes; the output does not,
    // so its buffer must already be large enough.
    const intptr_t in[] = {reinterpret_cast<intptr_t>(cyan_and_red), sizeof cyan_and_red};
    const intptr_t out[] = {reinterpret_cast<intptr_t>(inks.data())};
    // Without a started page this fails; the same arguments succeed after StartPage.
    EXPECT_EQ(kova.PrvGetIDFData1(host.handle, out, in), KOVA_ERR_INTERNAL);

    ASSERT_EQ(host.StartPage({{FlatRgb(2, 2, 0, 0, 0)}}), KOVA_OK);
    EXPECT_EQ(kova.PrvGetIDFData1(host.handle, out, in), KOVA_OK);
    EXPECT_EQ(inks, std::vector<uint8_t>({255, 0, 0, 0, 0, 255, 255, 0}));

    // The four outputs start at 0, 1, 2 and 6 of one array and together fill its first ten places,
    // each with 100.
    EXPECT_EQ(kova.PrvGetIDFData2(host.handle, &values[0], &values[1], &values[2], &values[6]), KOVA_OK);
    EXPECT_EQ(Values(values, values + 10), Values(10, 100));
}

TEST_F(Instance, OnlyChecksTheArgumentsOfItsReservedCalls) {
    ASSERT_EQ(host.Create(), KOVA_OK);
    EXPECT_EQ(kova.PrvPrepareReqResource(host.handle), KOVA_OK);
    // A null pointer is reported before the -1 beside it. With a valid pointer, -1 is out of
    // range, 0 and 0 give a buffer error, and 0 and 1 succeed.
    EXPECT_EQ(kova.PrvReqResourece(host.handle, -1, 0, nullptr), SUPPORT);
    EXPECT_EQ(kova.PrvReqResourece(host.handle, -1, 0, values), RANGE);
    EXPECT_EQ(kova.PrvReqResourece(host.handle, 0, 0, values), KOVA_ERR_BUFFER);
    EXPECT_EQ(kova.PrvReqResourece(host.handle, 0, 1, values), KOVA_OK);
    EXPECT_EQ(kova.SetOutputBufferIA(host.handle, values, values), SUPPORT);
}

}  // namespace
}  // namespace kova::test
