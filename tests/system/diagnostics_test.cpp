// Logs and dumps of whole jobs.
#ifndef _WIN32
#include <unistd.h>
#endif

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "tests/support/guarded_copies.h"
#include "tests/system/printed_dots.h"

namespace kova::test {
namespace {

using namespace samples;

// Handed to HostInMode as its setup step. It has to run before the instance is created, since the
// first entry that the log tests expect is the one for CreateInstance2.
void LogCalls(TestHost& host) {
    host.EnableLogs();
}

// The tests that look for .dat files use this one. With LogCalls alone no such file appears, which
// the first ApiLog test checks.
void LogCallsAndData(TestHost& host) {
    host.EnableLogs();
    host.printer.ini["LogLevel"] = "2";
}

#ifndef _WIN32
// Root writes to any folder, so a test that runs as root runs its job as an unprivileged user while this lasts.
class UnprivilegedUser {
public:
    static constexpr uid_t NOBODY = 65534;

    // The order of the two conditions matters: seteuid is tried only when the process is root, and
    // m_Switched is true only if the switch succeeded. For any other user nothing changes here or
    // in the destructor. Only the effective user changes, so the process keeps the right to become
    // root again.
    UnprivilegedUser() : m_Switched(geteuid() == 0 && seteuid(NOBODY) == 0) {}
    ~UnprivilegedUser() {
        // Runs on each way out of the scope, a skip or a failed ASSERT included, so later tests
        // run as root again. A failure to switch back is reported with EXPECT, because
        // googletest's ASSERT macros cannot be used in a destructor.
        if (m_Switched) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }

private:
    bool m_Switched;
};
#endif

// Used inside EXPECT_TRUE. A miss carries the whole log as its message, so the failure shows what
// was written instead of just "false".
testing::AssertionResult Has(const std::string& log, const std::string& text) {
    return log.find(text) != log.npos ? testing::AssertionSuccess() : testing::AssertionFailure() << log;
}

// Without the dated prefix.
std::vector<std::string> DumpNames(const TestHost& host) {
    // Keeps what follows the first "h_1_" of each name, such as "IMG_p1_i0.dat". The names stay in
    // the order in which Find gives them, and the test of pages and repeats compares that order
    // too.
    auto names = host.directory.Find(".dat");
    for (std::string& name : names) name = name.substr(name.find("h_1_") + 4);
    return names;
}

TEST(ApiLog, HasAnEntryForEveryPublicCall) {
    // The constructor creates the instance and sets the print mode, which accounts for the first
    // two headers expected below.
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, LogCalls);
    host.Ints(PARAM_PRINT_MODE);
    PrintJob(host, {{FlatRgb(8, 4, 0, 0, 0)}});
    // The job has already ended here, so no page is open. The call is refused, yet it must have
    // its entry: the second KOVA_EndPage header, after the one for KOVA_EndJob.
    host.EndPage(0);
    // The instance goes before the log is read, so that the entry for KOVA_DeleteInstance is in
    // it.
    host.Delete();

    const std::string log = host.Log("API.log");
    std::string headers;
    // Collects the text from each entry's start to its first closing bracket. The first entry
    // starts at offset 0; the later ones are found by a line break directly followed by a bracket,
    // and that break is copied too, which is why the expected headers are joined by line breaks.
    // Indented lines such as "\t\t [0]" do not match. Searching from at + 1 keeps the loop from
    // finding the same header again.
    for (size_t at = 0; at != log.npos; at = log.find("\n[", at + 1))
        headers += log.substr(at, log.find(']', at) + 1 - at);
    EXPECT_EQ(headers,
              "[CreateInstance2]\n[KOVA_SetValue]\n[KOVA_StartJob]\n[KOVA_StartPage]\n[KOVA_BandOut]\n[KOVA_EndPage]\n"
              "[KOVA_EndJob]\n[KOVA_EndPage]\n[KOVA_DeleteInstance]");
    EXPECT_TRUE(Has(log, "kova.ini\n\t spool_func_type = 0\n\t return_code = 0h(0)\n\n"));
    EXPECT_TRUE(Has(log, "\t\t\t image_size_x = 8\n"));
    EXPECT_TRUE(Has(log,
                    "[KOVA_BandOut]\n\t p_area_info[0]\n\t\t band_rect0 = {(0,0),(8,4)}\n"
                    "\t\t clip_rect0 = {(-1,-1),(-1,-1)}\n\t p_bandbmp_info\n\t\t [0]\n\t\t\t p_bits = "));
    // A line of 8 pixels at 4 bytes each gives the 32 bytes.
    EXPECT_TRUE(Has(log, "\t\t\t bytes_for_next_line0 = 32\n\t\t\t area_info_index0 = 0\n"));
    // Return codes are written in hexadecimal and then in decimal: 1000000h is 16777216. This is
    // the entry of a refused KOVA_EndPage, since success is written as 0h(0).
    EXPECT_TRUE(Has(log, "\t terminate = 0\n\t return_code = 1000000h(16777216)\n\n"));
    EXPECT_TRUE(Has(host.Log("TableInfo.log"), " 312 [SINT32* ] 201 202 203 200 \n"));
    EXPECT_TRUE(DumpNames(host).empty());
}

// The header of the log's last entry, and whether the entry is complete.
std::string LastEntry(const std::string& log) {
    // When the log holds a single entry, no line break precedes its bracket and rfind gives npos.
    // Adding 1 wraps that to 0, which is where the entry starts.
    const size_t entry = log.rfind("\n[") + 1;
    std::string header = log.substr(entry, log.find('\n', entry) - entry);
    // The search starts at the last entry, so return codes of earlier entries do not count. A
    // finished entry gets a longer text, and a comparison with the bare header therefore also
    // proves that the entry was still open.
    return log.find("return_code", entry) != log.npos ? header + " and its return code" : header;
}

// A host whose spool callback reads the API log while the call that prints is still at work.
struct LogReadingHost : TestHost {
    // Static, because the library takes a plain function pointer. The host comes back through
    // self, which is the last argument given to CreateInstance2, so that argument must point to a
    // LogReadingHost.
    static int32_t KOVA_CALL Spool(void* self, const uint8_t* /*bytes*/, int32_t /*length*/) {
        auto& host = *static_cast<LogReadingHost*>(self);
        // Reads the log through the file, so the entry must have reached the file by now and not
        // just a buffer of the library.
        host.entries_seen.push_back(LastEntry(host.Log("API.log")));
        return 1;
    }

    // The last entry of the log at each write.
    std::vector<std::string> entries_seen;
};

TEST(ApiLog, HoldsACallsEntryWhileTheCallPrints) {
    LogReadingHost host;
    host.EnableLogs();
    // The instance is created by hand so that it gets this host's own callback and context. The
    // logs are enabled first, because the settings written here are the ones that the instance
    // starts with.
    const std::string ini = host.printer.Write(host.directory.Path());
    ASSERT_EQ(Kova().CreateInstance2(&host.handle, ini.c_str(), KOVA_SPOOL_BYTES,
                                     reinterpret_cast<KovaCallback>(&LogReadingHost::Spool), &host),
              KOVA_OK);
    ASSERT_EQ(host.Set(KOVA_PARAM_PRINT_MODE, {MODE_SCREENED}), KOVA_OK);
    ASSERT_EQ(host.StartJob(), KOVA_OK);

    const TestPage page = {{RgbPhotograph(64, 128)}};
    const HostImage& image = page.images[0];
    // Cuts the 64 by 128 image into two bands of 64 rows: band(0) covers rows 0 to 63 and band(64)
    // covers rows 64 to 127.
    const auto band = [&](int32_t top) {
        return area_info{{0, top, 64, top + 64}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    };
    const area_info upper = band(0);
    const area_info lower = band(64);
    const bandbmp_info interleaved = {image.Line(0)[0], image.Stride(), 0};
    // Kept in a variable because by_channel holds only a pointer to this list, which must live
    // until the last call below.
    const auto channels = image.Line(64);
    const bandbmp_info2 by_channel = {channels.data(), image.Stride(), 0};
    // The calls stand in the order that the page needs: it is opened, then gets its upper band,
    // then its lower one. Each is wrapped in a function so that the loop can clear the list of
    // entries just before it runs.
    const std::pair<const char*, std::function<KovaErrorCode()>> calls[] = {
        {"[KOVA_StartPage]", [&] { return host.StartPage(page); }},
        {"[KOVA_BandOut]", [&] { return Kova().BandOut(host.handle, 1, &upper, 1, &interleaved); }},
        {"[KOVA_BandOut2]", [&] { return Kova().BandOut2(host.handle, 1, &lower, 1, &by_channel, 0); }},
    };
    for (const auto& [entry, call] : calls) {
        // Drops what earlier calls left behind, so that the entries checked below come from this
        // call alone.
        host.entries_seen.clear();
        EXPECT_EQ(call(), KOVA_OK) << entry;
        // Without this check a call that wrote nothing would pass, since the loop below would have
        // nothing to compare.
        EXPECT_FALSE(host.entries_seen.empty()) << entry << " printed nothing";
        for (const std::string& seen : host.entries_seen) EXPECT_EQ(seen, entry);
    }
    EXPECT_EQ(host.EndPage(), KOVA_OK);
}

TEST(ApiLog, EndsTheEntryOfEachRefusedCallWithItsReturnCode) {
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, LogCalls);
    // Compares all that the call adds to the log, from the old end of the file on. An extra line
    // fails as surely as a missing one. All the calls passed here must fail with the same code,
    // 4000000h, which is 67108864.
    const auto expect_entry = [&](const std::function<KovaErrorCode()>& call, const std::string& entry) {
        const size_t before = host.Log("API.log").size();
        EXPECT_EQ(call(), KOVA_ERR_PARAM_NOT_SUPPORT) << entry;
        EXPECT_EQ(host.Log("API.log").substr(before), entry + "\t return_code = 4000000h(67108864)\n\n");
    };
    const TestPage page = {{FlatRgb(8, 4, 0, 0, 0)}};
    const area_info area = {{0, 0, 8, 4}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    const bandbmp_info record = {page.images[0].Line(0)[0], page.images[0].Stride(), 0};
    const bandbmp_info2 record2 = {page.images[0].Line(0).data(), page.images[0].Stride(), 0};

    ASSERT_EQ(host.StartJob(), KOVA_OK);
    // Refused before its place in the order is looked at.
    expect_entry([&] { return Kova().BandOut2(host.handle, 1, nullptr, 1, nullptr, 0); },
                 "[KOVA_BandOut2]\n\t p_area_info == NULL\n\t p_bandbmp_info == NULL\n");
    // Without all three records the call names no page, and its entry is only its end.
    PageRecords records(page);
    // With a null base and null conversions, the expected entry has not even a header: just the
    // line with the return code and the blank line after it.
    expect_entry([&] { return Kova().StartPage(host.handle, nullptr, 1, records.images.data(), 1, nullptr); }, "");

    ASSERT_EQ(host.StartPage(records), KOVA_OK);
    // A record that the checks have not read is not shown.
    expect_entry([&] { return Kova().BandOut(host.handle, 1, nullptr, 1, &record); },
                 "[KOVA_BandOut]\n\t p_area_info == NULL\n\t p_bandbmp_info\n");
    // The area that the host did give is not mentioned; the entry names only the missing records.
    expect_entry([&] { return Kova().BandOut(host.handle, 1, &area, 1, nullptr); },
                 "[KOVA_BandOut]\n\t p_bandbmp_info == NULL\n");
    expect_entry([&] { return Kova().BandOut2(host.handle, 1, nullptr, 1, &record2, 0); },
                 "[KOVA_BandOut2]\n\t p_area_info == NULL\n\t p_bandbmp_info\n");
    expect_entry([&] { return Kova().BandOut2(host.handle, 1, &area, 1, nullptr, 0); },
                 "[KOVA_BandOut2]\n\t p_bandbmp_info == NULL\n");
    // The refused calls must leave the open page as it was, so that it can still be ended
    // normally.
    EXPECT_EQ(host.EndPage(), KOVA_OK);
}

// A death test's child under Windows runs the whole test again, with a log folder of its own.
#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
TEST(ApiLogDeathTest, NamesTheBandWhosePixelsCannotBeRead) {
    // The child is a copy of this process, with the instance in the middle of its page.
    GTEST_FLAG_SET(death_test_style, "fast");
    // A page image takes no ready-made dots, but planes of inks, which it lays out side by side.
    ImageFormat planes = InkFormat(4);
    planes.planar = true;
    const TestPage dots = {{{DotFormat(4, 2), 8, 4, Noise(4)}}};
    const TestPage inks = {{{planes, 8, 4, Noise(256)}}};
    const area_info area = {{0, 0, 8, 4}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    GuardedCopies copies;
    // An empty range copied to the end of readable memory gives a pointer whose very first byte
    // cannot be read.
    const uint8_t* unreadable = copies.Of(std::span<const uint8_t>());
    // The list of channel pointers is itself readable. The call can therefore check all its
    // arguments, and it dies only when it reads a pixel.
    const std::array<const uint8_t*, 4> channels = {unreadable, unreadable, unreadable, unreadable};
    // Estimated ink amounts copy a sample of ready-made dots before they halftone it.
    for (const int32_t spool_type : {KOVA_SPOOL_BYTES, KOVA_SPOOL_HALFTONE, KOVA_SPOOL_PAGE_IMAGE})
        for (const int32_t skip : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "spool type " << spool_type << ", skip " << skip);
            const TestPage& page = spool_type == KOVA_SPOOL_PAGE_IMAGE ? inks : dots;
            const bandbmp_info2 record = {channels.data(), page.images[0].Stride(), 0};
            // Each of the nine combinations gets its own host and log folder, so the last entry
            // read below belongs to this combination.
            TestHost host;
            host.EnableLogs();
            ASSERT_EQ(host.Create(spool_type), KOVA_OK);
            ASSERT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_MODE, {KOVA_INK_AMOUNT_ESTIMATE}), KOVA_OK);
            ASSERT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, {skip}), KOVA_OK);
            ASSERT_EQ(host.StartJob(), KOVA_OK);
            ASSERT_EQ(host.StartPage(page), KOVA_OK);
            // The call runs in the child only, so in this process the page stays open and the band
            // is never sent. The empty pattern accepts any output: what counts is that the child
            // dies.
            EXPECT_DEATH(Kova().BandOut2(host.handle, 1, &area, 1, &record, 0), "");
            // The child wrote to the same log file, so its entry can be read here. The bare
            // header, without a return code, shows that the entry was written before the pixels
            // were touched.
            EXPECT_EQ(LastEntry(host.Log("API.log")), "[KOVA_BandOut2]");
        }
}
#endif

TEST(ApiLog, ShowsValuesByTypeAndNeverMoreThanTheHostGave) {
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, LogCalls);
    const std::vector<uint8_t> bytes(200, 0xAB);
    Kova().SetValue(host.handle, KOVA_PARAM_PRINTER_ID, bytes.data(), 200);
    // The two letters have no terminating zero. The log has to go by the count of 2, and "ab" with
    // a line break right after it is what the check below looks for.
    Kova().SetValue(host.handle, KOVA_PARAM_RESOURCE_DIRECTORY, std::vector{'a', 'b'}.data(), 2);
    Kova().SetValue(host.handle, KOVA_PARAM_RESOURCE_DIRECTORY, nullptr, 0);
    // Four percentages, of which the host holds the two up to the first that is refused.
    GuardedCopies copies;
    // Only two values are readable although the count says 4. The checks stop at 999, and the log
    // must stop there too: reading a third value would end the test with a crash.
    Kova().SetValue(host.handle, KOVA_PARAM_INK_PERCENT, copies.Of(std::span<const int32_t>(Values{50, 999})), 4);
    // A buffer of one value is too small for both queries, and one of three is large enough. With
    // capacity 1 the log gives the needed counts, 3 and 2, but no values; with capacity 3 it lists
    // "1 2 3" and "0 1".
    for (const size_t capacity : {1, 3}) {
        Values buffer(capacity);
        auto count = static_cast<int32_t>(capacity);
        Kova().EnumPmIndex(host.handle, buffer.data(), &count);
        // Set anew because the first query writes the count that it found or needs into the same
        // variable.
        count = static_cast<int32_t>(capacity);
        Kova().GetValue(host.handle, KOVA_PARAM_COLOR_REPRODUCTION, buffer.data(), &count);
    }
    int32_t unknown_count = 1;
    Kova().GetValue(host.handle, 9999, Values(1).data(), &unknown_count);

    // Builds the expected hexadecimal text: 16 bytes a line, the first line after the name and
    // nine more below it. That is 160 of the 200 bytes, and a closing line says that there are
    // more.
    std::string line;
    for (int i = 0; i < 16; ++i) line += "AB ";
    std::string lines = "\t value_num = 200\n\t p_value = " + line + "\n";
    for (int i = 1; i < 10; ++i) lines += "\t\t\t " + line + "\n";
    const std::string log = host.Log("API.log");
    EXPECT_TRUE(Has(log, lines + "\t\t\t ...(more data exist)\n\t return_code"));
    EXPECT_TRUE(Has(log, "\t value_num = 2\n\t p_value = ab\n"));
    EXPECT_TRUE(Has(log, "\t value_num = 0\n\t p_value = NULL\n"));
    EXPECT_TRUE(Has(log, "\t param_id = 624\n\t value_num = 4\n\t p_value = 50 999 \n\t return_code = 3000000h"));
    EXPECT_TRUE(Has(log, "[KOVA_EnumPmIndex]\n\t p_data_num = 3\n\t return_code = 2603100h"));
    EXPECT_TRUE(Has(log, "\t p_data_num = 3\n\t p_pm_index[0] = 1\n\t p_pm_index[1] = 2\n\t p_pm_index[2] = 3\n"));
    EXPECT_TRUE(
        Has(log, "[KOVA_GetValue]\n\t param_id = 622\n\t p_value_num = 2\n\t p_value = \n\t return_code = 2000000h"));
    EXPECT_TRUE(Has(log, "\t p_value_num = 2\n\t p_value = 0 1 \n"));
    // A parameter that does not exist has no type to show a value by.
    EXPECT_TRUE(Has(log, "\t param_id = 9999\n\t p_value_num = 1\n\t return_code = 3000000h"));
}

// The arguments of KOVA_StartPage, with each array copied to the end of readable memory.
struct GuardedPage {
    // Each array gets its own copy, so reading one element past the last faults even where the
    // count claims more. The copies belong to the GuardedCopies object, which must outlive this
    // struct.
    GuardedPage(const PageRecords& records, GuardedCopies& copies)
        : base(records.base),
          image_count(records.image_count),
          images(copies.Of(std::span<const IMAGE_INFO>(records.images))),
          conversion_count(records.conversion_count),
          conversions(copies.Of(std::span<const CONV_INFO>(records.conversions))) {}

    // Held by value so that a case can change its counts and pointers without touching the records
    // it was built from.
    BASE_INFO base;
    int32_t image_count;
    IMAGE_INFO* images;
    int32_t conversion_count;
    CONV_INFO* conversions;
};

TEST(ApiLog, DescribesNoMoreRecordsOfAPageThanItsChecksAccept) {
    // Each case raises one count above the single record that the host gave: far above, and, where the print mode
    // allows a page fewer than any page may have (4 images and 1 CCC image, 4 conversions, 4 inks, 1 out group, 1 CCC
    // record), just above that.
    constexpr int32_t FAR_ABOVE = 1000;
    using Fault = std::function<void(GuardedPage&, GuardedCopies&, int32_t count)>;
    const struct {
        const char* name;
        // One more than the print mode allows, for example 5 where it allows 4 inks. Zero means
        // that there is no such limit to try, and the loop below then tries only the far larger
        // count.
        int32_t above_mode = 0;
        Fault fault;
    } faults[] = {
        {"image_info_num", 6, [](GuardedPage& page, GuardedCopies&, int32_t count) { page.image_count = count; }},
        {"data_ch_num", 0,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             // The count and the array behind it change together: the new array is a guarded copy
             // with fewer elements than the count claims, so a reader that trusts the count
             // faults. The cases below work the same way.
             page.images[0].data_ch_num = count;
             page.images[0].p_data_ch_code = copies.Of(KOVA_CH_RGB);
         }},
        {"conv_info_num", 5, [](GuardedPage& page, GuardedCopies&, int32_t count) { page.conversion_count = count; }},
        {"CONV_INFO out_ink_num", 5,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             page.conversions[0].out_ink_num = count;
             page.conversions[0].p_out_ink_code = copies.Of(KOVA_INKSET_ALL);
         }},
        // The checks stop at the first custom parameter that they refuse.
        {"custom_param_num", 0,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             // The one parameter has a null value, which makes it the one that the checks refuse.
             // The 999 that the count claims after it do not exist.
             page.conversions[0].custom_param_num = count;
             page.conversions[0].p_custom_param = copies.Of(KOVA_CUSTOM_PARAM{KOVA_PARAM_INK_PERCENT, 1, nullptr});
         }},
        {"custom_param_num over an unknown parameter", 0,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             page.conversions[0].custom_param_num = count;
             page.conversions[0].p_custom_param = copies.Of(KOVA_CUSTOM_PARAM{-5, 1, copies.Of(50)});
         }},
        // A scalar parameter takes one value.
        {"KOVA_CUSTOM_PARAM num", 2,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             // The number of parameters is right here; the raised count is that of the values
             // inside the single parameter.
             page.conversions[0].custom_param_num = 1;
             page.conversions[0].p_custom_param =
                 copies.Of(KOVA_CUSTOM_PARAM{KOVA_PARAM_COLOR_ADJUST_FIRST, count, copies.Of(0)});
         }},
        {"out_group_info_num", 2,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             page.base.out_group_info_num = count;
             page.base.p_out_group_info = copies.Of(OUTGROUP{1, copies.Of(KOVA_INKSET_ALL), 1, copies.Of(0)});
         }},
        {"OUTGROUP out_ink_num", 5,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             // One valid group, so that the checks get past the number of groups and reach the
             // count of inks inside it.
             page.base.out_group_info_num = 1;
             page.base.p_out_group_info = copies.Of(OUTGROUP{count, copies.Of(KOVA_INKSET_ALL), 1, copies.Of(0)});
         }},
        {"use_conv_num", 0,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             page.base.out_group_info_num = 1;
             page.base.p_out_group_info = copies.Of(OUTGROUP{1, copies.Of(KOVA_INKSET_ALL), count, copies.Of(0)});
         }},
        {"color_conv_ch_info_num", 2,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             page.base.color_conv_ch_info_num = count;
             page.base.p_color_conv_ch_info = copies.Of(CCC{1, 1, copies.Of(0), copies.Of(128)});
         }},
        {"color_conv_index_value_num", 5,
         [](GuardedPage& page, GuardedCopies& copies, int32_t count) {
             page.base.color_conv_ch_info_num = 1;
             page.base.p_color_conv_ch_info = copies.Of(CCC{1, count, copies.Of(0), copies.Of(128)});
         }},
    };

    const TestPage page = {{FlatRgb(8, 4, 0, 0, 0)}};
    // The same calls go to a host without logs, whose return codes are the measure for the logged
    // one.
    HostInMode quiet(MODE_SCREENED);
    HostInMode logged(MODE_SCREENED, KOVA_SPOOL_BYTES, LogCalls);
    // One job on each host serves all the cases, because each KOVA_StartPage below is expected to
    // be refused.
    for (TestHost* host : {&quiet, &logged}) ASSERT_EQ(host->StartJob(), KOVA_OK);
    for (const auto& [name, above_mode, fault] : faults) {
        for (const int32_t count : {FAR_ABOVE, above_mode}) {
            if (count == 0) continue;
            SCOPED_TRACE(testing::Message() << name << " = " << count);
            KovaErrorCode codes[2];
            // The quiet host comes first, so codes[0] is its result and codes[1] that of the
            // logged host. The records are built anew for each host, and so a fault put into one
            // call does not carry over to the next.
            for (int i = 0; TestHost * host : {&quiet, &logged}) {
                const PageRecords records(page);
                GuardedCopies copies;
                GuardedPage call(records, copies);
                fault(call, copies, count);
                codes[i++] = Kova().StartPage(host->handle, &call.base, call.image_count, call.images,
                                              call.conversion_count, call.conversions);
            }
            EXPECT_NE(codes[0], KOVA_OK);
            // Writing the log must not change which check refuses the page.
            EXPECT_EQ(codes[1], codes[0]);
        }
    }
    const std::string log = logged.Log("API.log");
    // For a count far too high the log gives the number and the bare name of the array, then goes
    // on to the conversions without describing a single image.
    EXPECT_TRUE(Has(log, "\t image_info_num = 1000\n\t p_image_info\n\t conv_info_num = 1\n"));
    // Of the 1000 parameters claimed, the log describes the first, whose id of -5 is refused, and
    // then goes straight to the return code.
    EXPECT_TRUE(Has(log,
                    "\t\t\t custom_param_num =  1000\n\t\t\t p_custom_param[0]\n\t\t\t\t id =  -5\n"
                    "\t\t\t\t num = 1\n\t\t\t\t the_value = \n\t return_code"));
}

TEST(ApiLog, DescribesNoMoreOfABandThanItsChecksAccept) {
    // The print mode allows a band 4 areas and 4 records; the host gives one of each, as the last of its memory.
    const TestPage page = {{FlatRgb(8, 4, 0, 0, 0)}};
    const std::vector<uint8_t> pixels(32 * 4);
    const std::array<const uint8_t*, 4> channels = {pixels.data(), pixels.data() + 1, pixels.data() + 2,
                                                    pixels.data() + 3};
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, LogCallsAndData);
    ASSERT_EQ(host.StartJob(), KOVA_OK);
    ASSERT_EQ(host.StartPage(page), KOVA_OK);
    GuardedCopies copies;
    // Being the last thing in readable memory, this area has no second one behind it; the same
    // holds for the two records below. Only the records are guarded here, while the pixels and
    // channel pointers are ordinary memory.
    const area_info* area =
        copies.Of(area_info{{0, 0, 8, 4}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}});
    const bandbmp_info* record = copies.Of(bandbmp_info{pixels.data(), 32, 0});
    const bandbmp_info2* record2 = copies.Of(bandbmp_info2{channels.data(), 32, 0});
    // Five is one more than the print mode allows, first for the areas and then for the records.
    for (const auto& [areas, records] : {std::pair(5, 1), std::pair(1, 5)}) {
        SCOPED_TRACE(testing::Message() << areas << " areas, " << records << " records");
        EXPECT_EQ(Kova().BandOut(host.handle, areas, area, records, record), KOVA_ERR_PARAM_OUTRANGE);
        EXPECT_EQ(Kova().BandOut2(host.handle, areas, area, records, record2, 0), KOVA_ERR_PARAM_OUTRANGE);
    }
    // The band calls read a record for each image, and no more.
    EXPECT_EQ(Kova().BandOut(host.handle, 1, area, 2, record), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(Kova().BandOut2(host.handle, 1, area, 2, record2, 0), KOVA_ERR_PARAM_OUTRANGE);
    // After all the refusals the page must still accept a correct band.
    EXPECT_EQ(Kova().BandOut2(host.handle, 1, area, 1, record2, 0), KOVA_OK);
    EXPECT_EQ(host.EndPage(), KOVA_OK);
}

TEST(BandDumps, HoldEachPagesInputByPageRepeatAndChannel) {
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, LogCallsAndData);
    // Numbers the samples in the order in which interleaved pixels lie in memory. Two by three
    // pixels with four channels take the 24 letters from a to x; the last is x = 1, y = 2, channel
    // 3, which gives 16 + 4 + 3 = 23, the letter x. Channel 1 alone holds b, f, j, n, r and v.
    const auto letters = [](int32_t x, int32_t y, int32_t channel) { return 'a' + 8 * y + 4 * x + channel; };
    const TestPage interleaved = {{{InkFormat(4), 2, 3, letters}}};
    ImageFormat planar = InkFormat(4);
    planar.planar = true;

    host.StartJob();
    host.PrintPage(interleaved, {2});
    // From here on the page number stays at 2 and the repeat number counts: the next page is
    // dumped as p2_r1 and, after DoRepeat, the one after it as p2_r2.
    Kova().StartRepeatMode(host.handle);
    host.PrintPage(interleaved);
    Kova().DoRepeat(host.handle);
    // Sent as planes, this page gets one file for each channel instead of a single interleaved
    // one.
    ASSERT_EQ(host.PrintPage({{{planar, 2, 3, letters}}}), KOVA_OK);

    EXPECT_EQ(DumpNames(host),
              std::vector<std::string>({"IMG_p1_i0.dat", "IMG_p2_r1_i0.dat", "IMG_p2_r2_i0_c0.dat",
                                        "IMG_p2_r2_i0_c1.dat", "IMG_p2_r2_i0_c2.dat", "IMG_p2_r2_i0_c3.dat"}));
    EXPECT_EQ(host.Log("IMG_p1_i0.dat"), "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(host.Log("_c1.dat"), "bfjnrv");
}

TEST(BandDumps, CopyOnlyTheBandsOwnBytesOfEachLine) {
    constexpr int32_t SIZE = 64;
    ImageFormat planar = InkFormat(4);
    planar.planar = true;
    struct Case {
        ImageFormat format;
        int32_t left;
        std::vector<int32_t>
            channel_order;  // interleaved pixels through KOVA_BandOut2, with the channels in this order
    };
    // The band is the image's last columns, and each plane ends with the band's last pixel.
    const Case cases[] = {
        {{}, SIZE - 1, {}}, {{}, SIZE - 1, {2, 1, 0, 3}}, {planar, SIZE - 1, {}}, {DotFormat(4, 2), SIZE - 4, {}}};
    for (const auto& [format, left, channel_order] : cases) {
        const TestPage page = {{HostImage(format, SIZE, SIZE, Noise(256))}};
        const bool interleaved = !format.planar;
        const int32_t step = page.images[0].Info().bytes_for_next_pixel;
        // A negative step counts bits per pixel and is rounded up to whole bytes: at -2, four
        // pixels take (8 + 7) / 8 = 1 byte. A positive step counts bytes, so 64 pixels of 4 bytes
        // take 256.
        const auto bytes = [&](int32_t pixels) { return step < 0 ? (pixels * -step + 7) / 8 : pixels * step; };
        const int32_t stride = bytes(SIZE);
        const int32_t own = bytes(SIZE - left);
        SCOPED_TRACE(testing::Message() << step << ", " << channel_order.size() << " channels reordered");

        GuardedCopies copies;
        std::vector<std::vector<uint8_t>> planes(interleaved ? 1 : 4, std::vector<uint8_t>(size_t{SIZE} * stride));
        std::vector<const uint8_t*> band_planes;
        for (uint8_t first = 0; auto& plane : planes) {
            // Each plane counts up from its own start, 7, then 14, 21 and 28, wrapping at 256, so
            // that planes dumped in the wrong order are noticed.
            std::iota(plane.begin(), plane.end(), first += 7);
            // Points at the band's first pixel, near the end of the first line. With 4-byte pixels
            // the band starts at byte 252, and its last line starts at 252 + 63 * 256 = 16380 and
            // ends at 16384, exactly where readable memory ends. Copying a full stride from the
            // last line would fault.
            band_planes.push_back(copies.Of(std::span<const uint8_t>(plane)) + stride - own);
        }

        HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, LogCallsAndData);
        ASSERT_EQ(host.StartJob(), KOVA_OK);
        ASSERT_EQ(host.StartPage(page), KOVA_OK);
        const area_info area = {{left, 0, SIZE, SIZE}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
        if (!channel_order.empty()) {
            std::vector<const uint8_t*> channels;
            // Only the pointers are swapped. The dump is still expected in the order of the
            // memory, since the comparison below uses the plane as it was filled.
            for (const int32_t channel : channel_order) channels.push_back(band_planes[0] + channel);
            const bandbmp_info2 record = {channels.data(), stride, 0};
            EXPECT_EQ(Kova().BandOut2(host.handle, 1, &area, 1, &record, 0), KOVA_OK);
        } else if (interleaved) {
            const bandbmp_info record = {band_planes[0], stride, 0};
            // Counts that no band may have are refused before their records are read, and so are not dumped.
            const area_info* last_area = copies.Of(area);
            const bandbmp_info* last_record = copies.Of(record);
            // These two refused calls must add nothing to the dump: the file is compared as a
            // whole below and has room for just the one accepted band.
            EXPECT_EQ(Kova().BandOut(host.handle, 1000, last_area, 1, last_record), KOVA_ERR_PARAM_OUTRANGE);
            EXPECT_EQ(Kova().BandOut(host.handle, 1, last_area, 1000, last_record), KOVA_ERR_PARAM_OUTRANGE);
            EXPECT_EQ(Kova().BandOut(host.handle, 1, &area, 1, &record), KOVA_OK);
        } else {
            const bandbmp_info2 record = {band_planes.data(), stride, 0};
            EXPECT_EQ(Kova().BandOut2(host.handle, 1, &area, 1, &record, 0), KOVA_OK);
        }
        EXPECT_EQ(host.EndPage(), KOVA_OK);

        // Each line keeps its length in the dump, but for the last, with which the host's memory may end; what lies
        // beyond the band's pixels is not the band's.
        for (int32_t channel = 0; const std::vector<uint8_t>& plane : planes) {
            std::string expected;
            for (int32_t y = 0; y < SIZE; ++y) {
                // The start of the band's own bytes in line y, counted back from the end of that
                // line.
                const auto line = plane.begin() + (y + 1) * stride - own;
                expected += std::string(line, line + own);
                // The rest of the stride is filled with zeros, except after the last line. With
                // 4-byte pixels the file is 63 * 256 + 4 = 16132 bytes long.
                if (y + 1 < SIZE) expected += std::string(static_cast<size_t>(stride - own), '\0');
            }
            const std::string name = interleaved ? "_i0.dat" : "_i0_c" + std::to_string(channel++) + ".dat";
            EXPECT_EQ(host.Log(name), expected) << name;
        }
    }
}

TEST(BandDumps, HoldNoMoreThanTheHostsBufferMust) {
    // One line of a band whose stride reaches far beyond it, and beyond the host's memory.
    const TestPage page = {{HostImage(InkFormat(4), 8, 1, Noise(256))}};
    const std::string pixels(page.images[0].Line(0)[0], page.images[0].Line(0)[0] + 32);
    GuardedCopies copies;
    // Exactly the 32 bytes of 8 pixels with 4 channels, with nothing readable after them.
    const uint8_t* first = copies.Of(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pixels.data()), 32));
    const std::array<const uint8_t*, 4> line = {first, first + 1, first + 2, first + 3};
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, LogCallsAndData);
    ASSERT_EQ(host.StartJob(), KOVA_OK);
    ASSERT_EQ(host.StartPage(page), KOVA_OK);
    const area_info area = {{0, 0, 8, 1}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    // The stride only says where a next line would start, and a band of one line has none. A dump
    // that used it as a length would read past the 32 bytes or try to write a file of 2 GB.
    const bandbmp_info record = {line[0], INT32_MAX, 0};
    const bandbmp_info2 record2 = {line.data(), INT32_MAX, 0};
    EXPECT_EQ(Kova().BandOut(host.handle, 1, &area, 1, &record), KOVA_OK);
    EXPECT_EQ(host.Log("_i0.dat"), pixels);
    EXPECT_EQ(host.EndPage(), KOVA_OK);
    // The first band filled the page, so the second form of the call needs a page of its own, and
    // its dump is looked up under p2.
    ASSERT_EQ(host.StartPage(page), KOVA_OK);
    EXPECT_EQ(Kova().BandOut2(host.handle, 1, &area, 1, &record2, 0), KOVA_OK);
    EXPECT_EQ(host.Log("p2_i0.dat"), pixels);
    EXPECT_EQ(host.EndPage(), KOVA_OK);
}

TEST(BandDumps, HoldOnlyTheImagesRowsOfASampledBandThatReachesBelowIt) {
    // Sampling every other row, 32 rows hold each of 63 and of 64.
    constexpr int32_t WIDTH = 8;
    const HostImage image(InkFormat(4), WIDTH, 63, Noise(256));
    const int32_t stride = image.Stride();
    GuardedCopies copies;
    // Exactly 63 lines are readable, although the area below claims 64.
    const uint8_t* pixels = copies.Of(std::span(image.Line(0).front(), size_t{63} * stride));
    const std::array<const uint8_t*, 4> channels = {pixels, pixels + 1, pixels + 2, pixels + 3};
    const area_info area = {{0, 0, WIDTH, 64}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    const bandbmp_info2 record = {channels.data(), stride, 0};
    // The plus turns the lambda into a plain function pointer, so that both elements of the list
    // have one type. The second setup does nothing and shows that the band is accepted without
    // dumps as well.
    for (const auto logging : {LogCallsAndData, +[](TestHost&) {}}) {
        TestHost host;
        logging(host);
        ASSERT_EQ(host.Create(), KOVA_OK);
        ASSERT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_MODE, {KOVA_INK_AMOUNT_ESTIMATE}), KOVA_OK);
        // With one pixel skipped after each one taken, rows 0, 2 and so on up to 62 are read. That
        // makes 32 rows for a height of 63 as well as of 64, which is why the surplus row does not
        // get the band refused.
        ASSERT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, {1}), KOVA_OK);
        ASSERT_EQ(host.StartJob(), KOVA_OK);
        ASSERT_EQ(host.StartPage(TestPage{{image}}), KOVA_OK);
        EXPECT_EQ(Kova().BandOut2(host.handle, 1, &area, 1, &record, 0), KOVA_OK);
        // The dump ends with the image's last row: 63 lines, not the 64 of the area. Without logs
        // there is no such file and the text is empty.
        EXPECT_EQ(host.Log("_i0.dat"), logging == LogCallsAndData ? std::string(pixels, pixels + 63 * stride) : "");
    }
}

TEST(BandDumps, LeaveOutBandsThatTheChecksRefuseWithTheSameCodeAsWithoutDumps) {
    constexpr int32_t WIDTH = 8;
    struct Case {
        int32_t image_height;
        int32_t host_rows;  // from the first band's top, where the host's memory ends
        std::vector<std::pair<int32_t, int32_t>> bands;
    };
    // The last band of each reaches below the image.
    const Case cases[] = {{64, 64, {{0, 64}, {64, 96}}}, {64, 64, {{0, 65}}}, {40, 10, {{30, 94}}}};
    for (const auto& [height, host_rows, bands] : cases) {
        const HostImage image({}, WIDTH, height, Noise(256));
        const TestPage page = {{image}};
        const int32_t stride = image.Stride();
        const auto top = bands.front().first;
        GuardedCopies copies;
        const uint8_t* pixels = copies.Of(std::span(image.Line(top).front(), size_t(host_rows * stride)));
        for (const bool second_form : {false, true}) {
            SCOPED_TRACE(testing::Message() << height << " rows, " << bands.size() << " bands, form " << second_form);
            std::vector<std::vector<KovaErrorCode>> runs;
            for (const auto logging : {LogCallsAndData, +[](TestHost&) {}}) {
                // Refers to the newest element only. The next pass adds another one, which may
                // move the vector's contents, so the reference must not be kept beyond its pass.
                std::vector<KovaErrorCode>& codes = runs.emplace_back();
                HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, logging);
                ASSERT_EQ(host.StartJob(), KOVA_OK);
                ASSERT_EQ(host.StartPage(page), KOVA_OK);
                for (const auto& [band_top, band_bottom] : bands) {
                    const area_info area = {{0, band_top, WIDTH, band_bottom},
                                            {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
                    // In the first case the second band gets a pointer to the very end of readable
                    // memory, so that reading any of it would fault.
                    const uint8_t* first = pixels + (band_top - top) * stride;
                    const std::array<const uint8_t*, 4> channels = {first, first + 1, first + 2, first + 3};
                    const bandbmp_info record = {first, stride, 0};
                    const bandbmp_info2 record2 = {channels.data(), stride, 0};
                    codes.push_back(second_form ? Kova().BandOut2(host.handle, 1, &area, 1, &record2, 0)
                                                : Kova().BandOut(host.handle, 1, &area, 1, &record));
                }
                EXPECT_EQ(codes.back(), KOVA_ERR_PARAM_OUTRANGE);
                // Only the bands that were accepted are in the dump.
                if (logging == LogCallsAndData) {
                    // A single band is the refused one and leaves nothing. With two bands, the 64
                    // lines of the first remain and the second adds none.
                    EXPECT_EQ(host.Log("_i0.dat").size(), bands.size() == 1 ? 0 : size_t(64 * stride));
                }
            }
            // The first run had dumps and the second had none; each band must get the same code in
            // both.
            EXPECT_EQ(runs[0], runs[1]);
        }
    }
}

TEST(BandDumps, PassOverBandsThatCannotBeRead) {
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, LogCallsAndData);
    const std::vector<uint8_t> line(8);
    // At four bytes a pixel, the 8 bytes of line hold the second area but by far not the 100 rows
    // of the first. The records below pair them with a null pointer, a negative stride and the
    // area indexes 1, 2 and -1, of which the last two name no area.
    const area_info areas[] = {{{0, 0, 2, 100}}, {{0, 0, 2, 1}}};
    for (const bandbmp_info record : {bandbmp_info{nullptr, 8, 0},
                                      {line.data(), -8, 0},
                                      {line.data(), 8, 1},
                                      {line.data(), 8, 2},
                                      {line.data(), 8, -1}})
        EXPECT_EQ(Kova().BandOut(host.handle, 2, areas, 1, &record), KOVA_ERR_SEQUENCE);
    EXPECT_TRUE(DumpNames(host).empty());
}

TEST(CallbackLog, DescribesAndDumpsThePlanes) {
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_HALFTONE, LogCallsAndData);
    // Only channel 1 has dots: level 1 throughout the first row and level 2 throughout the second.
    // At two bits a pixel, 8 pixels take 2 bytes, so the rows become 55 55 and AA AA.
    PrintJob(host,
             {{{DotFormat(4, 2), 8, 2, [](int32_t, int32_t y, int32_t channel) { return channel == 1 ? y + 1 : 0; }}}});
    EXPECT_TRUE(Has(host.Log("HTO.log"),
                    "\t ink_num = 4\n\t p_ink_order = 201 202 203 200 \n"
                    "\t p_data_rect = {left = 0, top = 0, right = 8, bottom = 2}\n\t bit_per_pixel = 2\n"
                    "\t bytes_for_next_line = 2\n\t layer_number = 0\n\n"));
    EXPECT_EQ(host.Log("HTO_p1_g0_c1.dat"), "\x55\x55\xAA\xAA");
}

TEST(Diagnostics, OfAllThreeLibrariesLeaveThePrintersBytesAlone) {
    const TestPage page = {{RgbPhotograph(16, 20)}};
    HostInMode quiet(MODE_LAYERED);
    HostInMode verbose(MODE_LAYERED, KOVA_SPOOL_BYTES, [](TestHost& host) {
        host.EnableLogs();
        host.EnableDumps();
        host.printer.ini["LogLevel"] = "31";
    });
    // Set on the verbose host alone, so the comparison below also covers a job whose thread count
    // was set against one where it was not.
    verbose.Set(KOVA_PARAM_THREAD_COUNT, {2});
    EXPECT_EQ(PrintJob(verbose, page), PrintJob(quiet, page));
    // Deleted before its files are read, so that whatever is written at the end is there.
    verbose.Delete();

    std::string logs;
    // Joins all the logs, because the checks below ask only whether an entry exists and not which
    // file has it.
    for (const std::string& name : verbose.directory.Find(".log")) logs += verbose.directory.ReadText(name);
    EXPECT_TRUE(Has(logs, "[HTIF_Initialize]"));
    EXPECT_TRUE(Has(logs, "[MWIF_Initialize]"));
    EXPECT_FALSE(verbose.directory.Find(".RAW").empty());
    // Passes if the file is missing as well as if it is empty.
    EXPECT_EQ(verbose.Log("ErrStrInfo.log"), "");
    EXPECT_TRUE(quiet.directory.Find(".log").empty());
}

TEST(Diagnostics, ThatCannotBeWrittenNeitherHoldUpTheJobNorChangeItsBytes) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not keep files out of it on Windows";
#else
    const TestPage page = {{RgbPhotograph(32, 24)}};
    HostInMode quiet(MODE_LAYERED);
    // Printed once without any logs, before the process changes its user; each level below must
    // reproduce these bytes.
    const std::vector<uint8_t> reference = PrintJob(quiet, page);

    for (const char* level : {"0", "4", "23"}) {
        SCOPED_TRACE(level);
        TestHost host;
        // The printer's files go beside the log folder, written by the job's user.
        std::filesystem::permissions(host.directory.Path(), std::filesystem::perms::all);
        const std::string logs = host.directory.Path("logs");
        std::filesystem::create_directory(logs);
        // Taking away the right to write is a step of its own after the folder exists. Reading and
        // entering stay allowed, so that is_empty can look inside at the end.
        std::filesystem::permissions(logs, std::filesystem::perms(0555));
        host.printer.ini["OR"] = logs;
        host.printer.ini["LogLevel"] = level;

        // Declared after host and so destroyed before it: the first user is back by the time the
        // host goes away and the next level sets up its folders. It must also come after the
        // permission changes above, which an unprivileged user could not make.
        const UnprivilegedUser user;
        // Tries the folder instead of asking for the user, which also covers a switch that failed.
        // The stream is a temporary and is closed before the probe is removed.
        if (std::ofstream(logs + "/probe")) {
            std::filesystem::remove(logs + "/probe");
            GTEST_SKIP() << "this user writes to a read-only folder";
        }
        // The time covers creation, the job and the deletion, so that waiting for a log file in
        // any of them counts.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(host.Create(), KOVA_OK);
        ASSERT_EQ(host.Set(KOVA_PARAM_PRINT_MODE, {MODE_LAYERED}), KOVA_OK);
        EXPECT_EQ(PrintJob(host, page), reference);
        EXPECT_EQ(host.Delete(), KOVA_OK);
        // A hang check: every entry used to wait a second for its file.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // Confirms that the folder really kept the logs out; otherwise the checks above would say
        // nothing about logs that cannot be written.
        EXPECT_TRUE(std::filesystem::is_empty(logs));
    }
#endif
}

}  // namespace
}  // namespace kova::test
