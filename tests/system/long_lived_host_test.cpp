// A host that runs for days: thousands of instances, and of loads of KOVA_KG that it frees again. The process must
// live through them, print the same bytes every time, and end with what it had: the same next thread-local slot and
// about the same handles and memory on Windows, the same open files and resident memory elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#define PSAPI_VERSION 2  // GetProcessMemoryInfo from the kernel itself
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#endif

#include "base/platform/module.h"
#include "include/kova/kova.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_page.h"

namespace kova::test {
namespace {

using samples::MODE_LAYERED;

// A sanitizer holds on to freed memory, and an emulator of another processor keeps what it translated of every load of
// a library in its own memory, which is the process's; both are slow. There the cycles still check the bytes, but
// fewer, and not the figures.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(KOVA_EMULATED_PROCESSOR)
constexpr bool FIGURES_MEASURED = false;
#else
constexpr bool FIGURES_MEASURED = true;
#endif

constexpr int BARE_LOAD_CYCLES = FIGURES_MEASURED ? 1200 : 12;
constexpr int INSTANCE_CYCLES = FIGURES_MEASURED ? 2000 : 40;
#ifdef _WIN32
constexpr int LIBRARY_CYCLES = 1200;
#else
constexpr int LIBRARY_CYCLES = FIGURES_MEASURED ? 300 : 12;  // each load costs more than its job here
#endif
constexpr int JOB_EVERY = 10;  // instance cycles
constexpr int REPORT_EVERY = 100;
constexpr int64_t MEMORY_GROWTH_LIMIT = 2 << 20;
constexpr int64_t HANDLE_GROWTH_LIMIT = 4;

// What the process holds of the operating system's.
struct Holdings {
    int64_t memory = 0;   // committed bytes on Windows, resident ones elsewhere
    int64_t handles = 0;  // open files elsewhere
    int64_t next_thread_slot = 0;
};

#ifdef _WIN32
// The handles of this process, found by asking after each handle value in turn, up to more than a leak would reach in
// these cycles. GetProcessHandleCount answers 0 under Wine, and the system's table of all handles, which would answer
// at once, can bring down Wine's server when it is asked for while other processes start and end.
int64_t CountHandles() {
    constexpr uintptr_t HANDLE_STEP = 4;  // handle values are multiples of 4, from 4
    constexpr uintptr_t HANDLES_ASKED = 8192;
    int64_t count = 0;
    DWORD flags = 0;
    for (uintptr_t value = HANDLE_STEP; value <= HANDLES_ASKED * HANDLE_STEP; value += HANDLE_STEP)
        count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != 0;
    return count;
}

Holdings Measure() {
    PROCESS_MEMORY_COUNTERS counters = {.cb = sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    const DWORD slot = TlsAlloc();
    TlsFree(slot);
    return {static_cast<int64_t>(counters.PagefileUsage), CountHandles(), slot};
}
#else
Holdings Measure() {
    malloc_trim(0);  // what is held, without what the allocator keeps free
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    const auto files = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    return {resident * sysconf(_SC_PAGESIZE), files, 0};
}
#endif

std::string Describe(const Holdings& holdings) {
    char text[160];
#ifdef _WIN32
    std::snprintf(text, sizeof text, "%.2f MB committed, %lld handles, next thread slot %lld",
                  static_cast<double>(holdings.memory) / (1 << 20), static_cast<long long>(holdings.handles),
                  static_cast<long long>(holdings.next_thread_slot));
#else
    std::snprintf(text, sizeof text, "%.2f MB resident, %lld open files",
                  static_cast<double>(holdings.memory) / (1 << 20), static_cast<long long>(holdings.handles));
#endif
    return text;
}

// Where the cycles are, for a process that a leak ends before any expectation can say so.
volatile std::sig_atomic_t g_Cycle = 0;
const char* volatile g_Phase = "";

extern "C" void ReportHowFarItGot(int) {
    std::fprintf(stderr, "\nThe process is aborted in cycle %d of the %s.\n", static_cast<int>(g_Cycle), g_Phase);
    std::fflush(stderr);
}

// KOVA_KG's exports that a job needs, from a load of the library that the host makes and frees itself.
struct Kova {
    explicit Kova(const platform::Module& library) {
        if (!(library.Bind("KOVA_CreateInstance2", CreateInstance2) &&
              library.Bind("KOVA_DeleteInstance", DeleteInstance) && library.Bind("KOVA_SetValue", SetValue) &&
              library.Bind("KOVA_StartJob", StartJob) && library.Bind("KOVA_StartPage", StartPage) &&
              library.Bind("KOVA_BandOut", BandOut) && library.Bind("KOVA_EndPage", EndPage) &&
              library.Bind("KOVA_EndJob", EndJob)))
            throw std::runtime_error("KOVA_KG lacks an export");
    }

    decltype(&KOVA_CreateInstance2) CreateInstance2 = nullptr;
    decltype(&KOVA_DeleteInstance) DeleteInstance = nullptr;
    decltype(&KOVA_SetValue) SetValue = nullptr;
    decltype(&KOVA_StartJob) StartJob = nullptr;
    decltype(&KOVA_StartPage) StartPage = nullptr;
    decltype(&KOVA_BandOut) BandOut = nullptr;
    decltype(&KOVA_EndPage) EndPage = nullptr;
    decltype(&KOVA_EndJob) EndJob = nullptr;
};

int32_t KOVA_CALL Spool(void* user_data, const uint8_t* bytes, int32_t length) {
    auto& output = *static_cast<std::vector<uint8_t>*>(user_data);
    output.insert(output.end(), bytes, bytes + length);
    return 1;
}

class Host {
public:
    Host() {
        samples::SamplePrinter printer(KOVA_HT_PATH, KOVA_MW_PATH);
        printer.ini["HT_ThreadNum"] = "3";
        m_Ini = printer.Write(m_Directory.Path());
    }

    KovaErrorCode CreateAndDelete(const Kova& kova) const {
        KovaHandle handle = nullptr;
        if (const KovaErrorCode code = kova.CreateInstance2(&handle, m_Ini.c_str(), KOVA_SPOOL_BYTES,
                                                            reinterpret_cast<KovaCallback>(Spool), nullptr))
            return code;
        return kova.DeleteInstance(handle);
    }

    // A page of one band, after a band that is refused. Empty when a call fails.
    std::vector<uint8_t> PrintJob(const Kova& kova) const {
        std::vector<uint8_t> output;
        KovaHandle handle = nullptr;
        if (kova.CreateInstance2(&handle, m_Ini.c_str(), KOVA_SPOOL_BYTES, reinterpret_cast<KovaCallback>(Spool),
                                 &output) != KOVA_OK)
            return {};
        PageRecords records(m_Page);
        const int32_t height = records.images.front().image_size_y;
        const area_info area = {{0, 0, records.images.front().image_size_x, height},
                                {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
        const HostImage& image = m_Page.images.front();
        const bandbmp_info refused = {image.Line(0).front(), 0, 0};
        const bandbmp_info band = {image.Line(0).front(), image.Stride(), 0};

        const bool printed = kova.SetValue(handle, KOVA_PARAM_PRINT_MODE, &MODE_LAYERED, 1) == KOVA_OK &&
                             kova.StartJob(handle) == KOVA_OK &&
                             kova.StartPage(handle, &records.base, records.image_count, records.images.data(),
                                            records.conversion_count, records.conversions.data()) == KOVA_OK &&
                             kova.BandOut(handle, 1, &area, 1, &refused) == KOVA_ERR_PARAM_OUTRANGE &&
                             kova.BandOut(handle, 1, &area, 1, &band) == KOVA_OK &&
                             kova.EndPage(handle, 1) == KOVA_OK && kova.EndJob(handle) == KOVA_OK;
        if (kova.DeleteInstance(handle) != KOVA_OK || !printed) return {};
        return output;
    }

private:
    TempDirectory m_Directory;
    std::string m_Ini;
    TestPage m_Page = {{RgbPhotograph(96, 96)}};
};

class LongLivedHost : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::signal(SIGABRT, ReportHowFarItGot);
#ifndef _WIN32
        // A thread that finds the allocator's arenas busy makes one more, which stays for the process.
        mallopt(M_ARENA_MAX, 1);
#endif
    }
    static void TearDownTestSuite() {
        std::signal(SIGABRT, SIG_DFL);
    }

    // Runs `cycle`(number) after a warm-up cycle, until one fails, and compares what the process holds before and
    // after.
    template <typename Cycle>
    void RunCycles(const char* phase, int count, Cycle&& cycle) {
        g_Phase = phase;
        g_Cycle = 0;
        if (!cycle(0)) return;
        const Holdings before = Measure();
        const auto start = std::chrono::steady_clock::now();
        for (int number = 1; number <= count; ++number) {
            g_Cycle = number;
            if (!cycle(number)) return;
            if (number % REPORT_EVERY == 0)
                std::printf("%s, cycle %d: %s\n", phase, number, Describe(Measure()).c_str());
            std::fflush(stdout);
        }
        const Holdings after = Measure();
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        std::printf("%d %s in %.1f s: before %s; after %s\n", count, phase, seconds.count(), Describe(before).c_str(),
                    Describe(after).c_str());
        if (!FIGURES_MEASURED) return;
        EXPECT_LE(after.memory - before.memory, MEMORY_GROWTH_LIMIT) << phase;
        EXPECT_LE(after.handles - before.handles, HANDLE_GROWTH_LIMIT) << phase;
        EXPECT_EQ(after.next_thread_slot, before.next_thread_slot) << phase;
    }

    bool PrintsTheFirstJobsBytes(const std::vector<uint8_t>& printed, int cycle) {
        if (m_FirstJob.empty()) m_FirstJob = printed;
        EXPECT_FALSE(printed.empty()) << "cycle " << cycle << " does not print";
        EXPECT_TRUE(printed == m_FirstJob)
            << "cycle " << cycle << " prints " << printed.size() << " bytes, not " << m_FirstJob.size();
        return !printed.empty() && printed == m_FirstJob;
    }

    Host m_Host;
    std::vector<uint8_t> m_FirstJob;
};

TEST_F(LongLivedHost, LivesThroughThousandsOfInstancesAndLoadsOfTheLibraryAndKeepsNothing) {
    // First, while no instance has ever been made in the process: a host that only asks a question of the library.
    RunCycles("loads of KOVA_KG without an instance", BARE_LOAD_CYCLES, [&](int cycle) {
        platform::Module library;
        decltype(&KOVA_GetErrDetails) get_details = nullptr;
        EXPECT_TRUE(library.Load(KOVA_KG_PATH) && library.Bind("KOVA_GetErrDetails", get_details)) << "cycle " << cycle;
        if (!get_details) return false;
        const KovaErrorCode code = get_details(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(code, KOVA_ERR_PARAM_NOT_SUPPORT) << "cycle " << cycle;
        return code == KOVA_ERR_PARAM_NOT_SUPPORT;
    });
    {
        platform::Module library;
        ASSERT_TRUE(library.Load(KOVA_KG_PATH));
        const Kova kova(library);
        RunCycles("instances", INSTANCE_CYCLES, [&](int cycle) {
            if (cycle % JOB_EVERY == 0) return PrintsTheFirstJobsBytes(m_Host.PrintJob(kova), cycle);
            const KovaErrorCode code = m_Host.CreateAndDelete(kova);
            EXPECT_EQ(code, KOVA_OK) << "cycle " << cycle;
            return code == KOVA_OK;
        });
    }
    RunCycles("loads of KOVA_KG", LIBRARY_CYCLES, [&](int cycle) {
        platform::Module library;
        EXPECT_TRUE(library.Load(KOVA_KG_PATH)) << "cycle " << cycle;
        return library.IsLoaded() && PrintsTheFirstJobsBytes(m_Host.PrintJob(Kova(library)), cycle);
    });
}

}  // namespace
}  // namespace kova::test
