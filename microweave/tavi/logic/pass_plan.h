#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/logic/feed_sequence.h"
#include "microweave/tavi/logic/page_ink_layout.h"
#include "microweave/tavi/logic/pass_index.h"

namespace kova::microweave {

// A page's passes are numbered through these, in this order.
enum Region : size_t {
    REGION_UPPER,
    REGION_UPPER_TRANSITION,
    REGION_BODY,
    REGION_TRANSITION,
    REGION_SWITCHING,
    REGION_LOWER,
    REGION_COUNT,
};

// The rule whose passes make up each region.
inline constexpr std::array<int32_t, REGION_COUNT> REGION_RULES = {
    RULE_UPPER, RULE_UPPER_TRANSITION, RULE_BODY, RULE_TRANSITION, RULE_SWITCHING, RULE_LOWER,
};

// What a pass after the body prints.
struct PassSlot {
    int64_t position;
    NozzleRange nozzles;
    PassLabels labels;
};

struct SwitchingRecord : PassSlot {
    NozzleRange shared;  // after `nozzles`: printed under a mask, and completed by later passes
    int16_t map_value = NO_MAP_VALUE;
};

// A lower edge that is printed from one side.
struct EdgeDirection {
    // How the leading nozzles divide between the two edge kinds.
    struct Split {
        int64_t first_count;
        int64_t second_count;
        bool trailing;
    };

    Split split;
    EngineVector<bool> idle_slots;
};

// A pattern laid onto one page. It borrows the pattern.
struct PassPlan {
    struct LocalPass {
        Region region;
        int64_t number;
    };

    const WeavePattern* pattern = nullptr;
    int64_t pitch = 0;
    int32_t nozzle_count = 0;
    EngineVector<FeedSequence> rules;
    std::array<int64_t, REGION_COUNT> sizes{};

    EngineVector<SwitchingRecord> switching;
    EngineVector<PassSlot> lower_slots;
    PassIndex switching_index;
    PassIndex lower_slot_index;
    std::optional<EdgeDirection> edge_direction;

    // The last rule with that code or type; null when there is none.
    const FeedSequence* Find(int32_t code) const;
    const FeedSequence* FindType(int32_t type) const;

    int64_t RegionStart(Region region) const;
    int64_t PassCount() const { return RegionStart(REGION_COUNT); }
    std::optional<LocalPass> Locate(int64_t pass) const;

    // How far apart two passes that share a raster can be.
    int64_t Reach() const { return (nozzle_count - 1) * pitch; }
    // The raster that a nozzle prints in a pass at `position`.
    int64_t Raster(int64_t position, int32_t nozzle) const { return position + nozzle * pitch; }
    // The nozzles of a pass at `position` that print what `nozzles` print at `other_position`, including those that
    // the head does not have; none when the two passes share no raster.
    std::optional<NozzleRange> SameRasters(int64_t position, int64_t other_position, NozzleRange nozzles) const;

    // Calls visit(pass, its position) for the passes of `rule` from the head's length above `position` to `limit`.
    template <typename Visit>
    void ForEachNearbyPass(const FeedSequence& rule, int64_t position, int64_t limit, Visit&& visit) const {
        limit = std::min({limit, position + Reach(), rule.last});
        for (int64_t pass = rule.PassesBefore(position - Reach()); rule.Position(pass) <= limit; ++pass)
            visit(pass, rule.Position(pass));
    }
};

struct PlanRequest {
    const WeavePattern& pattern;
    const HeadLayout& layout;
    const PageInkLayout& inks;
    int64_t page_length;
    int64_t start_shift;  // moves the rules that count from the page's top

    // The raster of the plan from which on even the topmost ink's nozzle 0 is past the page.
    int64_t InkEnd() const {
        const PageInk& ink = inks.inks[inks.topmost_ink];
        return page_length - ink.offset - int64_t{ink.shift} * pattern.pitch;
    }
};

PassPlan BuildPassPlan(const PlanRequest& request);

}  // namespace kova::microweave
