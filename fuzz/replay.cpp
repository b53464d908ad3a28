/*
 * Replays the linked fuzz target's seeds, then each file in the regression directory, as an
 * ordinary test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/util/file_object.h"
#include "fuzz/fuzz_target.h"

namespace kova::fuzz {
namespace {

TEST(KOVA_FUZZ_TARGET, SurvivesItsSeedsAndPastFailures) {
    const std::vector<Input> seeds = Seeds();
    ASSERT_FALSE(seeds.empty());
    for (const Input& seed : seeds) fuzz::Run(seed);

    // With an error code, a directory that cannot be opened gives the end iterator, so the loop is
    // skipped instead of throwing.
    std::error_code no_failures_yet;
    for (const auto& file : std::filesystem::directory_iterator(KOVA_FUZZ_REGRESSIONS, no_failures_yet)) {
        Input input;
        ASSERT_EQ(ReadWholeFile(file.path().string().c_str(), input), KOVA_OK) << file.path();
        fuzz::Run(input);
    }
}

}  // namespace
}  // namespace kova::fuzz
