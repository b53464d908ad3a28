#include "samples/weave_designs.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace kova::samples {
namespace {

constexpr int UPPER = 0;
constexpr int BODY = 1;
constexpr int LOWER = 2;
constexpr int LEADING = 3;
constexpr int TRAILING = 4;
constexpr int UNPRINTED_BODY = 5;
constexpr int FIXED_MASK_MODE = 0x20;

Numbers Counting(int first, size_t count) {
    Numbers numbers(count);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

int RowSpread(const Interleave& head) {
    return static_cast<int>(std::ranges::max(head.row_offsets) - std::ranges::min(head.row_offsets));
}

// One pass for each plane of each raster between two nozzles.
int EdgePasses(const Interleave& head) {
    return head.planes * head.pitch;
}

// Each pass goes one raster further, and prints up to where the body's first pass on its rasters takes over.
RuleDesign UpperEdge(const Interleave& head, int body_start) {
    RuleDesign rule{UPPER, 0, EdgePasses(head) - 1, {}, Counting(1, static_cast<size_t>(head.planes))};
    for (int pass = 0; pass < EdgePasses(head); ++pass) {
        int body_pass = pass % head.planes;
        const auto distance = [&] { return body_start + body_pass * head.Feed() - pass; };
        while (body_pass < EdgePasses(head) && distance() % head.pitch != 0) body_pass += head.planes;
        const int meeting_nozzle = distance() / head.pitch;
        // Without an overlap the engine finds that point itself.
        rule.steps.push_back({1, 0, head.overlap > 0 ? meeting_nozzle + head.overlap : head.nozzles});
    }
    // A last raster of 0 would stand for the page's end. A single pass ends at raster 1, and feeds beyond it.
    if (rule.last_raster == 0) {
        rule.steps.back().feed = 2;
        rule.last_raster = 1;
    }
    return rule;
}

// As early as the lower passes, which begin up to a feed before it, still reach the page's end. A last raster of 0
// would stand for the page's end and a first one of 0 for the lead-in's top, so a lower edge that would end there
// begins a raster higher.
int LowerStart(const Interleave& head) {
    const int lower_start = -((head.nozzles - head.overlap) * head.pitch - head.Feed());
    return lower_start + EdgePasses(head) - 1 == 0 ? lower_start - 1 : lower_start;
}

// A pass's rasters. With a lower edge also those from the first lower pass, which stands up to a feed above the lower
// rule's start, to the page's end: on endless paper the pass waits there to see whether the page goes on.
int RingSize(const Interleave& head) {
    const int head_length = (head.nozzles - 1) * head.pitch + 1;
    const int lower_reach = head.lower_edge ? -LowerStart(head) + head.Feed() - 1 : 0;
    return std::max(head_length, lower_reach) + RowSpread(head);
}

PatternDesign Pattern(const Interleave& head) {
    const int feed = head.Feed();
    const int own_end = head.nozzles - head.overlap;
    const int body_start = head.upper_edge ? EdgePasses(head) : 0;
    const int lower_start = LowerStart(head);
    const int body_end = head.lower_edge ? lower_start - 1 : 0;
    const Numbers planes = Counting(1, static_cast<size_t>(head.planes));

    PatternDesign pattern{.pitch = head.pitch, .lower_steps = {{head.lower_edge ? feed : 1}}};
    pattern.lead_in = (head.upper_edge ? head.planes - 1 : head.nozzles - 1) * head.pitch;
    if (head.upper_edge) pattern.rules.push_back(UpperEdge(head, body_start));
    // The edges keep off the body rule's rasters altogether, so then it must leave out the shared ones.
    const int shared = head.upper_edge || head.lower_edge ? head.overlap : 0;
    pattern.rules.push_back({BODY, body_start, body_end, {{feed, shared, head.nozzles - shared}}, planes});
    if (head.lower_edge) {
        pattern.rules.push_back({UNPRINTED_BODY, body_start, 0, {{feed, 0, own_end}}, planes});
        pattern.rules.push_back({LOWER, lower_start, lower_start + EdgePasses(head) - 1, {{1, 0, head.nozzles}}});
    }
    if (head.overlap > 0) {
        pattern.rules.push_back({LEADING, body_start, body_end, {{feed, 0, head.overlap, 0}}, planes});
        pattern.rules.push_back({TRAILING, body_start, body_end, {{feed, own_end, head.nozzles, 0}}, planes});
    }
    return pattern;
}

}  // namespace

WeaveDesign InterleavedWeave(const Interleave& head) {
    // A nozzle would be leading and trailing at once.
    if (2 * head.overlap > head.nozzles) throw std::invalid_argument("the overlaps at the head's two ends meet");
    // Each plane takes its own source byte of every packed byte, and the engine packs no other count so.
    if (std::ranges::find(PLANE_COUNTS, head.planes) == PLANE_COUNTS.end())
        throw std::invalid_argument("the raster buffer packs no such number of planes");
    const Numbers inks = Counting(0, head.row_offsets.size());
    WeaveDesign design{.nozzle_counts = {head.nozzles}, .input_inks = inks, .output_inks = inks};
    design.Pattern() = Pattern(head);
    design.Paper().start_position = -design.Pattern().lead_in;
    design.Paper().ring_size = RingSize(head);

    UnitDesign& unit = design.Unit();
    unit.bits_per_dot = head.bits_per_dot;
    unit.planes = head.planes;
    unit.page_resolution = head.planes * unit.commands.pass_resolution;
    unit.body_period = EdgePasses(head);
    unit.row_offsets = head.row_offsets;
    unit.mode_ink_map = inks;
    if (head.overlap > 0) unit.modes = {{FIXED_MASK_MODE, 1, {head.bits_per_dot == 1 ? 0x55 : 0x33}}};
    return design;
}

}  // namespace kova::samples
