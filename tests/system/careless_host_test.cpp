// A careless host: every call with arguments that its checks refuse gives the same code whether the instance logs
// nothing, logs the calls, or dumps their data as well. The host's arrays end where readable memory does, so a log
// or a dump that reads more of them than the checks do faults at once.
#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>

#include "tests/support/guarded_copies.h"
#include "tests/system/printed_dots.h"

namespace kova::test {
namespace {

using namespace samples;

constexpr KovaErrorCode SEQUENCE = KOVA_ERR_SEQUENCE;
constexpr KovaErrorCode BUFFER = KOVA_ERR_BUFFER;
constexpr KovaErrorCode RANGE = KOVA_ERR_PARAM_OUTRANGE;
constexpr KovaErrorCode SUPPORT = KOVA_ERR_PARAM_NOT_SUPPORT;
constexpr KovaErrorCode INTERNAL = KOVA_ERR_INTERNAL;

// The public number of PARAM_CALIB_TABLE_PATH, a text that must name an existing file.
constexpr int32_t CALIB_TABLE_PATH = 614;

// Where in the job a call is made. Calls that print are each made in a page of their own.
enum class Stage { Created, InJob, InPage, OwnPage };

const TestPage PAGE = {{FlatRgb(8, 4, 0, 0, 0)}};
// Initialised after PAGE, which it reads; objects of one source file are initialised in the order
// of their declaration, so the two must not trade places.
const int32_t STRIDE = PAGE.images[0].Stride();

using Call = std::function<KovaErrorCode(TestHost&, GuardedCopies&)>;

// One row of the table. `call` runs once for each host of its stage, with new guarded copies each
// time, so it must not keep a pointer from one run to the next.
struct CarelessCall {
    const char* name;
    Stage stage;
    KovaErrorCode code;  // of a host without diagnostics
    Call call;
};

// The default name is the host's own INI file. Another name gives a path in the same directory,
// which the row for a missing file uses.
std::string IniPath(const TestHost& host, const char* name = "kova.ini") {
    return (std::filesystem::path(host.directory.Path()) / name).string();
}

// Works on a handle of its own, apart from the host's instance. If the creation succeeds against
// expectation, the new instance is deleted here, so the failing row leaves nothing behind.
KovaErrorCode CreateFrom(const std::string& ini, int32_t spool_type) {
    KovaHandle handle = nullptr;
    const KovaErrorCode code = Kova().CreateInstance2(&handle, ini.c_str(), spool_type, nullptr, nullptr);
    if (handle) Kova().DeleteInstance(handle);
    return code;
}

template <typename T>
T* One(GuardedCopies& copies, T value = {}) {
    // Without an argument the value is zero, or null for a pointer. Since one element is all that
    // the copy holds, reading a second one faults, whatever count the call is given.
    return copies.Of(value);
}

// `count` is what the call claims, while the memory holds a single 1. A count of 4 therefore
// promises sixteen bytes, of which four can be read.
KovaErrorCode SetOne(TestHost& host, GuardedCopies& copies, int32_t param_id, int32_t count) {
    return Kova().SetValue(host.handle, param_id, One(copies, int32_t{1}), count);
}

// A buffer of one int32_t for a call that lists values.
KovaErrorCode GetIntoOne(TestHost& host, GuardedCopies& copies, int32_t param_id) {
    // The count goes in as the capacity of the buffer, so a parameter with four values must be
    // refused before a second one is written.
    int32_t count = 1;
    return Kova().GetValue(host.handle, param_id, One<int32_t>(copies), &count);
}

KovaErrorCode StartPageWith(TestHost& host, const std::function<void(PageRecords&)>& change) {
    // The records are built anew for each call, so `change` can spoil them freely and PAGE stays
    // as it is for the other rows and hosts.
    PageRecords records(PAGE);
    change(records);
    return host.StartPage(records);
}

const area_info* OneArea(GuardedCopies& copies) {
    // The area is the whole 8 by 4 image, unclipped. It is valid, so a row that uses it gets its
    // code from another argument.
    return copies.Of(area_info{{0, 0, 8, 4}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}});
}

const bandbmp_info2* OneRecord2(GuardedCopies& copies) {
    // `line` ends with this function, but its channel pointers are copied, so the record stays
    // usable as long as `copies` lives. The pixels remain those of PAGE and are not guarded.
    const auto line = PAGE.images[0].Line(0);
    return copies.Of(bandbmp_info2{copies.Of(std::span<const uint8_t* const>(line)), STRIDE, 0});
}

// Interleaved passes one pixel pointer through BandOut. The other two pass a pointer for each
// channel through BandOut2, and ReorderedChannels exchanges the first and the third of them.
enum class Form { Interleaved, Channels, ReorderedChannels };

// A band of the page's rows from `top` to `bottom`, whose host holds those of them that the image has, and whose
// pixels end with its memory.
KovaErrorCode BandOfRows(TestHost& host, GuardedCopies& copies, Form form, int32_t top, int32_t bottom,
                         int32_t stride = STRIDE) {
    const IMAGE_INFO size = PAGE.images[0].Info();
    // Only rows inside the image are held. For its 4 rows, a band from 0 to 5 holds 4, one from 2
    // to 6 holds 2, and one from 4 to 8 holds none.
    const int32_t rows = std::clamp(size.image_size_y - top, 0, bottom - top);
    // With `top` at 4 this is the end of the image, which is still a valid pointer because the
    // span made from it is then empty.
    const auto* first = PAGE.images[0].Line(0)[0] + ptrdiff_t{top} * STRIDE;
    const uint8_t* pixels = copies.Of(std::span(first, static_cast<size_t>(rows * STRIDE)));
    // The area keeps the full `bottom`, even where fewer rows are held. That gap is what the host
    // gets wrong, and a dump that trusts the area reads past the copy.
    const area_info* area = copies.Of(
        area_info{{0, top, size.image_size_x, bottom}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}});
    if (form == Form::Interleaved)
        return Kova().BandOut(host.handle, 1, area, 1, copies.Of(bandbmp_info{pixels, stride, 0}));
    // All four pointers lead into the same interleaved copy, one byte apart, and each channel
    // steps four bytes per pixel. A dump that takes the first pointer for the start of the pixels
    // goes wrong with the reordered set, whose first pointer is two bytes in.
    const std::array<const uint8_t*, 4> in_order = {pixels, pixels + 1, pixels + 2, pixels + 3};
    const std::array<const uint8_t*, 4> reordered = {pixels + 2, pixels + 1, pixels, pixels + 3};
    const auto* channels = copies.Of(form == Form::Channels ? in_order : reordered);
    // `stride` goes to the call as given, while the copy is always laid out with STRIDE. They may
    // differ only for a band of one row, where no second row is looked up; INT_MAX then must not
    // be multiplied into a size to read.
    return Kova().BandOut2(host.handle, 1, area, 1, copies.Of(bandbmp_info2{channels->data(), stride, 0}), 0);
}

// The rows of a stage other than OwnPage share their hosts and run one after another. Such a call
// must leave its host as it was, or later rows and the closing Leave fail. A call that prints
// belongs in OwnPage.
std::vector<CarelessCall> CarelessCalls() {
    using enum Stage;
    return {
        // Instances
        {"KOVA_CreateInstance without a place for the handle", Created, SUPPORT,
         [](TestHost& host, GuardedCopies&) {
             return Kova().CreateInstance(nullptr, IniPath(host).c_str(), nullptr, nullptr);
         }},
        {"KOVA_CreateInstance2 of a spool type that no print mode takes", Created, RANGE,
         [](TestHost& host, GuardedCopies&) { return CreateFrom(IniPath(host), 99); }},
        {"KOVA_CreateInstance2 of a missing INI file", Created, KOVA_ERR_FILE_OPEN,
         [](TestHost& host, GuardedCopies&) { return CreateFrom(IniPath(host, "missing.ini"), KOVA_SPOOL_BYTES); }},
        {"KOVA_DeleteInstance without a handle", Created, SUPPORT,
         [](TestHost&, GuardedCopies&) { return Kova().DeleteInstance(nullptr); }},

        // Jobs and pages out of order
        {"KOVA_EndJob before a job", Created, SEQUENCE, [](TestHost& host, GuardedCopies&) { return host.EndJob(); }},
        {"KOVA_StartPage before a job", Created, SEQUENCE,
         [](TestHost& host, GuardedCopies&) { return host.StartPage(PAGE); }},
        {"KOVA_EndPage before a job", Created, SEQUENCE,
         [](TestHost& host, GuardedCopies&) { return host.EndPage(INT_MIN); }},
        {"KOVA_StartRepeatMode before a job", Created, SEQUENCE,
         [](TestHost& host, GuardedCopies&) { return Kova().StartRepeatMode(host.handle); }},
        {"KOVA_DoRepeat outside repeat mode", InJob, SEQUENCE,
         [](TestHost& host, GuardedCopies&) { return Kova().DoRepeat(host.handle); }},
        {"KOVA_EndRepeatMode outside repeat mode", InJob, SEQUENCE,
         [](TestHost& host, GuardedCopies&) { return Kova().EndRepeatMode(host.handle); }},
        {"KOVA_StartJob in a page", InPage, SEQUENCE, [](TestHost& host, GuardedCopies&) { return host.StartJob(); }},
        {"KOVA_SetValue of four ink percentages over one, in a page", InPage, SEQUENCE,
         [](TestHost& host, GuardedCopies& copies) { return SetOne(host, copies, KOVA_PARAM_INK_PERCENT, 4); }},

        // Pages
        {"KOVA_StartPage without a BASE_INFO", InJob, SUPPORT,
         [](TestHost& host, GuardedCopies&) {
             // The other records are complete, so the null BASE_INFO is the only reason to refuse
             // the call.
             PageRecords records(PAGE);
             return Kova().StartPage(host.handle, nullptr, 1, records.images.data(), 1, records.conversions.data());
         }},
        {"KOVA_StartPage with two values of a scalar custom parameter over one", InJob, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             // The record itself is readable, but its count says two values where one is held. The
             // count has to be refused, or compared with what the parameter takes, before the
             // values are read.
             const KOVA_CUSTOM_PARAM* custom =
                 copies.Of(KOVA_CUSTOM_PARAM{KOVA_PARAM_COLOR_ADJUST_FIRST, 2, One<int32_t>(copies)});
             return StartPageWith(host, [&](PageRecords& records) {
                 records.conversions[0].custom_param_num = 1;
                 records.conversions[0].p_custom_param = custom;
             });
         }},
        {"KOVA_StartPage with two conversions over one, after a refused image", InJob, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             PageRecords records(PAGE);
             // A resolution of zero gets the image refused, so the checks need not reach the
             // conversions. Their count of 2 over one record is still there for a log to follow
             // too far.
             records.images[0].image_res_x = 0;
             return Kova().StartPage(host.handle, &records.base, 1, records.images.data(), 2,
                                     copies.Of(records.conversions[0]));
         }},
        {"KOVA_StartPage with two images over one, the first of ready-made dots", InJob, SUPPORT,
         [](TestHost& host, GuardedCopies& copies) {
             const TestPage dots = {{{DotFormat(4, 2), 8, 4, Noise(4)}, FlatRgb(8, 4, 0, 0, 0)}};
             PageRecords records(dots);
             return Kova().StartPage(host.handle, &records.base, 3,
                                     copies.Of(std::span<const IMAGE_INFO>(records.images)), 1,
                                     records.conversions.data());
         }},
        {"KOVA_StartPage with three out inks over one that is refused", InJob, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             return StartPageWith(host, [&](PageRecords& records) {
                 records.conversions[0].out_ink_num = 3;
                 // The only ink code is one that is refused, so the checks stop at it. A log that
                 // prints all three goes on to the second and faults.
                 records.conversions[0].p_out_ink_code = One(copies, int32_t{9999});
             });
         }},
        {"KOVA_StartPage with three ink percentages over one that is refused", InJob, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             const KOVA_CUSTOM_PARAM* custom =
                 copies.Of(KOVA_CUSTOM_PARAM{KOVA_PARAM_INK_PERCENT, 3, One(copies, int32_t{999})});
             return StartPageWith(host, [&](PageRecords& records) {
                 records.conversions[0].custom_param_num = 1;
                 records.conversions[0].p_custom_param = custom;
             });
         }},
        {"KOVA_StartPage with an out group of three conversions over one that is refused", InJob, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             // The conversion index -1 is refused as the first of three, and the two after it lie
             // outside readable memory.
             const OUTGROUP* group = copies.Of(OUTGROUP{0, One<int32_t>(copies), 3, One(copies, int32_t{-1})});
             return StartPageWith(host, [&](PageRecords& records) {
                 records.base.out_group_info_num = 1;
                 records.base.p_out_group_info = group;
             });
         }},
        {"KOVA_StartPage with a CCC of two values over one that is refused", InJob, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             const TestPage page = {{FlatRgb(8, 4, 0, 0, 0), {CccFormat(), 8, 4, Noise(256)}}};
             PageRecords records(page);
             records.base.color_conv_ch_info_num = 1;
             // Both arrays of the record hold one value where the count says two. The -1 in the
             // first is refused, so neither array is read further.
             records.base.p_color_conv_ch_info = copies.Of(CCC{1, 2, One(copies, int32_t{-1}), One<int32_t>(copies)});
             return host.StartPage(records);
         }},
        {"KOVA_StartPage with more images than the print mode takes, over one", InJob, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             PageRecords records(PAGE);
             // The count of 6 must be refused by itself, before the second image is looked at.
             return Kova().StartPage(host.handle, &records.base, 6, copies.Of(records.images[0]), 1,
                                     records.conversions.data());
         }},

        // Bands
        {"KOVA_BandOut without areas", InPage, SUPPORT,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().BandOut(host.handle, 1, nullptr, 1, copies.Of(bandbmp_info{nullptr, STRIDE, 0}));
         }},
        {"KOVA_BandOut without pixels", InPage, SUPPORT,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().BandOut(host.handle, 1, OneArea(copies), 1, copies.Of(bandbmp_info{nullptr, STRIDE, 0}));
         }},
        {"KOVA_BandOut with five areas over one", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             const auto pixels = PAGE.images[0].Line(0);
             // Five areas are claimed and one is held. The pixels and the stride are valid, so the
             // code can only come from the areas.
             return Kova().BandOut(host.handle, 5, OneArea(copies), 1, copies.Of(bandbmp_info{pixels[0], STRIDE, 0}));
         }},
        {"KOVA_BandOut2 with two records over one", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().BandOut2(host.handle, 1, OneArea(copies), 2, OneRecord2(copies), 0);
         }},
        {"KOVA_BandOut2 with a record without channels", InPage, SUPPORT,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().BandOut2(host.handle, 1, OneArea(copies), 1, copies.Of(bandbmp_info2{nullptr, STRIDE, 0}),
                                    0);
         }},
        {"KOVA_BandOut2 with a record of a missing area", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             const auto line = PAGE.images[0].Line(0);
             const auto* channels = copies.Of(std::span<const uint8_t* const>(line));
             // The last field of the record picks its area by index. The call passes one area, so
             // 0 is the only index that exists, and 3 would reach past the guarded copy.
             return Kova().BandOut2(host.handle, 1, OneArea(copies), 1, copies.Of(bandbmp_info2{channels, STRIDE, 3}),
                                    0);
         }},
        {"KOVA_BandOut2 with one channel pointer over four and a refused stride", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             // The array of channel pointers has one entry instead of four. The stride of 0 must
             // be refused before the second entry is read, and a log must not print the channels
             // of a refused record.
             const auto* channel = One(copies, PAGE.images[0].Line(0)[0]);
             return Kova().BandOut2(host.handle, 1, OneArea(copies), 1, copies.Of(bandbmp_info2{channel, 0, 0}), 0);
         }},
        {"KOVA_BandOut2 with four null channels", InPage, SUPPORT,
         [](TestHost& host, GuardedCopies& copies) {
             // Here the array can be read in full and its entries are null, unlike the row above
             // without channels, where the array itself is missing.
             const auto* channels = copies.Of(std::array<const uint8_t*, 4>{});
             return Kova().BandOut2(host.handle, 1, OneArea(copies), 1,
                                    copies.Of(bandbmp_info2{channels->data(), STRIDE, 0}), 0);
         }},
        // Bands that reach below the image, whose host holds only the image's rows of them
        {"KOVA_BandOut below the image", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return BandOfRows(host, copies, Form::Interleaved, 4, 8); }},
        {"KOVA_BandOut2 below the image", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return BandOfRows(host, copies, Form::Channels, 4, 8); }},
        {"KOVA_BandOut of the image and a row below it", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return BandOfRows(host, copies, Form::Interleaved, 0, 5); }},
        {"KOVA_BandOut2 of the image and a row below it", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return BandOfRows(host, copies, Form::Channels, 0, 5); }},
        {"KOVA_BandOut of the image's last rows and rows below it", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return BandOfRows(host, copies, Form::Interleaved, 2, 6); }},
        // Legitimate hosts, whose pixels end with their memory
        {"KOVA_BandOut2 of channels in the order B G R X", OwnPage, KOVA_OK,
         [](TestHost& host, GuardedCopies& copies) { return BandOfRows(host, copies, Form::ReorderedChannels, 0, 4); }},
        {"KOVA_BandOut2 of one row with a stride of INT_MAX", OwnPage, KOVA_OK,
         [](TestHost& host, GuardedCopies& copies) { return BandOfRows(host, copies, Form::Channels, 0, 1, INT_MAX); }},
        {"KOVA_HtBandOutIA with two records over one", InPage, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().HtBandOutIA(host.handle, 1, OneArea(copies), 2, OneRecord2(copies), 0);
         }},

        // Parameters. The value of each refused write is one int32_t, or one byte for bytes.
        {"KOVA_SetValue of two print modes", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return SetOne(host, copies, KOVA_PARAM_PRINT_MODE, 2); }},
        {"KOVA_SetValue of two thread counts", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return SetOne(host, copies, KOVA_PARAM_THREAD_COUNT, 2); }},
        {"KOVA_SetValue of the read-only dot counts", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             // The value is a single byte, so even a log that shows nothing but the second byte of
             // the two faults.
             return Kova().SetValue(host.handle, KOVA_PARAM_DOT_COUNT, One<uint8_t>(copies), 2);
         }},
        {"KOVA_SetValue of INT_MAX ink percentages", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return SetOne(host, copies, KOVA_PARAM_INK_PERCENT, INT_MAX); }},
        {"KOVA_SetValue of a negative count", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return SetOne(host, copies, KOVA_PARAM_INK_PERCENT, -1); }},
        {"KOVA_SetValue of an unknown parameter", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return SetOne(host, copies, 9999, 5); }},
        {"KOVA_SetValue of a text without its end", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             // The one character is not followed by a terminator. Printing the value as a C string
             // would run off the end of the memory, so the count has to bound the search for the
             // end.
             return Kova().SetValue(host.handle, KOVA_PARAM_RESOURCE_DIRECTORY, One(copies, 'a'), 1);
         }},
        // Counts that are accepted, of values whose first is refused, and of which the host holds only that one
        {"KOVA_SetValue of four ink percentages over one that is refused", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             // The count of four is right for this parameter, so the values are read; 999 stops
             // the checks at the first. A log may not take an accepted count as proof that the
             // host holds four values.
             return Kova().SetValue(host.handle, KOVA_PARAM_INK_PERCENT, One(copies, int32_t{999}), 4);
         }},
        {"KOVA_SetValue of a thread count that is refused", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().SetValue(host.handle, KOVA_PARAM_THREAD_COUNT, One(copies, int32_t{99}), 1);
         }},
        {"KOVA_SetValue of sixteen bytes of a calibration table path over an empty one", Created, KOVA_ERR_FILE_OPEN,
         [](TestHost& host, GuardedCopies& copies) {
             // The one readable byte is already the end of the text. The reading must stop there,
             // although the count allows fifteen bytes more.
             return Kova().SetValue(host.handle, CALIB_TABLE_PATH, One(copies, '\0'), 16);
         }},
        {"KOVA_GetValue without a count", Created, SUPPORT,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().GetValue(host.handle, KOVA_PARAM_PRINT_MODE, One<int32_t>(copies), nullptr);
         }},
        {"KOVA_GetValue of an unknown parameter", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) { return GetIntoOne(host, copies, 9999); }},
        {"KOVA_GetValue of four inks into one", Created, BUFFER,
         [](TestHost& host, GuardedCopies& copies) { return GetIntoOne(host, copies, KOVA_PARAM_INKSET_ALL); }},
        {"KOVA_GetValue with a negative count", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             // A capacity below zero must not be taken for a large unsigned one, which would let
             // the value be written.
             int32_t count = -1;
             return Kova().GetValue(host.handle, KOVA_PARAM_PRINT_MODE, One<int32_t>(copies), &count);
         }},
        {"KOVA_EnumPmIndex without a count", Created, SUPPORT,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().EnumPmIndex(host.handle, One<int32_t>(copies), nullptr);
         }},
        {"KOVA_EnumPmIndex of three modes into one", Created, BUFFER,
         [](TestHost& host, GuardedCopies& copies) {
             // The capacity of one is too small for the three modes. The call has to compare
             // before it writes, since the second entry would land outside the buffer.
             int32_t count = 1;
             return Kova().EnumPmIndex(host.handle, One<int32_t>(copies), &count);
         }},
        {"KOVA_EnumPmInfoID with a negative count", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             int32_t count = -1;
             return Kova().EnumPmInfoID(host.handle, One<int32_t>(copies), &count);
         }},
        {"KOVA_EnumPmInfoID without a count", Created, SUPPORT,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().EnumPmInfoID(host.handle, One<int32_t>(copies), nullptr);
         }},
        {"KOVA_GetPmInfoValue of four inks into one", Created, BUFFER,
         [](TestHost& host, GuardedCopies& copies) {
             int32_t count = 1;
             return Kova().GetPmInfoValue(host.handle, MODE_SCREENED, KOVA_PARAM_INKSET_ALL, One<int32_t>(copies),
                                          &count);
         }},
        {"KOVA_GetPmInfoValue without a buffer", Created, BUFFER,
         [](TestHost& host, GuardedCopies& copies) {
             // The missing buffer decides the code here: the result is BUFFER, whereas GetValue
             // and EnumPmInfoID answer a count of -1 with RANGE when they have a buffer.
             return Kova().GetPmInfoValue(host.handle, MODE_SCREENED, KOVA_PARAM_INKSET_ALL, nullptr,
                                          One(copies, int32_t{-1}));
         }},
        {"KOVA_GetPmInfoValue of a missing print mode", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             // Both the buffer and the count are valid, which leaves the print mode 9 as the
             // reason for the refusal.
             return Kova().GetPmInfoValue(host.handle, 9, KOVA_PARAM_LAYER_COUNT, One<int32_t>(copies),
                                          One(copies, int32_t{1}));
         }},
        {"KOVA_GetPmInfoValue without a count", Created, SUPPORT,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().GetPmInfoValue(host.handle, 1, KOVA_PARAM_LAYER_COUNT, One<int32_t>(copies), nullptr);
         }},
        {"KOVA_GetErrDetails without places for them", Created, KOVA_OK,
         [](TestHost& host, GuardedCopies&) { return Kova().GetErrDetails(host.handle, nullptr, nullptr, nullptr); }},

        // Calls that are never logged
        {"KOVA_PrvSetValue of two print modes", Created, RANGE,
         [](TestHost& host, GuardedCopies& copies) {
             return Kova().PrvSetValue(host.handle, PARAM_PRINT_MODE, One(copies, int32_t{1}), 2);
         }},
        {"KOVA_PrvSetValue without a value", Created, SUPPORT,
         [](TestHost& host, GuardedCopies&) { return Kova().PrvSetValue(host.handle, PARAM_PRINT_MODE, nullptr, 1); }},
        {"KOVA_PrvGetValue of four inks into one", Created, BUFFER,
         [](TestHost& host, GuardedCopies& copies) {
             int32_t count = 1;
             return Kova().PrvGetValue(host.handle, KVIDS32_PRT_INKSET_ALL, One<int32_t>(copies), &count);
         }},
        {"KOVA_PrvGetIDFData1 before a page", InJob, INTERNAL,
         [](TestHost& host, GuardedCopies& copies) {
             // This call takes its pointers as integers inside two arrays, and the array of
             // outputs comes before that of inputs. The arrays are plain locals; only what they
             // point to is guarded.
             const intptr_t in[] = {reinterpret_cast<intptr_t>(One<uint32_t>(copies)), 4};
             const intptr_t out[] = {reinterpret_cast<intptr_t>(One<uint32_t>(copies))};
             return Kova().PrvGetIDFData1(host.handle, out, in);
         }},
        {"KOVA_PrvGetIDFData2 without one of its outputs", InPage, INTERNAL,
         [](TestHost& host, GuardedCopies& copies) {
             // Three of the four outputs are usable, so the call must check each of them and not
             // just the first.
             return Kova().PrvGetIDFData2(host.handle, One<int32_t>(copies), One<int32_t>(copies), nullptr,
                                          One<int32_t>(copies));
         }},
        {"KOVA_PrvReqResourece without a pointer", Created, SUPPORT,
         [](TestHost& host, GuardedCopies&) { return Kova().PrvReqResourece(host.handle, 0, 1, nullptr); }},
        {"KOVA_SetOutputBufferIA", InPage, SUPPORT,
         [](TestHost& host, GuardedCopies&) { return Kova().SetOutputBufferIA(host.handle, nullptr, nullptr); }},
        {"KOVA_GetNozzleNoIA", InPage, SUPPORT,
         [](TestHost& host, GuardedCopies&) {
             return Kova().GetNozzleNoIA(host.handle, nullptr, nullptr, nullptr, nullptr);
         }},
        {"KOVA_NozzleDataOutIA", InPage, SUPPORT,
         [](TestHost& host, GuardedCopies&) { return Kova().NozzleDataOutIA(host.handle, nullptr, nullptr, nullptr); }},
    };
}

void NoDiagnostics(TestHost&) {}

void LogCalls(TestHost& host) {
    host.EnableLogs();
}

void LogCallsAndDumpData(TestHost& host) {
    host.EnableLogs();
    // Comes on top of the logs. The dumps that ExpectBandDump reads are taken from the host that
    // is set up here.
    host.printer.ini["LogLevel"] = "2";
}

// The stages build on each other: InPage and OwnPage both start a job and then a page, and differ
// only in how many calls share that page. The first failure is returned at once.
KovaErrorCode Enter(TestHost& host, Stage stage) {
    if (stage == Stage::Created) return KOVA_OK;
    // The condition holds for any code but zero, so this form relies on KOVA_OK being zero.
    if (const KovaErrorCode code = host.StartJob()) return code;
    return stage == Stage::InJob ? KOVA_OK : host.StartPage(PAGE);
}

// Finishes what the stage began and starts a job, which only a host in the stage can do. A page that no call has
// printed in still takes its first band.
KovaErrorCode Leave(TestHost& host, Stage stage) {
    if (stage == Stage::InPage) {
        // Covers all four rows of the page. OwnPage skips this step, because its call has already
        // printed a band from the top.
        if (const KovaErrorCode code = host.Band(PAGE, 0, 4)) return code;
    }
    if (stage == Stage::InPage || stage == Stage::OwnPage) {
        if (const KovaErrorCode code = host.EndPage()) return code;
    }
    if (stage != Stage::Created) {
        if (const KovaErrorCode code = host.EndJob()) return code;
    }
    // For a host in the Created stage this is the first job. For the others it shows that EndJob
    // really closed the one before, and the new job is left open.
    return host.StartJob();
}

// A host for each kind of diagnostics, at one stage of a job.
struct Hosts {
    // The three hosts are members and exist before this body runs, so All can be used here. A
    // failure is only recorded, since ASSERT cannot be used in a constructor.
    explicit Hosts(Stage at) : stage(at) {
        for (TestHost* host : All()) EXPECT_EQ(Enter(*host, stage), KOVA_OK);
    }

    // The pointers lead into this object, so they must not outlive it or be kept across a copy of
    // it.
    std::array<TestHost*, 3> All() { return {&quiet, &logged, &dumped}; }

    Stage stage;
    // The hosts differ in nothing but their set-up function, so a difference between their codes
    // comes from the diagnostics.
    HostInMode quiet{MODE_SCREENED, KOVA_SPOOL_BYTES, NoDiagnostics};
    HostInMode logged{MODE_SCREENED, KOVA_SPOOL_BYTES, LogCalls};
    HostInMode dumped{MODE_SCREENED, KOVA_SPOOL_BYTES, LogCallsAndDumpData};
};

// What a host dumped of the bands that it took, all of one page: `rows` rows of the page from its top.
void ExpectBandDump(const TestHost& host, int32_t rows) {
    const uint8_t* first = PAGE.images[0].Line(0)[0];
    // Compares the length as well as the bytes: a dump with a row too many or too few fails.
    // `rows` may be at most 4, the height of the image.
    EXPECT_EQ(host.Log("_i0.dat"), std::string(first, first + ptrdiff_t{rows} * STRIDE));
}

TEST(CarelessHost, GetsTheSameCodeWithLogsAndDumpsAsWithout) {
    // These nine hosts live through the whole table, so a trace that one call leaves behind meets
    // all later calls of the same stage.
    Hosts created(Stage::Created);
    Hosts in_job(Stage::InJob);
    Hosts in_page(Stage::InPage);
    for (const auto& [name, stage, code, call] : CarelessCalls()) {
        SCOPED_TRACE(name);
        std::optional<Hosts> own;
        // Built in place, and destroyed at the end of the round, so each printing call gets three
        // new hosts with an untouched page.
        if (stage == Stage::OwnPage) own.emplace(stage);
        Hosts& hosts = own ? *own : stage == Stage::Created ? created : stage == Stage::InJob ? in_job : in_page;
        for (TestHost* host : hosts.All()) {
            // Lives for one call on one host. The next host gets its own copies, and no call can
            // see what an earlier one wrote.
            GuardedCopies copies;
            // The directory in the message tells which of the three hosts gave the wrong code; the
            // trace above only names the call.
            EXPECT_EQ(call(*host, copies), code) << host->directory.Path();
        }
        if (own) {
            // The band that printed began at the page's top.
            const auto rows = static_cast<int32_t>(own->dumped.Log("_i0.dat").size() / STRIDE);
            // Without this check an empty dump would pass, as zero rows match an empty text.
            EXPECT_GT(rows, 0);
            // The division above drops a partial row, but this comparison catches it: a dump of
            // one and a half rows counts as 1 and is then longer than the one row expected.
            ExpectBandDump(own->dumped, rows);
            for (TestHost* host : own->All()) EXPECT_EQ(Leave(*host, stage), KOVA_OK);
        }
    }
    // The careless calls changed nothing.
    for (Hosts* hosts : {&created, &in_job, &in_page}) {
        // For the hosts in a page this also prints their only band, which the dump check below
        // relies on, so that check has to come after this loop.
        for (TestHost* host : hosts->All()) EXPECT_EQ(Leave(*host, hosts->stage), KOVA_OK);
    }
    // Of the bands in a page, only the one that it left with.
    ExpectBandDump(in_page.dumped, 4);

    // Values that the checks refuse unread are not shown either.
    std::string logs;
    // Joins all matching logs into one text, so the searches below do not depend on how many files
    // there are or in which order they are found.
    for (const std::string& name : created.logged.directory.Find("API.log"))
        logs += created.logged.directory.ReadText(name);
    // The line break right after "p_value = " is the point of the match: any value shown there
    // would break it. The count of 2 is still logged, since it is an argument of the call and
    // needs no reading through the pointer.
    EXPECT_NE(logs.find("\t param_id = 102\n\t value_num = 2\n\t p_value = \n\t return_code = 3000000h"), logs.npos);
    EXPECT_NE(logs.find("\t param_id = 516\n\t value_num = 2\n\t p_value = \n\t return_code = 3000000h"), logs.npos);
}

}  // namespace
}  // namespace kova::test
