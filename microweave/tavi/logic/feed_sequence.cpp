#include "microweave/tavi/logic/feed_sequence.h"

#include "base/util/arithmetic.h"

namespace kova::microweave {
namespace {

template <typename T>
const T& Cyclic(const EngineVector<T>& list, int64_t index) {
    static constexpr T NONE{};
    return list.empty() ? NONE : list[static_cast<size_t>(FloorMod<int64_t>(index, std::ssize(list)))];
}

}  // namespace

FeedSequence::FeedSequence(const WeaveRule& rule)
    : first(rule.first_raster), last(rule.last_raster), m_Rule(&rule), m_Offsets{0} {
    for (const RuleStep& step : rule.steps) m_Offsets.push_back(m_Offsets.back() + step.feed);
}

void FeedSequence::AddFeeds(const EngineVector<int32_t>& more_feed) {
    int64_t added = 0;
    for (size_t step = 0; step < more_feed.size(); ++step) m_Offsets[step + 1] += added += more_feed[step];
}

int64_t FeedSequence::Offset(int64_t steps) const {
    if (StepCount() == 0) return 0;
    return FloorDiv(steps, StepCount()) * CycleLength() + m_Offsets[static_cast<size_t>(FloorMod(steps, StepCount()))];
}

const RuleStep& FeedSequence::Step(int64_t pass) const {
    return Cyclic(m_Rule->steps, phase + pass);
}

PassLabels FeedSequence::Labels(int64_t pass) const {
    return {Cyclic(m_Rule->t_labels, t_phase + pass), Cyclic(m_Rule->u_labels, u_phase + pass)};
}

int64_t FeedSequence::PassesBefore(int64_t raster) const {
    Require(CycleLength() >= 1, ERR_EMPTY_CYCLE);
    int64_t pass = raster > first ? (raster - 1 - first) / CycleLength() * StepCount() : 0;
    while (Position(pass) < raster) ++pass;
    return pass;
}

}  // namespace kova::microweave
