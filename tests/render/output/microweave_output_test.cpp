/*
 * Checks that a page start which is refused leaves the results of the page before it readable. The
 * fixture loads the store and turns ink amounts on; the test then plants counts and an amount,
 * sets a layer count one above the limit and reads both back after the refusal.
 */
#include <gtest/gtest.h>

#include "render/output/microweave/microweave_output.h"
#include "tests/render/params/store_fixture.h"

namespace kova::render {
namespace {

struct MicroweaveOutputTest : StoreTest {
    void SetUp() override {
        ASSERT_EQ(Load(), KOVA_OK);
        ASSERT_EQ(Set(KVIDS32_J_INKAMOUNT_CALC_MODE, {KOVA_INK_AMOUNT_ON}), KOVA_OK);
    }

    HSCtrl description{params};
    ApiLogger logger;
    WorkerPool workers;
    // Stays the last member, because its initializer uses the ones above.
    MicroweaveOutput output{{params, logger, description, workers}, HostCallback{}};
};

TEST_F(MicroweaveOutputTest, APageRefusedForItsLayerCountKeepsTheLastPagesCountsAndAmounts) {
    const std::vector<uint8_t> counts = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(params.SetBytes(IDU08_J_DOT_COUNT_VALUE, counts), KOVA_OK);
    ASSERT_EQ(Set(KVIDS32_J_INKAMOUNT_DATA, {9}, Caller::Internal), KOVA_OK);
    ASSERT_EQ(Set(PARAM_LAYER_COUNT, {MAX_LAYERS + 1}, Caller::Internal), KOVA_OK);

    EXPECT_EQ(output.StartPage({}, KOVA_PAGE_CUT_PAPER), KOVA_ERR_PARAM_OUTRANGE);
    EXPECT_EQ(GetBytes(IDU08_J_DOT_COUNT_VALUE), Values(counts.begin(), counts.end()));
    EXPECT_EQ(Get(KVIDS32_J_INKAMOUNT_DATA), Values({9}));
}

}  // namespace
}  // namespace kova::render
