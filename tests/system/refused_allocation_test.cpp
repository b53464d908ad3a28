// A job call whose allocation is refused, made again or followed by the rest of the job. The three libraries take this
// program's operator new, which fails on demand; the host allocates nothing while a refusal is pending.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "samples/command_resource_builder.h"
#include "tests/support/replaced_operator_new.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

// How the bytes reach the host.
struct Road {
    int32_t spool_type = KOVA_SPOOL_BYTES;
    bool ring = false;  // through the spool buffer
    bool logs = false;
};

std::ostream& operator<<(std::ostream& out, const Road& road) {
    return out << "spool type " << road.spool_type << (road.ring ? ", ring" : "") << (road.logs ? ", logs" : "");
}

// What a job sent, summed up as it comes, with the tag of each byte for the tagged callback.
struct Spooled {
    uint32_t checksum = 0;
    int64_t bytes = 0;
    bool refuses = false;             // the host's callback refuses from now on
    bool refuses_allocation = false;  // the first bytes from now on refuse the library's next allocation

    bool operator==(const Spooled& other) const { return checksum == other.checksum && bytes == other.bytes; }

    bool Add(const uint8_t* data, int32_t length, int32_t tag) {
        if (refuses) return false;
        if (std::exchange(refuses_allocation, false)) RefuseAllocationAfter(0);
        checksum = checksum * 31 + static_cast<uint32_t>(tag);
        for (int32_t i = 0; i < length; ++i) checksum = checksum * 31 + data[i];
        bytes += length;
        return true;
    }
};

std::ostream& operator<<(std::ostream& out, const Spooled& spooled) {
    return out << spooled.bytes << " bytes, sum " << spooled.checksum;
}

// The job calls in their order: a job of two pages, each of two bands; the second page is cancelled, where that is
// the same every time.
enum class Call { StartJob, StartPage, Band, EndPage, CancelPage, EndJob };

constexpr std::array JOB_CALLS = {Call::StartJob,  Call::StartPage, Call::Band, Call::Band,       Call::EndPage,
                                  Call::StartPage, Call::Band,      Call::Band, Call::CancelPage, Call::EndJob};

// What became of one job with one refusal.
struct Outcome {
    KovaErrorCode refused = KOVA_OK;  // the refused call
    bool sent_while_refused = false;  // bytes reached the host during it (delivery without the ring only)
    KovaErrorCode again = KOVA_OK;    // the same call made again, when it failed
    std::string again_message;
    KovaErrorCode carried_on = KOVA_OK;  // the first failure of the job's other calls, while it went on
    std::vector<KovaErrorCode> later;    // the job's calls after it, the repeat calls and a new job among them
    std::vector<std::string> later_messages;
    KovaErrorCode queried = KOVA_OK;  // a parameter of a job that failed
    KovaErrorCode deleted = KOVA_OK;
    Spooled job;
};

constexpr int64_t AFTER_FIRST_BYTES = -2;

class RefusedJob {
public:
    // With `commands`, a command resource in place of the printer's. A page whose height is no multiple of 64 lines
    // leaves lines that the page's end sends.
    explicit RefusedJob(const Road& road, const std::vector<uint8_t>& commands = {}, int32_t height = 64)
        : m_Road(road), m_Height(height), m_Page{{{{.planar = true}, WIDTH, height, Noise(256, 3)}}} {
        if (!commands.empty()) m_Printer.files["CR"] = commands;
        if (road.ring) m_Printer.ini["MW_SpoolBufferSize"] = "1";
        if (road.logs) m_Printer.ini["OR"] = m_Directory.Path();
        m_Ini = m_Printer.Write(m_Directory.Path());
    }

    // The allocations of each call of the job, without a refusal.
    std::vector<int64_t> Allocations() {
        std::vector<int64_t> counts;
        Run(-1, 0, [&](size_t, int64_t allocations) { counts.push_back(allocations); });
        return counts;
    }

    Spooled FaultFree() { return Run(-1, 0).job; }

    // Refuses the allocation after `granted` in call `refused_call`, or with AFTER_FIRST_BYTES (without the ring) the
    // first that follows the call's first bytes; a failed call is made again once, and the job goes on to its end.
    Outcome Run(
        size_t refused_call, int64_t granted,
        const std::function<void(size_t, int64_t)>& counted = [](size_t, int64_t) {}) {
        return Run(refused_call, granted, false, counted);
    }

    // With a host that refuses the closing commands of the deletion.
    Outcome Run(
        size_t refused_call, int64_t granted, bool refuses_closing_commands,
        const std::function<void(size_t, int64_t)>& counted = [](size_t, int64_t) {}) {
        const KovaLibrary& kova = Kova();
        Outcome outcome;
        KovaHandle handle = nullptr;
        const int32_t mode = Mode();
        EXPECT_EQ(kova.CreateInstance2(&handle, m_Ini.c_str(), m_Road.spool_type, Callback(), &outcome.job), KOVA_OK);
        EXPECT_EQ(kova.SetValue(handle, KOVA_PARAM_PRINT_MODE, &mode, 1), KOVA_OK);

        size_t band = 0;
        bool failed = false;
        for (size_t index = 0; index < JOB_CALLS.size(); ++index) {
            const auto call = [&] { return Make(handle, JOB_CALLS[index], band); };
            if (index != refused_call || failed) {
                const int64_t before = AllocationRequests();
                const KovaErrorCode code = call();
                counted(index, AllocationRequests() - before);
                if (failed) {
                    outcome.later.push_back(code);
                    outcome.later_messages.push_back(Message(handle));
                } else if (!outcome.carried_on) {
                    outcome.carried_on = code;
                }
            } else {
                // The ring's writer changes `outcome.job` until the job's end.
                const int64_t bytes_before = m_Road.ring ? 0 : outcome.job.bytes;
                const bool after_first_bytes = granted == AFTER_FIRST_BYTES && !m_Road.ring;
                if (after_first_bytes) {
                    outcome.job.refuses_allocation = true;
                } else {
                    RefuseAllocationAfter(granted);
                }
                outcome.refused = call();
                RefuseAllocationAfter(-1);
                if (after_first_bytes) outcome.job.refuses_allocation = false;
                outcome.sent_while_refused = !m_Road.ring && outcome.job.bytes != bytes_before;
                if (outcome.refused) {
                    outcome.again = call();
                    outcome.again_message = Message(handle);
                    failed = outcome.again != KOVA_OK;
                }
            }
            if (JOB_CALLS[index] == Call::Band) ++band;
        }
        if (failed) {
            for (const auto& call : {kova.StartRepeatMode, kova.DoRepeat, kova.EndRepeatMode, kova.StartJob}) {
                outcome.later.push_back(call(handle));
                outcome.later_messages.push_back(Message(handle));
            }
            int32_t mode_read = 0;
            int32_t count = 1;
            outcome.queried = kova.GetValue(handle, KOVA_PARAM_PRINT_MODE, &mode_read, &count);
        }
        if (refuses_closing_commands) outcome.job.refuses = true;
        outcome.deleted = kova.DeleteInstance(handle);
        return outcome;
    }

private:
    int32_t Mode() const {
        return m_Road.spool_type == KOVA_SPOOL_PAGE_IMAGE ? samples::MODE_SCREENED : samples::MODE_DIFFUSED;
    }

    KovaErrorCode Make(KovaHandle handle, Call call, size_t band) {
        const KovaLibrary& kova = Kova();
        switch (call) {
            case Call::StartJob: return kova.StartJob(handle);
            case Call::StartPage: return StartRecordedPage(handle, m_Records);
            case Call::Band: {
                const int32_t top = band % 2 == 0 ? 0 : m_Height / 2;
                const area_info area = {{0, top, WIDTH, band % 2 == 0 ? top + m_Height / 2 : m_Height}, {KOVA_NO_CLIP}};
                const bandbmp_info2 record = {m_Channels[band % 2].data(), m_Page.images[0].Stride(), 0};
                return kova.BandOut2(handle, 1, &area, 1, &record, 0);
            }
            case Call::EndPage: return kova.EndPage(handle, 1);
            // Through the ring a cancelled page loses what of it the writer has not yet delivered, which the writer's
            // pace decides: it ends there.
            case Call::CancelPage: return kova.EndPage(handle, m_Road.ring ? 1 : 0);
            case Call::EndJob: return kova.EndJob(handle);
        }
        return KOVA_ERR_INTERNAL;
    }

    static std::string Message(KovaHandle handle) {
        const char* message = "";
        Kova().GetErrDetails(handle, nullptr, nullptr, &message);
        return message;
    }

    KovaCallback Callback() const {
        if (m_Road.spool_type == KOVA_SPOOL_TAGGED) return reinterpret_cast<KovaCallback>(TaggedSpool);
        return reinterpret_cast<KovaCallback>(Spool);
    }

    static int32_t KOVA_CALL Spool(void* user_data, const uint8_t* bytes, int32_t length) {
        return static_cast<Spooled*>(user_data)->Add(bytes, length, 0);
    }

    static int32_t KOVA_CALL TaggedSpool(void* user_data, const uint8_t* bytes, int32_t length, int32_t tag) {
        return static_cast<Spooled*>(user_data)->Add(bytes, length, tag);
    }

    static constexpr int32_t WIDTH = 24;

    const Road m_Road;
    TempDirectory m_Directory;
    samples::SamplePrinter m_Printer = BuiltSamplePrinter();
    std::string m_Ini;
    const int32_t m_Height;
    const TestPage m_Page;
    PageRecords m_Records{m_Page};
    // Of the two bands, made beforehand since the host allocates nothing during a call.
    const std::vector<const uint8_t*> m_Channels[2] = {m_Page.images[0].Line(0), m_Page.images[0].Line(m_Height / 2)};
};

// Either the job went on as if nothing had been refused, or it cannot go on and says so at every later call.
void ExpectContract(const Outcome& outcome, const Spooled& fault_free, const Road& road) {
    EXPECT_EQ(outcome.deleted, KOVA_OK);
    if (outcome.refused == KOVA_OK || outcome.again == KOVA_OK) {
        EXPECT_EQ(outcome.carried_on, KOVA_OK);
        EXPECT_EQ(outcome.job, fault_free);
        return;
    }
    EXPECT_EQ(outcome.again, KOVA_ERR_MEMORY);
    EXPECT_EQ(outcome.queried, KOVA_OK);
    if (road.logs) {
        EXPECT_EQ(outcome.again_message, JOB_LOST);
    }
    for (size_t i = 0; i < outcome.later.size(); ++i) {
        EXPECT_EQ(outcome.later[i], KOVA_ERR_MEMORY) << "later call " << i;
        if (road.logs) {
            EXPECT_EQ(outcome.later_messages[i], JOB_LOST) << "later call " << i;
        }
    }
}

// A sanitizer makes every job slow: there each spool type takes one road, and fewer refusals are tried.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SLOW_JOBS = true;
constexpr Road ROADS[] = {{KOVA_SPOOL_BYTES}, {KOVA_SPOOL_TAGGED, true}, {KOVA_SPOOL_PAGE_IMAGE, false, true}};
#else
constexpr bool SLOW_JOBS = false;
constexpr Road ROADS[] = {
    {KOVA_SPOOL_BYTES},
    {KOVA_SPOOL_BYTES, true},
    {KOVA_SPOOL_TAGGED, false, true},
    {KOVA_SPOOL_TAGGED, true},
    {KOVA_SPOOL_PAGE_IMAGE, false, true},
    {KOVA_SPOOL_PAGE_IMAGE, true},
};
#endif

// The allocations of a call that are refused in turn: each of its last ones, where the commands are formed, and an
// even sample of those before, such as the halftone engine's page start.
std::vector<int64_t> Refusals(int64_t allocations) {
    constexpr int64_t EACH_OF_THE_LAST = SLOW_JOBS ? 28 : 60;
    constexpr int64_t SAMPLED_BEFORE = SLOW_JOBS ? 2 : 10;
    const int64_t first_of_last = std::max<int64_t>(allocations - EACH_OF_THE_LAST, 0);
    std::vector<int64_t> refusals;
    for (int64_t granted = 0; granted < first_of_last; granted += first_of_last / SAMPLED_BEFORE + 1) {
        refusals.push_back(granted);
    }
    for (int64_t granted = first_of_last; granted < allocations; ++granted) refusals.push_back(granted);
    return refusals;
}

TEST(RefusedAllocation, InAJobPageOrPageEndCommandsPrintsThemOnceWhenTheCallIsMadeAgain) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    for (const Road& road : ROADS) {
        RefusedJob job(road);
        const Spooled fault_free = job.FaultFree();
        const std::vector<int64_t> allocations = job.Allocations();
        for (size_t call = 0; call < JOB_CALLS.size(); ++call) {
            if (JOB_CALLS[call] == Call::Band) continue;
            for (const int64_t granted : Refusals(allocations[call])) {
                const Outcome outcome = job.Run(call, granted);
                SCOPED_TRACE(testing::Message() << road << ", call " << call << ", allocation " << granted);
                ExpectContract(outcome, fault_free, road);
                // Job and page starts send nothing before their commands, which leave only once all are formed; nor
                // does the end of a page or job of page images whose bands have filled their last block. Layered
                // printing sends the lines that the weave holds first.
                const bool sends_first = road.spool_type != KOVA_SPOOL_PAGE_IMAGE &&
                                         JOB_CALLS[call] != Call::StartJob && JOB_CALLS[call] != Call::StartPage;
                if (!sends_first) {
                    EXPECT_EQ(outcome.again, KOVA_OK);
                } else if (!road.ring && outcome.again != KOVA_OK) {
                    EXPECT_TRUE(outcome.sent_while_refused) << "a job lost without a byte sent";
                }
            }
        }
    }
}

// Bytes that left in a call that then failed cannot be taken back: the job is lost, and only a new instance prints.
// Here the first bytes of each call in turn refuse the allocation that follows them, wherever it is.
TEST(RefusedAllocation, AfterBytesHaveLeftFailsEveryLaterCallOfTheJobUntilTheInstanceIsDeleted) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    // Each group of two commands, so that deletion has closing commands, and a group can be cut short.
    constexpr int32_t GROUP_COUNT = 14;
    std::vector<samples::CommandGroupSpec> groups;
    for (int32_t id = 0; id < GROUP_COUNT; ++id) {
        groups.push_back({id, {{samples::ConstElement("\x1B(" + std::to_string(id))}, {samples::ConstElement(".")}}});
    }
    constexpr int32_t HELD_LINES = 6;
    int64_t lost = 0;
    for (const Road road :
         {Road{KOVA_SPOOL_BYTES, false, true}, Road{KOVA_SPOOL_TAGGED}, Road{KOVA_SPOOL_PAGE_IMAGE}}) {
        RefusedJob job(road, samples::BuildCommandResource(groups), 64 + HELD_LINES);
        const Spooled fault_free = job.FaultFree();
        for (size_t call = 0; call < JOB_CALLS.size(); ++call) {
            const Outcome outcome = job.Run(call, AFTER_FIRST_BYTES);
            if (outcome.refused != KOVA_ERR_MEMORY) continue;
            SCOPED_TRACE(testing::Message() << road << ", call " << call);
            ++lost;
            EXPECT_TRUE(outcome.sent_while_refused);
            EXPECT_EQ(outcome.again, KOVA_ERR_MEMORY);
            ExpectContract(outcome, fault_free, road);
            EXPECT_EQ(job.FaultFree(), fault_free);
            // The host has been told to delete the instance, which goes whatever becomes of its closing commands.
            EXPECT_EQ(job.Run(call, AFTER_FIRST_BYTES, true).deleted, KOVA_OK);
        }
    }
    EXPECT_GT(lost, 0);
}

}  // namespace
}  // namespace kova::test
