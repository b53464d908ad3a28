#pragma once

#include <cstdint>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/resource/weave_pattern.h"

namespace kova::microweave {

struct PassLabels {
    int16_t t = 0;  // the column plane, from 1; 0 for none
    int16_t u = 0;

    bool operator==(const PassLabels&) const = default;
};

// A rule laid onto a page: passes 0, 1, 2 and so on, whose feeds, nozzles and labels repeat. It can be asked about
// any pass, also one before its first or after its last. The rule is borrowed, and needs a step to have passes.
class FeedSequence {
public:
    explicit FeedSequence(const WeaveRule& rule);

    const WeaveRule& Rule() const { return *m_Rule; }
    int64_t StepCount() const { return std::ssize(m_Rule->steps); }
    int64_t CycleLength() const { return m_Offsets.back(); }

    // Adds more_feed[i] to the feed of step i.
    void AddFeeds(const EngineVector<int32_t>& more_feed);

    // The raster under nozzle 0.
    int64_t Position(int64_t pass) const { return first + Offset(phase + pass) - Offset(phase); }
    int64_t Feed(int64_t pass) const { return Position(pass + 1) - Position(pass); }
    const RuleStep& Step(int64_t pass) const;
    PassLabels Labels(int64_t pass) const;

    // These walk the sequence, and throw ERR_EMPTY_CYCLE when it never moves on.
    int64_t PassCount() const { return PassesBefore(last + 1); }
    // The first pass at or after `raster`, at least 0.
    int64_t PassesBefore(int64_t raster) const;

    int64_t first;  // position of pass 0
    int64_t last;   // no pass lies beyond it
    int64_t phase = 0;
    int64_t t_phase = 0;
    int64_t u_phase = 0;

    // PATTERN_RANGED: the page's number for pass 0, and the rasters that the rule serves.
    int64_t origin = 0;
    int64_t range_start = 0;
    int64_t range_end = 0;

private:
    int64_t Offset(int64_t steps) const;

    const WeaveRule* m_Rule;
    EngineVector<int64_t> m_Offsets;  // of each step within the cycle, then the cycle's length
};

}  // namespace kova::microweave
