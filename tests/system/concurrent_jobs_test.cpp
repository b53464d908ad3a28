// Instances that print at the same time, each with every worker it may have and a spool ring. Under ThreadSanitizer
// this is where a race between the workers, the ring's writer and another instance would show.
#include <thread>

#include "tests/system/printed_dots.h"

namespace kova::test {
namespace {

constexpr int32_t MOST_THREADS = 16;

void ManyThreadsAndASpoolBuffer(TestHost& host) {
    host.printer.ini["HT_ThreadNum"] = std::to_string(MOST_THREADS);
    host.printer.ini["MW_SpoolBufferSize"] = "1";
}

TEST(ConcurrentJobs, TwoInstancesOnSixteenThreadsWithASpoolBufferPrintWhatOneThreadPrints) {
    // Bands of 64 lines give each of the 16 workers a share; the layered mode also weaves its layers on threads.
    for (const int32_t mode : {samples::MODE_SCREENED, samples::MODE_LAYERED}) {
        const TestPage page = {{RgbPhotograph(97, 300)}};
        HostInMode plain(mode);
        const std::vector<uint8_t> reference = PrintJob(plain, page);
        ASSERT_FALSE(reference.empty());

        HostInMode first(mode, KOVA_SPOOL_BYTES, ManyThreadsAndASpoolBuffer);
        HostInMode second(mode, KOVA_SPOOL_BYTES, ManyThreadsAndASpoolBuffer);
        {
            std::jthread one([&] { PrintJob(first, page); });
            std::jthread other([&] { PrintJob(second, page); });
        }
        EXPECT_TRUE(first.output == reference) << "mode " << mode;
        EXPECT_TRUE(second.output == reference) << "mode " << mode;
    }
}

}  // namespace
}  // namespace kova::test
