// The three libraries take this program's operator new, which fails on demand.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/replaced_operator_new.h"
#include "tests/support/summed_spool.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

using Spooled = SummedSpool;

// One job on one instance, made without any allocation by the host.
class Job {
public:
    Job() {
        m_Printer.ini["HT_ThreadNum"] = "2";
        m_Printer.ini["MW_SpoolBufferSize"] = "1";
        m_Ini = m_Printer.Write(m_Directory.Path());
    }

    // The first failure; the instance is deleted in any case.
    KovaErrorCode Run() {
        const KovaLibrary& kova = Kova();
        const int32_t mode = samples::MODE_DIFFUSED;
        const area_info area = {{0, 0, 16, 17}, {KOVA_NO_CLIP}};
        KovaHandle handle = nullptr;
        checksum = 0;
        const int64_t requests_before = AllocationRequests();

        KovaErrorCode code = kova.CreateInstance2(&handle, m_Ini.c_str(), KOVA_SPOOL_BYTES,
                                                  reinterpret_cast<KovaCallback>(Spool), &checksum);
        if (!code) code = kova.SetValue(handle, KOVA_PARAM_PRINT_MODE, &mode, 1);
        if (!code) code = kova.StartJob(handle);
        if (!code) code = StartRecordedPage(handle, m_Records);
        if (!code) code = kova.BandOut(handle, 1, &area, 1, &m_Band);
        if (!code) code = kova.EndPage(handle, 1);
        if (!code) code = kova.EndJob(handle);

        allocations = AllocationRequests() - requests_before;
        RefuseAllocationAfter(-1);
        if (handle) {
            EXPECT_EQ(kova.DeleteInstance(handle), KOVA_OK);
        }
        return code;
    }

    uint32_t checksum = 0;
    int64_t allocations = 0;  // up to the end of the job, so without the deletion

private:
    static int32_t KOVA_CALL Spool(void* user_data, const uint8_t* bytes, int32_t length) {
        auto& sum = *static_cast<uint32_t*>(user_data);
        for (int32_t i = 0; i < length; ++i) sum = sum * 31 + bytes[i];
        return 1;
    }

    TempDirectory m_Directory;
    samples::SamplePrinter m_Printer = BuiltSamplePrinter();
    std::string m_Ini;
    const TestPage m_Page = {{{InkFormat(4), 16, 17, Noise(256)}}};
    PageRecords m_Records{m_Page};
    const bandbmp_info m_Band = {m_Page.images[0].Line(0)[0], m_Page.images[0].Stride(), 0};
};

TEST(OutOfMemory, FailsACallOrChangesNothing) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    // Every allocation of the job fails in turn while there are no more than this; beyond, an even sample of them.
    constexpr int64_t MOST_TRIALS = 20000;

    Job job;
    ASSERT_EQ(job.Run(), KOVA_OK);
    const uint32_t expected = job.checksum;
    job.Run();
    const int64_t allocations = job.allocations;

    int64_t refusals = 0;
    for (int64_t failing = 0; failing < allocations; failing += allocations / MOST_TRIALS + 1) {
        RefuseAllocationAfter(failing);
        const KovaErrorCode code = job.Run();
        refusals += code != KOVA_OK;
        EXPECT_TRUE(code != KOVA_OK || job.checksum == expected) << "allocation " << failing;
    }
    // A failure gives the memory category or the code of the step that it stopped, such as the halftone engine's job
    // start, which folds every failure into one code. A few, such as the spool ring's, are survived.
    EXPECT_GT(refusals, allocations / 2);
}

// What a job of page images sent, and what it did in the band whose allocation was refused.
struct RefusedBand {
    KovaErrorCode band = KOVA_OK;
    bool sent_at_band = false;  // bytes reached the host during the band call
    bool lost = false;          // refused once bytes had left, which the job cannot take back
    int64_t band_allocations = 0;
    Spooled job;
};

// An instance that spools page images into `job`, with a job and a page started.
KovaHandle StartPageImage(const std::string& ini, int32_t mode, PageRecords& records, int32_t image_count,
                          Spooled& job) {
    const KovaLibrary& kova = Kova();
    KovaHandle handle = nullptr;
    EXPECT_EQ(kova.CreateInstance2(&handle, ini.c_str(), KOVA_SPOOL_PAGE_IMAGE, SummedSpool::Callback(), &job),
              KOVA_OK);
    EXPECT_EQ(kova.SetValue(handle, KOVA_PARAM_PRINT_MODE, &mode, 1), KOVA_OK);
    EXPECT_EQ(kova.StartJob(handle), KOVA_OK);
    EXPECT_EQ(kova.StartPage(handle, &records.base, image_count, records.images.data(), 1, records.conversions.data()),
              KOVA_OK);
    return handle;
}

// Without `end_page` the page has been ended. A lost job fails both calls.
void EndPageImage(KovaHandle handle, bool end_page = true, bool lost = false) {
    const KovaLibrary& kova = Kova();
    const KovaErrorCode expected = lost ? KOVA_ERR_MEMORY : KOVA_OK;
    if (end_page) {
        EXPECT_EQ(kova.EndPage(handle, 1), expected);
    }
    EXPECT_EQ(kova.EndJob(handle), expected);
    EXPECT_EQ(kova.DeleteInstance(handle), KOVA_OK);
}

// The band call with the request after `granted` refused (none when negative), and once more when it failed and
// `again`.
void RefuseInBand(int64_t granted, bool again, RefusedBand& result, const std::function<KovaErrorCode()>& band) {
    const Spooled before = result.job;
    const int64_t requests_before = AllocationRequests();
    RefuseAllocationAfter(granted);
    result.band = band();
    RefuseAllocationAfter(-1);
    result.band_allocations = AllocationRequests() - requests_before;
    result.sent_at_band = result.job != before;
    result.lost = result.band == KOVA_ERR_MEMORY && result.sent_at_band;
    if (result.band && again) {
        EXPECT_EQ(band(), result.lost ? KOVA_ERR_MEMORY : KOVA_OK);
    }
}

// The first band of a page image of two images, while memory runs out. The host allocates nothing meanwhile.
class PageImageBand {
public:
    PageImageBand() { m_Ini = m_Printer.Write(m_Directory.Path()); }

    // The band goes with the request after `granted` refused; a refused band is sent again when `again`. Without
    // `band` the page has none.
    RefusedBand Run(int64_t granted, bool again, bool band = true) {
        RefusedBand result;
        const KovaHandle handle = StartPageImage(m_Ini, samples::MODE_SCREENED, m_Records, 2, result.job);
        if (band) {
            RefuseInBand(granted, again, result, [&] { return Kova().BandOut2(handle, 2, m_Areas, 2, m_Bands, 0); });
        }
        EndPageImage(handle, true, result.lost);
        return result;
    }

private:
    static constexpr int32_t WIDTH = 16, HEIGHT = 8;
    TempDirectory m_Directory;
    samples::SamplePrinter m_Printer = BuiltSamplePrinter();
    std::string m_Ini;
    const TestPage m_Page = {
        {{{.planar = true}, WIDTH, HEIGHT, Noise(256, 1)}, {{.planar = true}, WIDTH, HEIGHT, Noise(256, 2)}}};
    PageRecords m_Records{m_Page};
    const std::vector<const uint8_t*> m_Channels[2] = {m_Page.images[0].Line(0), m_Page.images[1].Line(0)};
    // The second image's band is the wider, so that laying it out takes more memory than the first one's.
    const area_info m_Areas[2] = {{{0, 0, WIDTH / 2, HEIGHT}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}},
                                  {{0, 0, WIDTH, HEIGHT}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}}};
    const bandbmp_info2 m_Bands[2] = {{m_Channels[0].data(), m_Page.images[0].Stride(), 0},
                                      {m_Channels[1].data(), m_Page.images[1].Stride(), 1}};
};

// A band that was refused before it sent a byte leaves nothing for the page's end, and prints once when sent again.
TEST(OutOfMemory, LeavesNothingOfAPageImageBandThatItRefused) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    PageImageBand job;
    const RefusedBand printed = job.Run(-1, false);
    const Spooled once = printed.job;
    const Spooled without = job.Run(-1, false, false).job;
    const int64_t allocations = printed.band_allocations;
    int64_t refusals = 0;
    for (int64_t granted = 0; granted < allocations; ++granted) {
        for (const bool again : {false, true}) {
            const RefusedBand result = job.Run(granted, again);
            if (result.band == KOVA_OK || result.sent_at_band) continue;
            ++refusals;
            EXPECT_EQ(result.job, again ? once : without) << "allocation " << granted << (again ? ", sent again" : "");
        }
    }
    EXPECT_GT(refusals, 0);
}

// A page image of one RGB image in bands, one of which meets a refused allocation. The host allocates nothing
// meanwhile.
class PageImagePage {
public:
    struct Setting {
        int32_t mode;
        bool spool_buffer;  // with it, and more than one thread to compress
        bool logs;
    };

    // The bands are this high, in turn from line 0.
    PageImagePage(const Setting& setting, std::vector<int32_t> heights) : m_Heights(std::move(heights)) {
        m_Printer.ini["MW_SpoolBufferSize"] = setting.spool_buffer ? "1" : "0";
        m_Printer.ini["HT_ThreadNum"] = setting.spool_buffer ? "3" : "1";
        if (setting.logs) m_Printer.ini["OR"] = m_Directory.Path();
        m_Ini = m_Printer.Write(m_Directory.Path());
        m_Mode = setting.mode;
        int32_t top = 0;
        for (const int32_t height : m_Heights) {
            m_Areas.push_back(
                {{0, top, WIDTH, top + height}, {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}});
            m_Bands.push_back({m_Page.images[0].Line(top)[0], m_Page.images[0].Stride(), 0});
            top += height;
        }
    }

    static constexpr int64_t LEFT_OUT = -2;

    // Band `refused` goes with the request after `granted` refused (none when negative); a refused band is sent again
    // when `again`. A band LEFT_OUT is not sent at all. The band after the last is the page's end, always made again.
    RefusedBand Run(size_t refused, int64_t granted, bool again) {
        RefusedBand result;
        const KovaHandle handle = StartPageImage(m_Ini, m_Mode, m_Records, 1, result.job);
        for (size_t band = 0; band < m_Bands.size(); ++band) {
            const auto send = [&] { return Kova().BandOut(handle, 1, &m_Areas[band], 1, &m_Bands[band]); };
            if (band != refused) {
                EXPECT_EQ(send(), KOVA_OK);
            } else if (granted != LEFT_OUT) {
                RefuseInBand(granted, again, result, send);
            }
        }
        const bool ends_refused = refused == m_Bands.size();
        if (ends_refused) RefuseInBand(granted, true, result, [&] { return Kova().EndPage(handle, 1); });
        EndPageImage(handle, !ends_refused, result.lost);
        return result;
    }

    // Refuses each allocation of band `refused` in turn: a refusal sends nothing, and the job prints as if the band
    // had not been sent, or, sent again, as if nothing had been refused.
    void ExpectEveryRefusalTakenBack(size_t refused) {
        const RefusedBand printed = Run(refused, -1, false);
        const Spooled without = Run(refused, LEFT_OUT, false).job;
        int64_t refusals = 0;
        for (int64_t granted = 0; granted < printed.band_allocations; ++granted) {
            for (const bool again : {false, true}) {
                const RefusedBand result = Run(refused, granted, again);
                if (result.band == KOVA_OK) continue;
                ++refusals;
                EXPECT_FALSE(result.sent_at_band) << "allocation " << granted;
                EXPECT_EQ(result.job, again ? printed.job : without)
                    << "allocation " << granted << (again ? ", sent again" : "");
            }
        }
        EXPECT_GT(refusals, 0);
    }

private:
    static constexpr int32_t WIDTH = 40;

    TempDirectory m_Directory;
    samples::SamplePrinter m_Printer = BuiltSamplePrinter();
    std::string m_Ini;
    int32_t m_Mode = 0;
    std::vector<int32_t> m_Heights;
    const TestPage m_Page = {{{{}, WIDTH, std::accumulate(m_Heights.begin(), m_Heights.end(), 0), Noise(256, 3)}}};
    PageRecords m_Records{m_Page};
    std::vector<area_info> m_Areas;
    std::vector<bandbmp_info> m_Bands;
};

// Each mode with and without the spool buffer, and with and without logs.
constexpr PageImagePage::Setting PAGE_IMAGE_SETTINGS[] = {
    {samples::MODE_SCREENED, false, false},
    {samples::MODE_SCREENED, true, true},
    {samples::MODE_LAYERED, false, true},
    {samples::MODE_LAYERED, true, false},
};

std::string Describe(const PageImagePage::Setting& setting) {
    return "mode " + std::to_string(setting.mode) + (setting.spool_buffer ? ", spool buffer" : "") +
           (setting.logs ? ", logs" : "");
}

// The 30 lines of the first band wait for a full block, which the refused second band would complete.
TEST(OutOfMemory, KeepsTheHeldLinesOfARefusedPageImageBand) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    for (const PageImagePage::Setting& setting : PAGE_IMAGE_SETTINGS) {
        SCOPED_TRACE(Describe(setting));
        PageImagePage({setting, {30, 50}}).ExpectEveryRefusalTakenBack(1);
    }
}

// The page's end sends the held lines, and, refused before it sent a byte, keeps them for the end made again.
// Only without a spool buffer does the host see at the call's return whether bytes went.
TEST(OutOfMemory, KeepsTheHeldLinesOfARefusedPageImageEnd) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    for (const PageImagePage::Setting& setting : PAGE_IMAGE_SETTINGS) {
        if (setting.spool_buffer) continue;
        SCOPED_TRACE(Describe(setting));
        PageImagePage page({setting, {30}});
        const RefusedBand printed = page.Run(1, -1, true);
        int64_t refusals = 0;
        for (int64_t granted = 0; granted < printed.band_allocations; ++granted) {
            const RefusedBand result = page.Run(1, granted, true);
            // Page commands that went before a refusal are the job's own matter.
            if (result.band == KOVA_OK || result.sent_at_band) continue;
            ++refusals;
            EXPECT_EQ(result.job, printed.job) << "allocation " << granted;
        }
        EXPECT_GT(refusals, 0);
    }
}

// A band of exactly one block announces it only once the whole block has been compressed.
TEST(OutOfMemory, AnnouncesNoPageImageBlockOfARefusedBand) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    for (const PageImagePage::Setting& setting : PAGE_IMAGE_SETTINGS) {
        SCOPED_TRACE(Describe(setting));
        PageImagePage({setting, {64}}).ExpectEveryRefusalTakenBack(0);
    }
}

}  // namespace
}  // namespace kova::test
