/*
 * Checks who owns the blocks that MicroweaveResourceCache lends: two loads of a key give separate
 * copies, and releasing one leaves the other intact.
 */
#include "microweave/resource_cache.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "microweave/tavi/environment.h"
#include "samples/microweave_container.h"
#include "tests/support/temp_directory.h"

namespace kova::microweave {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(MicroweaveResourceCache, LendsFreshCopiesUntilABlockIsStoredInTheirPlace) {
    const test::TempDirectory directory;
    const Bytes table = {1, 2, 3};
    MicroweaveResourceCache cache;
    cache.SetPath(directory.Write("weave.tdf", samples::BuildMicroweaveContainer(table, {})));
    EXPECT_TRUE(cache.Load(WEAVE_RESOURCE_KEY).empty());

    const auto first = cache.Load(SIMPLE_TRANSFORM_TABLE_KEY);
    const auto second = cache.Load(SIMPLE_TRANSFORM_TABLE_KEY);
    EXPECT_NE(first.data(), second.data());
    cache.Release(first.data());
    EXPECT_TRUE(std::ranges::equal(second, table));

    // From here on the stored block answers in place of the container's. The second Store replaces
    // the first, and releasing a loaded block does not remove the stored one.
    cache.Store(SIMPLE_TRANSFORM_TABLE_KEY, {7});
    cache.Store(SIMPLE_TRANSFORM_TABLE_KEY, {8, 9});
    cache.Release(cache.Load(SIMPLE_TRANSFORM_TABLE_KEY).data());
    EXPECT_TRUE(std::ranges::equal(cache.Load(SIMPLE_TRANSFORM_TABLE_KEY), Bytes{8, 9}));
}

}  // namespace
}  // namespace kova::microweave
