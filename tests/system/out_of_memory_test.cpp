// The three libraries take this program's operator new, which fails on demand.
#include <gtest/gtest.h>

#include "tests/support/replaced_operator_new.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

// What a job sent, with the bytes summed up as they come.
struct Spooled {
    uint32_t checksum = 0;
    int64_t bytes = 0;

    bool operator==(const Spooled&) const = default;
};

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
        if (!code)
            code = kova.StartPage(handle, &m_Records.base, 1, m_Records.images.data(), 1, m_Records.conversions.data());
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
#ifdef _WIN32
    GTEST_SKIP() << "each DLL keeps the operator new of its own run-time library, which no program replaces";
#endif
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

// The first band of a page image of two images, while memory runs out. The host allocates nothing meanwhile.
class PageImageBand {
public:
    PageImageBand() { m_Ini = m_Printer.Write(m_Directory.Path()); }

    struct Result {
        KovaErrorCode band = KOVA_OK;
        bool sent_at_band = false;  // bytes reached the host during the band call
        int64_t band_allocations = 0;
        Spooled job;
    };

    // The band goes with the request after `granted` refused; a refused band is sent again when `again`. Without
    // `band` the page has none.
    Result Run(int64_t granted, bool again, bool band = true) {
        const KovaLibrary& kova = Kova();
        const int32_t mode = samples::MODE_SCREENED;
        KovaHandle handle = nullptr;
        Result result;
        EXPECT_EQ(kova.CreateInstance2(&handle, m_Ini.c_str(), KOVA_SPOOL_PAGE_IMAGE,
                                       reinterpret_cast<KovaCallback>(Spool), &result.job),
                  KOVA_OK);
        EXPECT_EQ(kova.SetValue(handle, KOVA_PARAM_PRINT_MODE, &mode, 1), KOVA_OK);
        EXPECT_EQ(kova.StartJob(handle), KOVA_OK);
        EXPECT_EQ(kova.StartPage(handle, &m_Records.base, 2, m_Records.images.data(), 1, m_Records.conversions.data()),
                  KOVA_OK);
        const Spooled before = result.job;
        const int64_t requests_before = AllocationRequests();
        RefuseAllocationAfter(granted);
        if (band) result.band = kova.BandOut2(handle, 2, m_Areas, 2, m_Bands, 0);
        RefuseAllocationAfter(-1);
        result.band_allocations = AllocationRequests() - requests_before;
        result.sent_at_band = result.job.bytes != before.bytes;
        // Bytes that have left cannot be taken back: the job cannot go on.
        const KovaErrorCode later = result.band == KOVA_ERR_MEMORY && result.sent_at_band ? KOVA_ERR_MEMORY : KOVA_OK;
        if (result.band && again) {
            EXPECT_EQ(kova.BandOut2(handle, 2, m_Areas, 2, m_Bands, 0), later);
        }
        EXPECT_EQ(kova.EndPage(handle, 1), later);
        EXPECT_EQ(kova.EndJob(handle), later);
        EXPECT_EQ(kova.DeleteInstance(handle), KOVA_OK);
        return result;
    }

private:
    static int32_t KOVA_CALL Spool(void* user_data, const uint8_t* bytes, int32_t length) {
        auto& job = *static_cast<Spooled*>(user_data);
        for (int32_t i = 0; i < length; ++i) job.checksum = job.checksum * 31 + bytes[i];
        job.bytes += length;
        return 1;
    }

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
#ifdef _WIN32
    GTEST_SKIP() << "each DLL keeps the operator new of its own run-time library, which no program replaces";
#endif
    PageImageBand job;
    const PageImageBand::Result printed = job.Run(-1, false);
    const Spooled once = printed.job;
    const Spooled without = job.Run(-1, false, false).job;
    const int64_t allocations = printed.band_allocations;
    int64_t refusals = 0;
    for (int64_t granted = 0; granted < allocations; ++granted) {
        for (const bool again : {false, true}) {
            const PageImageBand::Result result = job.Run(granted, again);
            if (result.band == KOVA_OK || result.sent_at_band) continue;
            ++refusals;
            EXPECT_EQ(result.job, again ? once : without) << "allocation " << granted << (again ? ", sent again" : "");
        }
    }
    EXPECT_GT(refusals, 0);
}

}  // namespace
}  // namespace kova::test
