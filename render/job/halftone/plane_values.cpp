#include "render/job/halftone/plane_values.h"

#include <algorithm>

#include "base/util/memory.h"
#include "render/params/page_description.h"

namespace kova::render {
namespace {

constexpr int32_t MAX_SHIFT = 31;

// For each conversion, the out group whose plane it takes; none when no group uses it.
using GroupOfConversion = std::array<std::optional<int32_t>, KOVA_CONV_NUM_MAX>;

// A conversion that a later group has to itself goes to that group, unless it is the second of an earlier group's two.
void AssignSharedConversions(std::span<const OUTGROUP> groups, GroupOfConversion& group_of) {
    for (int32_t earlier = 0; earlier < std::ssize(groups); ++earlier) {
        const auto shared = ConversionsOf(groups[earlier]);
        for (int32_t later = earlier + 1; later < std::ssize(groups); ++later) {
            if (shared.size() < 2 || groups[later].use_conv_num != 1) continue;
            const int32_t conversion = ConversionsOf(groups[later]).front();
            const int position = FindIdIndex(shared, conversion);
            if ((position == 0 || (position > 0 && shared.size() > 2)) && !group_of[conversion]) {
                group_of[conversion] = later;
            }
        }
    }
}

// Each group takes the first of its conversions that is still free; the rest go to the last group that uses them.
GroupOfConversion AssignGroups(std::span<const OUTGROUP> groups) {
    GroupOfConversion group_of;
    AssignSharedConversions(groups, group_of);

    GroupOfConversion last_user;
    for (int32_t group = 0; group < std::ssize(groups); ++group) {
        const auto conversions = ConversionsOf(groups[group]);
        const auto free = std::ranges::find_if(conversions, [&](int32_t conversion) { return !group_of[conversion]; });
        if (free != conversions.end()) group_of[*free] = group;
        for (const int32_t conversion : conversions) last_user[conversion] = group;
    }
    for (size_t conversion = 0; conversion < group_of.size(); ++conversion) {
        if (!group_of[conversion]) group_of[conversion] = last_user[conversion];
    }
    return group_of;
}

}  // namespace

std::optional<PlaneValues> AssignPlaneValues(CPRTInfoSet& params, std::span<const OUTGROUP> groups) {
    const auto base = params.Int(PARAM_PLANE_BASE);
    const auto counter = params.Int(PARAM_PLANE_COUNTER);
    const int32_t divisor = params.Int(PARAM_PLANE_DIVISOR).value_or(0);
    const int32_t shift = params.Int(PARAM_PLANE_SHIFT).value_or(-1);
    const int32_t head_split = params.Int(PARAM_HEAD_SPLIT_NUM).value_or(0);
    const auto reverse = head_split == 1 ? std::optional(0) : params.Int(PARAM_REVERSE_GROUP_ORDER);
    if (!base || !counter || !reverse || divisor == 0 || shift < 0 || shift > MAX_SHIFT || head_split < 1) {
        return std::nullopt;
    }

    const GroupOfConversion group_of = AssignGroups(groups);
    const int64_t planes_used = std::ranges::max(group_of).value_or(-1) + 1;
    PlaneValues values;
    std::ranges::transform(group_of, values.begin(), [&](std::optional<int32_t> group) {
        if (!group) return *base;
        const int64_t plane = int64_t{*counter} + (*reverse ? planes_used - 1 - *group : *group);
        return static_cast<int32_t>(plane % divisor << shift) | *base;
    });
    params.SetInt(PARAM_PLANE_COUNTER, static_cast<int32_t>(*counter + planes_used));
    return values;
}

}  // namespace kova::render
