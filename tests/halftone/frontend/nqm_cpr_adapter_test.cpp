#include <gtest/gtest.h>

#include <algorithm>

#include "halftone/frontend/adapter/nqm_cpr_adapter.h"

namespace kova::halftone {
namespace {

// The host's option record is that of the other build; the adapter fills in only what the two share.
TEST(NqmCprAdapter, GivesTheCallerTheDefaultsOfTheFieldsThatBothBuildsHave) {
    HtApiLogger logger;
    NqmCprAdapter adapter(logger);
    NqmOption option;
    option.color_adj.gamma = 5;
    option.abwp_adj.mono_gamma = 0;
    option.multi_duty.fill(0);
    option.clear_flag = 7;
    option.intchg_intent_type = 3;

    ASSERT_EQ(adapter.GetDefaultValue(option), 0);
    EXPECT_EQ(option.color_adj.gamma, -1);
    EXPECT_EQ(option.abwp_adj.mono_gamma, 220);
    EXPECT_TRUE(std::ranges::all_of(option.multi_duty, [](int32_t duty) { return duty == 1024; }));
    EXPECT_EQ(option.clear_flag, 7);
    EXPECT_EQ(option.intchg_intent_type, 3);
}

}  // namespace
}  // namespace kova::halftone
