// The three libraries take this program's operator new, which fails on demand.
#include <gtest/gtest.h>

#include "tests/support/replaced_operator_new.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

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

}  // namespace
}  // namespace kova::test
