// Prints a digest of the printer bytes of several jobs. `make test-portable` compares the lines of the 32-bit and the
// 64-bit build.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "tests/support/test_host.h"

namespace kova::test {
namespace {

using namespace samples;

// A row of 203 dots does not end on a byte boundary: at one bit each it takes 25 bytes and 3 bits.
constexpr int32_t WIDTH = 203;
constexpr int32_t HEIGHT = 150;

struct Job {
    const char* name;
    int32_t mode;
    TestPage page;
    int32_t spool_type = KOVA_SPOOL_BYTES;
};

TestPage PageOf(HostImage image, int32_t color_reproduction = REPRODUCTION_COLOR,
                std::vector<KOVA_CUSTOM_PARAM> custom_params = {}) {
    return {{std::move(image)},
            {{.color_reproduction = color_reproduction, .custom_params = std::move(custom_params)}}};
}

std::vector<Job> Jobs() {
    // Static because the parameters hold its address and the pages carry them out of this
    // function; an automatic variable would be gone by the time a job is printed.
    static constexpr int32_t ADJUSTMENT = 12;
    const std::vector<KOVA_CUSTOM_PARAM> adjusted = {{KOVA_PARAM_COLOR_ADJUST_FIRST, 1, &ADJUSTMENT},
                                                     {KOVA_PARAM_COLOR_ADJUST_FIRST + 1, 1, &ADJUSTMENT},
                                                     {KOVA_PARAM_COLOR_ADJUST_FIRST + 2, 1, &ADJUSTMENT}};
    const HostImage photograph = RgbPhotograph(WIDTH, HEIGHT);
    const HostImage cmyk({KOVA_DATA_CMYK, {KOVA_CH_CMYK}}, WIDTH, HEIGHT, Noise(256));
    return {
        {"screened", MODE_SCREENED, PageOf(photograph)},
        {"diffused", MODE_DIFFUSED, PageOf(photograph)},
        {"layered", MODE_LAYERED, PageOf(photograph)},
        {"enlarged", MODE_SCREENED, PageOf(RgbPhotograph(WIDTH, HEIGHT, 360))},
        {"adjusted", MODE_SCREENED, PageOf(photograph, REPRODUCTION_COLOR, adjusted)},
        {"gray", MODE_LAYERED, PageOf(photograph, REPRODUCTION_GRAY, adjusted)},
        {"cmyk", MODE_SCREENED, PageOf(cmyk, REPRODUCTION_CMYK)},
        {"inks16", MODE_DIFFUSED, PageOf({InkFormat(4, KOVA_DATA_INK_16), WIDTH, HEIGHT, Noise(65536)})},
        {"page image", MODE_SCREENED, PageOf(photograph), KOVA_SPOOL_PAGE_IMAGE},
    };
}

// FNV-1a.
uint64_t Digest(const std::vector<uint8_t>& bytes) {
    // Unsigned arithmetic wraps modulo 2^64 in either build, so the word size cannot change the
    // digest. Empty output gives this start value.
    uint64_t digest = 0xCBF29CE484222325;
    for (const uint8_t byte : bytes) digest = (digest ^ byte) * 0x100000001B3;
    return digest;
}

// Runs one job on a host of its own and skips the remaining steps once one fails. The line is
// printed in either case, with the code and the digest of whatever was output until then, so a
// failing job still shows up in the comparison.
bool PrintDigest(const Job& job) {
    TestHost host;
    host.printer.ini["HT_ThreadNum"] = "3";
    KovaErrorCode code = host.Begin(job.mode, job.spool_type);
    if (code == KOVA_OK) code = host.PrintPage(job.page, {37});
    if (code == KOVA_OK) code = host.EndJob();
    std::printf("%-12s result %08" PRIX32 ", %6zu bytes, %016" PRIx64 "\n", job.name, code, host.output.size(),
                Digest(host.output));
    return code == KOVA_OK;
}

}  // namespace
}  // namespace kova::test

int main() {
    bool all_printed = true;
    // The &= evaluates its right side even after a failure, so every job gets its line, while one
    // failure is enough to change the exit code.
    for (const auto& job : kova::test::Jobs()) all_printed &= kova::test::PrintDigest(job);
    return all_printed ? EXIT_SUCCESS : EXIT_FAILURE;
}
