// Layered printing while memory runs out in one call of a job. The three libraries take this program's operator new,
// which refuses on demand; the host allocates nothing while the job runs.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "tests/support/replaced_operator_new.h"
#include "tests/support/summed_spool.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

struct Setup {
    int32_t mode;
    bool spool_buffer;
    bool logs;
};

std::ostream& operator<<(std::ostream& out, const Setup& setup) {
    return out << "mode " << setup.mode << (setup.spool_buffer ? ", spool buffer" : "") << (setup.logs ? ", logs" : "");
}

// The calls of a job after its creation, in order.
enum class Call { StartJob, StartPage, Band, EndPage, EndJob };

// A job of two pages of three bands of 256 x 96 RGB pixels on one instance. One call meets a refused allocation:
// the `granted`th after the call began, counted from 0.
class LayeredJob {
public:
    static constexpr int32_t PAGES = 2, BANDS = 3, WIDTH = 256, BAND_HEIGHT = 96;

    explicit LayeredJob(const Setup& setup) : m_Setup(setup) {
        m_Printer.ini["HT_ThreadNum"] = "2";
        m_Printer.ini["MW_SpoolBufferSize"] = setup.spool_buffer ? "1" : "0";
        if (setup.logs) m_Printer.ini["OR"] = m_Directory.Path();
        m_Ini = m_Printer.Write(m_Directory.Path());
    }

    // Which call, by its place among the calls of the job, meets the refusal.
    struct Refusal {
        int32_t call = -1;
        int64_t granted = -1;
    };

    struct Result {
        KovaErrorCode refused_call = KOVA_OK;  // the call that met the refusal
        KovaErrorCode made_again = KOVA_OK;    // the same call once more, when it failed
        KovaErrorCode end_job = KOVA_OK;
        int64_t allocations = 0;  // during the call that met the refusal, the refused one included
        SummedSpool job;
    };

    Result Run(Refusal refusal) {
        const KovaLibrary& kova = Kova();
        Result result;
        KovaHandle handle = nullptr;
        EXPECT_EQ(kova.CreateInstance2(&handle, m_Ini.c_str(), KOVA_SPOOL_BYTES, SummedSpool::Callback(), &result.job),
                  KOVA_OK);
        EXPECT_EQ(kova.SetValue(handle, KOVA_PARAM_PRINT_MODE, &m_Setup.mode, 1), KOVA_OK);

        int32_t place = 0;
        const auto call = [&](Call which, int32_t band) {
            const auto make = [&] { return Make(handle, which, band); };
            if (place++ != refusal.call) return make();
            const int64_t requests_before = AllocationRequests();
            RefuseAllocationAfter(refusal.granted);
            result.refused_call = make();
            RefuseAllocationAfter(-1);
            result.allocations = AllocationRequests() - requests_before;
            if (result.refused_call != KOVA_OK) result.made_again = make();
            return result.refused_call;
        };
        call(Call::StartJob, 0);
        for (int32_t page = 0; page < PAGES; ++page) {
            call(Call::StartPage, 0);
            for (int32_t band = 0; band < BANDS; ++band) call(Call::Band, band);
            call(Call::EndPage, 0);
        }
        result.end_job = call(Call::EndJob, 0);
        EXPECT_EQ(kova.DeleteInstance(handle), KOVA_OK);
        return result;
    }

    // The place of a call in the job.
    static int32_t PlaceOf(int32_t page, Call which, int32_t band = 0) {
        const int32_t in_page = which == Call::StartPage ? 0 : which == Call::Band ? 1 + band : 1 + BANDS;
        return 1 + page * (BANDS + 2) + in_page;
    }

private:
    KovaErrorCode Make(KovaHandle handle, Call which, int32_t band) {
        const KovaLibrary& kova = Kova();
        switch (which) {
            case Call::StartJob: return kova.StartJob(handle);
            case Call::StartPage: return StartRecordedPage(handle, m_Records);
            case Call::Band: return kova.BandOut(handle, 1, &m_Areas[band], 1, &m_Bands[band]);
            case Call::EndPage: return kova.EndPage(handle, 1);
            case Call::EndJob: return kova.EndJob(handle);
        }
        return KOVA_ERR_INTERNAL;
    }

    static area_info Area(int32_t band) {
        return {{0, band * BAND_HEIGHT, WIDTH, (band + 1) * BAND_HEIGHT},
                {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    }

    bandbmp_info Band(int32_t band) const {
        return {m_Page.images[0].Line(band * BAND_HEIGHT)[0], m_Page.images[0].Stride(), 0};
    }

    Setup m_Setup;
    TempDirectory m_Directory;
    samples::SamplePrinter m_Printer = BuiltSamplePrinter();
    std::string m_Ini;
    const TestPage m_Page = {{RgbPhotograph(WIDTH, BANDS* BAND_HEIGHT)}};
    PageRecords m_Records{m_Page};
    const std::array<area_info, BANDS> m_Areas = {Area(0), Area(1), Area(2)};
    const std::array<bandbmp_info, BANDS> m_Bands = {Band(0), Band(1), Band(2)};
};

// A call that survived the refusal changed nothing, and a job that ends well printed what it prints without it.
// Whatever cannot be made again leaves a job that does not end well.
void ExpectTheJobOrItsEnd(const LayeredJob::Result& result, const SummedSpool& fault_free) {
    if (result.refused_call == KOVA_OK) {
        EXPECT_EQ(result.end_job, KOVA_OK);
    }
    if (result.end_job == KOVA_OK) {
        EXPECT_EQ(result.job, fault_free);
    }
}

class LayeredOutOfMemory : public testing::TestWithParam<Setup> {};

// Each allocation in turn of the first two bands and of the start of the second page.
TEST_P(LayeredOutOfMemory, GivesTheJobOnceOrEndsItForEveryRefusalInABandOrAPageStart) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    LayeredJob job(GetParam());
    const SummedSpool fault_free = job.Run({}).job;
    for (const int32_t place : {LayeredJob::PlaceOf(0, Call::Band, 0), LayeredJob::PlaceOf(0, Call::Band, 1),
                                LayeredJob::PlaceOf(1, Call::StartPage)}) {
        const int64_t allocations = job.Run({place, INT64_MAX}).allocations;
        ASSERT_GT(allocations, 0);
        for (int64_t granted = 0; granted < allocations; ++granted) {
            SCOPED_TRACE(testing::Message() << GetParam() << ", call " << place << ", allocation " << granted);
            ExpectTheJobOrItsEnd(job.Run({place, granted}), fault_free);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SampleModes, LayeredOutOfMemory,
                         testing::Values(Setup{samples::MODE_SCREENED, false, false},
                                         Setup{samples::MODE_SCREENED, true, true},
                                         Setup{samples::MODE_DIFFUSED, true, false},
                                         Setup{samples::MODE_LAYERED, false, true}));

}  // namespace
}  // namespace kova::test
