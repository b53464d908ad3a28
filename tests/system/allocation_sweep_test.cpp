// The allocation sweep: one small job, with each of its allocations refused in turn.
//
// What is refused. Built with kova_replaced_malloc (Linux without sanitizers), the k-th request of the C library's
// allocation family (malloc, calloc, realloc and the aligned forms) made by any thread of the process: so every
// operator new of the libraries, and what the C library allocates for them, such as file buffers and the blocks of
// thread-local storage of a library loaded at run time. Built with kova_replaced_operator_new (the sanitizer
// presets, whose allocators cannot be replaced), the k-th request of operator new.
//
// Where the counting starts. Just before KOVA_CreateInstance2 of the job; it goes on through KOVA_DeleteInstance. Each
// job runs on a thread of its own, as the jobs of a spooler do, so that what the C library allocates on a thread's
// first use is asked for again in every run.
//
// The job: create, print mode, a colour setting, start job, two pages of three RGB bands each (start page, bands, end
// page), end job, delete. The first call that fails is made once more, and the job carries on; then the same job runs
// on a new instance. For every k the host must see one of:
//  1. every call after the first failure succeeds, and the bytes are those of the job without a refusal; or
//  2. the job cannot go on: every later call fails with KOVA_ERR_MEMORY, KOVA_EndJob too, and with logging on
//     KOVA_GetErrDetails says so;
// and in either case KOVA_DeleteInstance frees the instance, and the new instance prints the bytes of the job without
// a refusal. The process must neither end nor hang: a watchdog names the run that hangs, and on a crash a handler
// names the run that crashed.
//
// KOVA_SWEEP_STRIDE in the environment, or the build's default for the preset, tries only every so many k.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <link.h>
#endif
#ifndef _WIN32
#include <unistd.h>
#endif

#include "tests/support/allocation_refusal.h"
#include "tests/support/test_host.h"

#ifndef KOVA_SWEEP_STRIDE
#define KOVA_SWEEP_STRIDE 1
#endif

namespace kova::test {
namespace {

using namespace samples;

constexpr int32_t WIDTH = 256;
constexpr int32_t BAND_HEIGHT = 96;
constexpr int32_t BANDS = 3;
constexpr int32_t PAGES = 2;
constexpr int32_t COLOUR_ADJUSTMENT = 12;

struct SweepConfig {
    const char* name;
    int32_t mode;
    int32_t spool_type;
    int32_t threads = 1;        // HT_ThreadNum: with 2, each band is halftoned by two workers
    bool logs = false;          // logs into a folder that exists
    bool dumps = false;         // image dumps as well
    bool spool_buffer = false;  // the spool ring and its writer thread
    int64_t stride = 1;         // of the preset's stride: only every so many k
    int32_t shards = 1;         // tests that share the k of the job between them, to run side by side
};

// One test: the k of its shard of a job.
struct SweepShard {
    SweepConfig config;
    int32_t shard;
};

void PrintTo(const SweepShard& shard, std::ostream* out) {
    *out << shard.config.name << ", shard " << shard.shard + 1 << " of " << shard.config.shards;
}

enum class Call { CREATE, SET_MODE, SET_COLOUR, START_JOB, START_PAGE, BAND, END_PAGE, END_JOB, DELETE };

struct Step {
    Call call;
    int32_t page = 0;
    int32_t band = 0;
};

std::string CallName(Call call) {
    switch (call) {
        case Call::CREATE: return "KOVA_CreateInstance2";
        case Call::SET_MODE: return "KOVA_SetValue(print mode)";
        case Call::SET_COLOUR: return "KOVA_SetValue(colour)";
        case Call::START_JOB: return "KOVA_StartJob";
        case Call::START_PAGE: return "KOVA_StartPage";
        case Call::BAND: return "KOVA_BandOut";
        case Call::END_PAGE: return "KOVA_EndPage";
        case Call::END_JOB: return "KOVA_EndJob";
        case Call::DELETE: return "KOVA_DeleteInstance";
    }
    return "?";
}

// With the page and the band.
std::string Describe(const Step& step) {
    const std::string page = " " + std::to_string(step.page + 1);
    switch (step.call) {
        case Call::START_PAGE:
        case Call::END_PAGE: return CallName(step.call) + page;
        case Call::BAND: return CallName(step.call) + page + "." + std::to_string(step.band + 1);
        default: return CallName(step.call);
    }
}

std::vector<Step> JobSteps() {
    std::vector<Step> steps = {{Call::CREATE}, {Call::SET_MODE}, {Call::SET_COLOUR}, {Call::START_JOB}};
    for (int32_t page = 0; page < PAGES; ++page) {
        steps.push_back({Call::START_PAGE, page});
        for (int32_t band = 0; band < BANDS; ++band) steps.push_back({Call::BAND, page, band});
        steps.push_back({Call::END_PAGE, page});
    }
    steps.push_back({Call::END_JOB});
    steps.push_back({Call::DELETE});
    return steps;
}

constexpr size_t MOST_STEPS = 4 + PAGES * (BANDS + 2) + 2;

// The bytes of one job, in a buffer that the job fills without allocating.
class Spool {
public:
    void Reserve(size_t capacity) { m_Bytes.assign(capacity, 0); }
    void Clear() { m_Length = 0; }
    int64_t Length() const { return m_Length; }
    // The bytes that fitted.
    std::span<const uint8_t> Bytes() const { return {m_Bytes.data(), std::min<size_t>(m_Length, m_Bytes.size())}; }

    static int32_t KOVA_CALL Accept(void* user_data, const uint8_t* bytes, int32_t length) {
        auto& spool = *static_cast<Spool*>(user_data);
        const size_t at = spool.m_Length;
        if (at < spool.m_Bytes.size())
            std::memcpy(spool.m_Bytes.data() + at, bytes, std::min<size_t>(length, spool.m_Bytes.size() - at));
        spool.m_Length += static_cast<size_t>(length);
        return 1;
    }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Length = 0;
};

// What a run saw, written while allocations may be refused and so made without any.
struct Trial {
    int64_t refused = -1;    // the request refused, counted from the creation; -1 for none
    int refused_in = -1;     // the step during which it was asked for; -1 when the job asked for fewer
    int first_failure = -1;  // the first step that failed
    std::array<KovaErrorCode, MOST_STEPS> codes{};
    std::array<bool, MOST_STEPS> says_lost{};  // the message of a failed call is JOB_LOST
    KovaErrorCode again = KOVA_OK;             // the first failed call, made once more
    bool again_says_lost = false;
    char other_message[96] = {};                        // of the first later call that failed with another message
    int64_t requests = 0;                               // from the creation to the end of the deletion
    std::array<int64_t, MOST_STEPS> requests_before{};  // of each step, counted from the creation
    int64_t bytes = 0;
    int64_t first_difference = -1;  // against the job without a refusal; -1 when the same
    bool fresh_ran = false;         // the same job on a new instance
    KovaErrorCode fresh = KOVA_OK;  // its first failure
    int64_t fresh_bytes = 0;
    int64_t fresh_difference = -1;
};

// Which run the process is in, for the watchdog and the crash handler, which may not allocate.
struct Progress {
    std::atomic<int64_t> started_ms{0};  // of the current run; 0 between runs
    char text[160] = {};
};
Progress g_Progress;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void WriteProgress(const char* why) {
#ifndef _WIN32
    const auto put = [](const char* text) { static_cast<void>(::write(2, text, std::strlen(text))); };
    put("\nallocation sweep: ");
    put(why);
    put(" in ");
    put(g_Progress.text);
    put("\n");
#else
    static_cast<void>(why);
#endif
}

#if defined(KOVA_REPLACED_MALLOC)
// Sanitizers keep handlers of their own, which report more; only the plain build sets these.
extern "C" void OnFatalSignal(int signal) {
    WriteProgress("a fatal signal");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void NameTheRunOnACrash() {
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, OnFatalSignal);
}
#else
void NameTheRunOnACrash() {}
#endif

// Ends the process with the run's name when a run takes longer than this.
class Watchdog {
public:
    explicit Watchdog(int64_t most_ms)
        : m_Thread([this, most_ms] {
              while (!m_Stop) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
                  const int64_t started = g_Progress.started_ms;
                  if (started != 0 && NowMs() - started > most_ms) {
                      WriteProgress("a hang");
                      std::abort();
                  }
              }
          }) {}
    ~Watchdog() {
        m_Stop = true;
        m_Thread.join();
    }

private:
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

class SweptJob {
public:
    explicit SweptJob(const SweepConfig& config) : m_Config(config) {
        m_Printer.ini["HT_ThreadNum"] = std::to_string(config.threads);
        m_Printer.ini["MW_SpoolBufferSize"] = config.spool_buffer ? "1" : "0";
        if (config.logs) {
            EmptyLogFolder();
            m_Printer.ini["OR"] = LogFolder();
            if (config.dumps) m_Printer.ini["IB"] = LogFolder();
        }
        m_Ini = m_Printer.Write(m_Directory.Path());
        for (int32_t band = 0; band < BANDS; ++band) {
            const int32_t top = band * BAND_HEIGHT;
            m_Areas[band] = {{0, top, WIDTH, top + BAND_HEIGHT},
                             {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
            m_Bands[band] = {m_Page.images[0].Line(top)[0], m_Page.images[0].Stride(), 0};
        }
    }

    // Without a refusal, as often as it takes to settle what the process allocates once.
    void Settle() {
        m_Spool.Reserve(1 << 20);
        for (int i = 0; i < 3; ++i) {
            const Trial run = RunOnNewThread(-1);
            m_Expected.assign(m_Spool.Bytes().begin(), m_Spool.Bytes().end());
            m_Requests = run.requests;
            m_RequestsBefore = run.requests_before;
            m_Failure = run.first_failure;
        }
        m_Spool.Reserve(m_Expected.size() * 2 + 4096);
    }

    const std::vector<uint8_t>& Expected() const { return m_Expected; }
    int64_t Requests() const { return m_Requests; }
    // Where each call's requests begin in a job without a refusal.
    const std::array<int64_t, MOST_STEPS>& RequestsBefore() const { return m_RequestsBefore; }
    int FailureWithoutRefusal() const { return m_Failure; }

    // The job with request `refused` refused (none when negative), then the same job on a new instance.
    Trial RunOnNewThread(int64_t refused) {
        Trial run;
        std::thread([&] { RunWithRefusal(refused, run); }).join();
        if (m_Config.logs) EmptyLogFolder();
        return run;
    }

private:
    std::string LogFolder() const { return m_Directory.Path("logs"); }

    void EmptyLogFolder() const {
        std::filesystem::remove_all(LogFolder());
        std::filesystem::create_directory(LogFolder());
    }

    KovaErrorCode Do(const Step& step) {
        const KovaLibrary& kova = Kova();
        switch (step.call) {
            case Call::CREATE:
                return kova.CreateInstance2(&m_Handle, m_Ini.c_str(), m_Config.spool_type,
                                            reinterpret_cast<KovaCallback>(Spool::Accept), &m_Spool);
            case Call::SET_MODE: return kova.SetValue(m_Handle, KOVA_PARAM_PRINT_MODE, &m_Config.mode, 1);
            case Call::SET_COLOUR: return kova.SetValue(m_Handle, KOVA_PARAM_COLOR_ADJUST_FIRST, &COLOUR_ADJUSTMENT, 1);
            case Call::START_JOB: return kova.StartJob(m_Handle);
            case Call::START_PAGE:
                return kova.StartPage(m_Handle, &m_Records.base, m_Records.image_count, m_Records.images.data(),
                                      m_Records.conversion_count, m_Records.conversions.data());
            case Call::BAND: return kova.BandOut(m_Handle, 1, &m_Areas[step.band], 1, &m_Bands[step.band]);
            case Call::END_PAGE: return kova.EndPage(m_Handle, 1);
            case Call::END_JOB: return kova.EndJob(m_Handle);
            case Call::DELETE: {
                const KovaErrorCode code = kova.DeleteInstance(m_Handle);
                if (code == KOVA_OK) m_Handle = nullptr;
                return code;
            }
        }
        return KOVA_ERR_INTERNAL;
    }

    // Keeps another message of a later call for the report. Without a log folder the engine keeps no message at all,
    // and the code alone says that the job cannot go on.
    bool SaysLost(Trial& run) const {
        if (!m_Config.logs) return true;
        const char* message = nullptr;
        Kova().GetErrDetails(m_Handle, nullptr, nullptr, &message);
        if (message && std::strcmp(message, JOB_LOST) == 0) return true;
        if (run.first_failure >= 0 && run.other_message[0] == '\0')
            std::snprintf(run.other_message, sizeof run.other_message, "%s", message ? message : "(none)");
        return false;
    }

    int64_t FirstDifference() const {
        const std::span<const uint8_t> bytes = m_Spool.Bytes();
        const auto [at, expected_at] = std::ranges::mismatch(bytes, m_Expected);
        if (at != bytes.end() || expected_at != m_Expected.end() ||
            m_Spool.Length() != static_cast<int64_t>(m_Expected.size()))
            return at - bytes.begin();
        return -1;
    }

    // Nothing here allocates until the job is deleted: the refused request is the job's.
    void RunWithRefusal(int64_t refused, Trial& run) {
        m_Spool.Clear();
        m_Handle = nullptr;
        run.refused = refused;
        const int64_t start = AllocationRequests();
        g_Progress.started_ms = NowMs();
        RefuseAllocationAfter(refused);
        for (size_t i = 0; i < m_Steps.size(); ++i) {
            const Step& step = m_Steps[i];
            run.requests_before[i] = AllocationRequests() - start;
            const KovaErrorCode code = Do(step);
            run.codes[i] = code;
            if (run.refused_in < 0 && refused >= 0 && AllocationRequests() - start > refused)
                run.refused_in = static_cast<int>(i);
            if (code == KOVA_OK) continue;
            run.says_lost[i] = step.call != Call::DELETE && SaysLost(run);
            if (run.first_failure >= 0) continue;
            run.first_failure = static_cast<int>(i);
            run.again = Do(step);
            run.again_says_lost = run.again != KOVA_OK && step.call != Call::DELETE && SaysLost(run);
        }
        run.requests = AllocationRequests() - start;
        RefuseAllocationAfter(-1);
        // A handle that deletion left is not given up.
        if (m_Handle) Kova().DeleteInstance(m_Handle);
        run.bytes = m_Spool.Length();
        run.first_difference = FirstDifference();

        // After a failed creation made again, the job already ran on a new instance.
        run.fresh_ran = run.first_failure != 0;
        if (!run.fresh_ran) {
            g_Progress.started_ms = 0;
            return;
        }
        m_Spool.Clear();
        m_Handle = nullptr;
        for (const Step& step : m_Steps) {
            if (const KovaErrorCode code = Do(step); code && !run.fresh) run.fresh = code;
        }
        if (m_Handle) Kova().DeleteInstance(m_Handle);
        run.fresh_bytes = m_Spool.Length();
        run.fresh_difference = FirstDifference();
        g_Progress.started_ms = 0;
    }

    const SweepConfig m_Config;
    const std::vector<Step> m_Steps = JobSteps();
    TempDirectory m_Directory;
    SamplePrinter m_Printer = BuiltSamplePrinter();
    std::string m_Ini;
    const TestPage m_Page = {{RgbPhotograph(WIDTH, BAND_HEIGHT* BANDS)}};
    PageRecords m_Records{m_Page};
    std::array<area_info, BANDS> m_Areas{};
    std::array<bandbmp_info, BANDS> m_Bands{};
    Spool m_Spool;
    KovaHandle m_Handle = nullptr;
    std::vector<uint8_t> m_Expected;
    int64_t m_Requests = 0;
    std::array<int64_t, MOST_STEPS> m_RequestsBefore{};
    int m_Failure = -1;
};

std::string Hex(KovaErrorCode code) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(code));
    return text;
}

// What a run did against the contract: empty when it kept it, else the group of the fault and a line for the run.
struct Verdict {
    std::string group;
    std::string line;
};

Verdict Classify(const Trial& run, const std::vector<Step>& steps, int64_t expected_bytes) {
    const auto name = [&](int i) { return i < 0 ? std::string("no call") : Describe(steps[static_cast<size_t>(i)]); };
    const auto bytes = [&](int64_t got, int64_t difference) {
        return std::to_string(got) + " of " + std::to_string(expected_bytes) + " bytes" +
               (difference >= 0 ? ", first difference at " + std::to_string(difference) : "");
    };
    std::string line = "k=" + std::to_string(run.refused) + ", asked for in " + name(run.refused_in);
    const int first = run.first_failure;
    if (first >= 0) {
        line += "; " + name(first) + " " + Hex(run.codes[static_cast<size_t>(first)]) + ", again " + Hex(run.again);
    }
    // The calls after the first failure, including the deletion.
    std::string later;
    bool all_succeeded = run.again == KOVA_OK;
    bool all_say_lost = run.again == KOVA_ERR_MEMORY && run.again_says_lost;
    const bool delete_failed = run.codes.at(steps.size() - 1) != KOVA_OK;
    for (size_t i = static_cast<size_t>(first) + 1; first >= 0 && i + 1 < steps.size(); ++i) {
        if (run.codes[i] != KOVA_OK) later += ", " + Describe(steps[i]) + " " + Hex(run.codes[i]);
        all_succeeded &= run.codes[i] == KOVA_OK;
        all_say_lost &= run.codes[i] == KOVA_ERR_MEMORY && run.says_lost[i];
    }
    line += later + "; " + bytes(run.bytes, run.first_difference);

    if (first == 0 && run.again != KOVA_OK) return {"the creation failed again", line};
    const bool deleted_last = first == static_cast<int>(steps.size()) - 1;
    if (delete_failed && !(deleted_last && run.again == KOVA_OK))
        return {"KOVA_DeleteInstance failed, and the instance is not freed", line};
    if (run.fresh_ran && (run.fresh != KOVA_OK || run.fresh_difference >= 0))
        return {"the job on a new instance printed other bytes",
                line + "; new instance " + Hex(run.fresh) + ", " + bytes(run.fresh_bytes, run.fresh_difference)};
    if (first < 0 || all_succeeded || deleted_last) {
        if (run.first_difference < 0) return {};
        return {first < 0 ? "every call succeeded, with other bytes" : "the job went on with other bytes", line};
    }
    if (all_say_lost) return {};
    for (size_t i = static_cast<size_t>(first) + 1; i + 1 < steps.size(); ++i) {
        if (run.codes[i] == KOVA_OK) return {"a later call succeeded after one had failed", line};
    }
    std::string message = run.other_message;
    if (!message.empty() && message.back() == '\n') message.pop_back();
    return {"a later call failed without saying that the job cannot go on", line + "; message \"" + message + "\""};
}

// A library loaded at run time gets its thread-local block from the C library on each thread's first use, and glibc
// ends the process, before the sweep can report, when that allocation fails. These are named first.
std::vector<std::string> LibrariesWithThreadStorage() {
    std::vector<std::string> found;
#ifdef __linux__
    static_cast<void>(Kova());
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string_view name = info->dlpi_name;
            if (!name.ends_with("/KOVA_KG.so") && !name.ends_with("/KOVA_HT.so") && !name.ends_with("/KOVA_MW.so"))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_TLS && info->dlpi_phdr[i].p_memsz > 0)
                    static_cast<std::vector<std::string>*>(data)->emplace_back(name);
            }
            return 0;
        },
        &found);
#endif
    return found;
}

// Grouped by the fault and the kind of call that the refusal fell in.
Verdict Judge(const Trial& run, const std::vector<Step>& steps, int64_t expected_bytes) {
    Verdict verdict = Classify(run, steps, expected_bytes);
    if (!verdict.group.empty()) {
        verdict.group += ", refused in ";
        verdict.group += run.refused_in < 0 ? "no call" : CallName(steps[static_cast<size_t>(run.refused_in)].call);
    }
    return verdict;
}

// Of the preset, unless the environment says otherwise.
int64_t PresetStride() {
    if (const char* text = std::getenv("KOVA_SWEEP_STRIDE")) return std::max<int64_t>(1, std::atoll(text));
    return KOVA_SWEEP_STRIDE;
}

class AllocationSweep : public testing::TestWithParam<SweepShard> {};

TEST_P(AllocationSweep, EndsEachRefusalInTheSameBytesOrAJobThatSaysItCannotGoOn) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    const SweepConfig& config = GetParam().config;
    SweptJob job(config);
    job.Settle();
    ASSERT_EQ(job.FailureWithoutRefusal(), -1) << "the job fails without a refusal";
    ASSERT_FALSE(job.Expected().empty());

    for (const std::string& library : LibrariesWithThreadStorage())
        std::fprintf(stderr, "%s keeps thread-local storage: a refusal of its block ends the process\n",
                     library.c_str());
    NameTheRunOnACrash();
    const Watchdog watchdog(120'000);
    const std::vector<Step> steps = JobSteps();
    const auto expected_bytes = static_cast<int64_t>(job.Expected().size());
    std::map<std::string, std::vector<std::string>> faults;
    int64_t runs = 0, failed = 0, lost = 0;
    const auto started = std::chrono::steady_clock::now();
    const int64_t stride = PresetStride() * config.stride;
    // Past the job's own count, since threads may ask for a few more in one run than in another.
    const int64_t last = job.Requests() + job.Requests() / 100;
    for (int64_t k = stride * GetParam().shard; k < last; k += stride * config.shards) {
        std::snprintf(g_Progress.text, sizeof g_Progress.text, "%s, k=%lld", config.name, static_cast<long long>(k));
        const Trial run = job.RunOnNewThread(k);
        ++runs;
        failed += run.first_failure >= 0;
        lost += run.first_failure >= 0 && run.again != KOVA_OK;
        if (Verdict verdict = Judge(run, steps, expected_bytes); !verdict.group.empty())
            faults[verdict.group].push_back(std::move(verdict.line));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "%s, shard %d of %d: %lld runs of a job of %lld requests (stride %lld) in %.1f s; %lld failed a call, "
        "%lld of them also when made again\n",
        config.name, GetParam().shard + 1, config.shards, static_cast<long long>(runs),
        static_cast<long long>(job.Requests()), static_cast<long long>(stride), seconds, static_cast<long long>(failed),
        static_cast<long long>(lost));

    std::string report;
    for (size_t i = 0; i < steps.size(); ++i)
        std::printf("  %-28s from request %lld\n", Describe(steps[i]).c_str(),
                    static_cast<long long>(job.RequestsBefore()[i]));
    for (const auto& [group, lines] : faults) {
        report += "\n" + group + ": " + std::to_string(lines.size()) + " runs\n";
        constexpr size_t SHOWN = 6;
        for (size_t i = 0; i < std::min(SHOWN, lines.size()); ++i) report += "    " + lines[i] + "\n";
        if (lines.size() > SHOWN) report += "    and " + std::to_string(lines.size() - SHOWN) + " more\n";
    }
    EXPECT_TRUE(faults.empty()) << config.name << ", " << expected_bytes << " bytes without a refusal:" << report;
}

// The closing commands are formed before the first of them leaves, so a deletion that memory stops can be made again,
// and then sends them and frees the instance.
TEST(RefusedDeletion, SendsTheClosingCommandsAndFreesTheInstanceWhenMadeAgain) {
    KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED();
    SweptJob job({.name = "deletion", .mode = MODE_SCREENED, .spool_type = KOVA_SPOOL_BYTES});
    job.Settle();
    const std::vector<Step> steps = JobSteps();
    const size_t deletion = steps.size() - 1;
    int refused_deletions = 0;
    // A few on either side, since a run may ask for a request or two more or fewer before the deletion.
    for (int64_t k = job.RequestsBefore()[deletion] - 4; k < job.Requests() + 4; ++k) {
        const Trial run = job.RunOnNewThread(k);
        if (run.refused_in != static_cast<int>(deletion)) continue;
        ++refused_deletions;
        const Verdict verdict = Judge(run, steps, static_cast<int64_t>(job.Expected().size()));
        EXPECT_TRUE(verdict.group.empty()) << verdict.group << ": " << verdict.line;
    }
    EXPECT_GT(refused_deletions, 0);
}

// Modes 1 and 3 on both kinds of printer output; mode 2, through the spool ring and with image dumps, at a stride.
constexpr SweepConfig CONFIGS[] = {
    {.name = "ScreenedBytes", .mode = MODE_SCREENED, .spool_type = KOVA_SPOOL_BYTES, .threads = 2, .shards = 4},
    {.name = "LayeredBytesWithLogs", .mode = MODE_LAYERED, .spool_type = KOVA_SPOOL_BYTES, .logs = true, .shards = 4},
    {.name = "ScreenedPageImageWithLogs",
     .mode = MODE_SCREENED,
     .spool_type = KOVA_SPOOL_PAGE_IMAGE,
     .logs = true,
     .shards = 3},
    {.name = "LayeredPageImage", .mode = MODE_LAYERED, .spool_type = KOVA_SPOOL_PAGE_IMAGE, .shards = 8},
    {.name = "DiffusedBytesThroughTheSpoolRingWithLogsAndDumps",
     .mode = MODE_DIFFUSED,
     .spool_type = KOVA_SPOOL_BYTES,
     .logs = true,
     .dumps = true,
     .spool_buffer = true,
     .stride = 4},
};

std::vector<SweepShard> Shards() {
    std::vector<SweepShard> shards;
    for (const SweepConfig& config : CONFIGS) {
        for (int32_t shard = 0; shard < config.shards; ++shard) shards.push_back({config, shard});
    }
    return shards;
}

INSTANTIATE_TEST_SUITE_P(Jobs, AllocationSweep, testing::ValuesIn(Shards()),
                         [](const testing::TestParamInfo<SweepShard>& tried) {
                             return std::string(tried.param.config.name) + "_" + std::to_string(tried.param.shard + 1) +
                                    "of" + std::to_string(tried.param.config.shards);
                         });

}  // namespace
}  // namespace kova::test
