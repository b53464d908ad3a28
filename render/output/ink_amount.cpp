/*
 * Weighs the dots of each ink by droplet size and adds the result to that ink's entry in
 * KVIDS32_J_INKAMOUNT_DATA. ResetInkAmount must have sized that parameter before ComputeInkAmount
 * runs, since AddInkAmounts adds in place and fails if there are fewer entries than inks. Counters
 * follow the order of the full ink set and droplet sizes that of the output set, so an ink's
 * position in the second is looked up first.
 */
#include "render/output/ink_amount.h"

#include <algorithm>
#include <vector>

#include "base/util/byte_order.h"
#include "base/util/memory.h"
#include "render/output/dot_counter.h"

namespace kova::render {
namespace {

constexpr uint64_t VOLUME_PER_TENTH = 10'000'000;
constexpr uint64_t TENTHS = 10;

// `counters` run from the smallest dot to the largest, `droplets` from the largest to the smallest.
uint64_t InkAmount(const uint8_t* counters, std::span<const int32_t> droplets, uint64_t pixels_per_sample) {
    uint64_t volume = 0;
    bool has_dots = false;
    for (size_t size = 0; size < droplets.size(); ++size) {
        const auto dots = LoadLittle<uint64_t>(counters + size * DOT_COUNTER_BYTES);
        // The two orders run against each other: with three sizes, counter 0 pairs with droplet 2
        // and counter 2 with droplet 0.
        volume += dots * static_cast<uint32_t>(droplets[droplets.size() - 1 - size]);
        has_dots |= dots != 0;
    }
    // Without this exit the minimum below would charge 1 for an ink that has no dots.
    if (!has_dots) return 0;
    // Tenths let integers round half up: 250,000,000 gives 25 tenths and then 3, while 240,000,000
    // gives 24 and then 2. A tiny volume is raised to 10 tenths, which makes 1.
    const uint64_t tenths = std::max(TENTHS, volume * pixels_per_sample / VOLUME_PER_TENTH);
    return (tenths + TENTHS / 2) / TENTHS;
}

void AddInkAmounts(const JobContext& context, const Checker& check) {
    const InkSets& inks = context.description.Inks();
    const auto ink_count = static_cast<size_t>(inks.all.Count());
    const auto amounts = context.params.Ints(KVIDS32_J_INKAMOUNT_DATA);
    const auto bits = context.params.Int(IDS32_H_PRT_BIT_P_COLOR);
    const size_t dot_sizes = DotSizeCount(bits.value_or(0));
    const size_t output_ink_count = context.params.Ints(IDS32_H_OUT_INKSET_ALL).size();
    const auto droplets = context.params.Ints(IDS32_PRT_INK_DROPLET_SIZE);
    const auto counters = context.params.Bytes(IDU08_J_DOT_COUNT_VALUE);
    const size_t record_bytes = dot_sizes * DOT_COUNTER_BYTES;

    constexpr KovaErrorCode CODE = KOVA_ERR_INTERNAL;
    check.Require(!amounts.empty(), CODE, "KVIDS32_J_INKAMOUNT_DATA pointer error.\n");
    check.Require(amounts.size() >= ink_count, CODE, "KVIDS32_J_INKAMOUNT_DATA data size error(%d).\n",
                  static_cast<int>(amounts.size()));
    check.Require(bits.has_value(), CODE, "IDS32_H_PRT_BIT_P_COLOR pointer error.\n");
    check.Require(dot_sizes > 0, CODE, "Not suppoer bit_per_pixel(%d).\n", bits.value_or(0));
    check.Require(output_ink_count > 0, CODE, "IDS32_H_OUT_INKSET_ALL pointer error.\n");
    check.Require(!droplets.empty(), CODE, "IDS32_PRT_INK_DROPLET_SIZE pointer error.\n");
    // With this size, any position below output_ink_count has dot_sizes entries of its own for the
    // subspan in the loop.
    check.Require(droplets.size() == dot_sizes * output_ink_count, CODE, "droplet_size_num error (%d).\n",
                  static_cast<int>(droplets.size()));
    check.Require(counters.size() >= ink_count * record_bytes, CODE, "IDU08_J_DOT_COUNT_VALUE pointer error.\n");

    // A count stands for step x step pixels: with 1 pixel skipped, step is 2 and the volume is
    // multiplied by 4.
    const uint64_t step = context.description.SkipPixels() + uint64_t{1};
    for (size_t ink = 0; ink < ink_count; ++ink) {
        const int position = FindIdIndex(inks.output, inks.all[ink]);
        // An ink outside the output set has no droplet sizes, so its amount stays as it was.
        if (position < 0 || static_cast<size_t>(position) >= output_ink_count) continue;
        const uint64_t amount =
            InkAmount(&counters[ink * record_bytes], droplets.subspan(position * dot_sizes, dot_sizes), step * step);
        amounts[ink] = static_cast<int32_t>(amounts[ink] + amount);
    }
}

}  // namespace

void ResetInkAmount(const JobContext& context, int32_t page_kind) {
    const auto ink_count = static_cast<size_t>(context.description.Inks().all.Count());
    // A page that continues another keeps the sums, unless their number does not match the inks;
    // then they start again at zero.
    if (page_kind != KOVA_PAGE_CUT_PAPER && context.params.Ints(KVIDS32_J_INKAMOUNT_DATA).size() == ink_count) return;
    context.params.SetInts(KVIDS32_J_INKAMOUNT_DATA, std::vector<int32_t>(ink_count));
}

KovaErrorCode ComputeInkAmount(const JobContext& context) {
    return context.RunChecks([&](const Checker& check) { AddInkAmounts(context, check); });
}

}  // namespace kova::render
