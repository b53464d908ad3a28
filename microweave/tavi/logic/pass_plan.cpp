/*
 * Looks up rules and turns page-wide pass numbers and paper positions into regions and nozzles,
 * reading only the rules, sizes, pitch and nozzle count that the plan holds.
 */
#include "microweave/tavi/logic/pass_plan.h"

#include <cstdlib>
#include <numeric>

namespace kova::microweave {

const FeedSequence* PassPlan::Find(int32_t code) const {
    for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule)
        if (rule->Rule().code == code) return &*rule;
    return nullptr;
}

const FeedSequence* PassPlan::FindType(int32_t type) const {
    for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule)
        if (rule->Rule().Type() == type) return &*rule;
    return nullptr;
}

int64_t PassPlan::RegionStart(Region region) const {
    return std::accumulate(sizes.data(), sizes.data() + region, int64_t{0});
}

// With sizes 3, 0 and 5, pass 4 becomes pass 1 of the third region; empty regions are stepped
// over, and numbers below zero or past the last pass give none.
std::optional<PassPlan::LocalPass> PassPlan::Locate(int64_t pass) const {
    for (size_t region = 0; region < REGION_COUNT && pass >= 0; pass -= sizes[region++])
        if (pass < sizes[region]) return LocalPass{static_cast<Region>(region), pass};
    return std::nullopt;
}

std::optional<NozzleRange> PassPlan::SameRasters(int64_t position, int64_t other_position, NozzleRange nozzles) const {
    const int64_t distance = other_position - position;
    // With pitch 4, a pass 8 rasters further on has its nozzle 0 where this one has nozzle 2.
    if (distance % pitch != 0 || std::abs(distance / pitch) >= nozzle_count) return std::nullopt;
    const NozzleRange same = nozzles.Moved(static_cast<int32_t>(distance / pitch));
    if (same.Within({0, nozzle_count}).Empty()) return std::nullopt;
    return same;
}

}  // namespace kova::microweave
