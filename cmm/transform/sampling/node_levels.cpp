/*
 * Turns a chain's response along one axis into the levels where grid nodes sit. One method spaces
 * nodes evenly, one inverts the response so that its output rises in even steps, and one puts
 * nodes at the strongest bends. The last two gather candidates, sort them, drop crowded ones and
 * hand the rest to Refill, which splits gaps up to the wanted count or falls back to even spacing.
 */
#include "cmm/transform/sampling/node_levels.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/util/arithmetic.h"
#include "cmm/icc/maths/curves.h"

namespace kova::cmm {
namespace {

constexpr int32_t TOP = RESPONSE_SAMPLES - 1;
constexpr int32_t REMOVED = RESPONSE_SAMPLES;

constexpr std::array SMOOTHING = {0.05, 0.1, 0.2, 0.3, 0.2, 0.1, 0.05};
constexpr int32_t SMOOTHING_REACH = SMOOTHING.size() / 2;
constexpr double CURVATURE_SCALE = 10'000'000;
constexpr int32_t MIN_CURVATURE = 1000;
// Levels this close count as one.
constexpr int32_t MERGE_DISTANCE = 2;

// Sorts, after replacing every repeat of a level by the sentinel.
void SortLevels(int32_t sentinel, NodeLevels& levels) {
    std::ranges::sort(levels);
    std::ranges::fill(std::ranges::unique(levels), sentinel);
    std::ranges::sort(levels);
}

void AddUniqueLevel(NodeLevels& levels, int32_t level, int32_t capacity) {
    if (level > 0 && level < TOP && std::ssize(levels) < capacity && std::ranges::count(levels, level) == 0)
        levels.push_back(level);
}

// Splits the widest gap until there are `count` levels.
NodeLevels Refill(NodeLevels levels, int32_t count) {
    while (std::ssize(levels) < count) {
        size_t widest = 1;
        for (size_t i = 2; i < levels.size(); ++i)
            if (levels[i] - levels[i - 1] > levels[widest] - levels[widest - 1]) widest = i;
        // The midpoint rounds up: 0 and 255 give 128. Between neighbours such as 5 and 6 it
        // repeats 6, and the test below then answers with uniform levels.
        levels.insert(levels.begin() + widest, (levels[widest - 1] + levels[widest] + 1) >> 1);
    }
    const bool rising = std::ranges::adjacent_find(levels, std::greater_equal{}) == levels.end();
    return rising && std::ssize(levels) == count ? levels : UniformLevels256(count);
}

// Marks the levels that are crowded from both sides as REMOVED and counts them.
int32_t ThinLevels(NodeLevels& levels) {
    // A quarter of the even spacing: 4 for 17 levels. Of 40, 42, 44 and 60 only 42 goes, since a
    // level whose predecessor was removed stays.
    const auto crowded = static_cast<int32_t>(RESPONSE_SAMPLES / (levels.size() - 1) / 4);
    int32_t removed = 0;
    for (size_t i = 1; i + 1 < levels.size(); ++i) {
        if (levels[i - 1] == REMOVED || levels[i] - levels[i - 1] >= crowded || levels[i + 1] - levels[i] >= crowded)
            continue;
        levels[i] = REMOVED;
        ++removed;
    }
    return removed;
}

// Outside these two levels the response is clipped.
struct ActiveRange {
    int32_t black = 0;
    int32_t white = TOP;
};

// Neither loop stops early, so black is the highest level with a response at or below 0 and white
// the lowest that rounds to 255 or more in 8 bits. A falling response can leave black above white;
// the loops over the range then do nothing.
ActiveRange FindActiveRange(std::span<const int32_t> response) {
    ActiveRange range;
    for (int32_t i = 0; i < TOP; ++i)
        if (response[i] <= 0) range.black = i;
    for (int32_t i = TOP; i > 0; --i)
        if (ShiftRightRounded(response[i], 8) >= UINT8_MAX) range.white = i;
    return range;
}

std::vector<int32_t> Curvatures(std::span<const int32_t> response, ActiveRange range) {
    std::vector<double> slopes(RESPONSE_SAMPLES);
    for (int32_t i = 0; i < TOP; ++i) slopes[i] = (response[i + 1] - response[i]) / double{TABLE_MAX};
    slopes[TOP] = slopes[TOP - 1];

    std::vector<double> smooth = slopes;
    // Stays three levels inside the active range, so no tap reads beyond it; the levels left out
    // keep their raw slope.
    for (int32_t i = range.black + SMOOTHING_REACH; i <= range.white - SMOOTHING_REACH; ++i) {
        smooth[i] = 0;
        for (size_t tap = 0; tap < SMOOTHING.size(); ++tap)
            smooth[i] += SMOOTHING[tap] * slopes[i - SMOOTHING_REACH + tap];
    }

    std::vector<int32_t> curvatures(RESPONSE_SAMPLES);
    for (int32_t i = 1; i <= TOP; ++i)
        curvatures[i] = SaturatingCast(std::min(std::abs(smooth[i] - smooth[i - 1]), 1.0) * CURVATURE_SCALE);
    return curvatures;
}

// The strongest first.
NodeLevels CurvaturePeaks(std::span<const int32_t> response, ActiveRange range) {
    const std::vector<int32_t> curvatures = Curvatures(response, range);
    NodeLevels peaks;
    for (int32_t level = range.black + MERGE_DISTANCE + 1; level < range.white; ++level) {
        if (curvatures[level] <= MIN_CURVATURE) continue;
        if (peaks.empty() || level - peaks.back() > MERGE_DISTANCE) {
            peaks.push_back(level);
        } else if (curvatures[level] > curvatures[peaks.back()]) {
            // Of bends within two levels the stronger wins: curvatures of 1500, 3000 and 2000 at
            // 40, 41 and 42 leave only 41.
            peaks.back() = level;
        }
    }
    std::ranges::stable_sort(peaks, std::greater{}, [&](int32_t level) { return curvatures[level]; });
    return peaks;
}

void MergeCloseLevels(NodeLevels& levels) {
    for (size_t i = 0; i + 1 < levels.size(); ++i)
        if (levels[i + 1] - levels[i] <= MERGE_DISTANCE) levels.erase(levels.begin() + i + 1);
    // The merge may have erased TOP itself: 0, 100, 254, 255 becomes 0, 100, 254, and the last is
    // then raised to 255.
    levels.back() = TOP;
}

}  // namespace

NodeLevels UniformLevels256(int32_t count) {
    NodeLevels levels(count, TOP);
    // 17 levels go in steps of 16 up to 240; the last keeps TOP, where a full step would give 256.
    for (int32_t i = 0; i + 1 < count; ++i)
        levels[i] = SaturatingCast(double{RESPONSE_SAMPLES} / (count - 1) * i + 0.5);
    return levels;
}

NodeLevels PlaceNodesByCurve(int32_t count, std::span<const int32_t> response) {
    NodeLevels levels = UniformLevels256(count);
    if (count == 2) return levels;
    for (int32_t i = 0; i < count; ++i) {
        // A slot holds an output step until this line finds the input level that yields it: with
        // 17 nodes, slot 1 looks up 16 << 8 = 4096.
        int32_t level = ShiftRightRounded(InverseLookupLevel(response, std::min(levels[i], TOP) << 8), 8);
        // This does not always get past the level before; the sorting below copes with that.
        if (i > 0 && level <= levels[i - 1]) level = levels[i - 1] - level + 2;
        levels[i] = std::clamp(level, 0, TOP);
    }
    levels.front() = 0;
    levels.back() = TOP;

    const int32_t removed = ThinLevels(levels);
    SortLevels(REMOVED, levels);
    levels.resize(count - removed);
    return Refill(std::move(levels), count);
}

NodeLevels PlaceNodesByCurvature(int32_t count, std::span<const int32_t> response) {
    const ActiveRange range = FindActiveRange(response);
    NodeLevels levels = CurvaturePeaks(response, range);
    // The peaks come strongest first, so this drops the weakest. For 17 nodes up to 7 stay; with
    // both ends and both range limits that makes at most 11 levels before gaps are split. The
    // bound of 0 matters for 2 nodes, where the formula gives -1.
    levels.resize(std::min<size_t>(levels.size(), std::max((count + 1) / 2 - 2, 0)));
    levels.insert(levels.end(), {0, TOP});
    AddUniqueLevel(levels, range.black, count);
    AddUniqueLevel(levels, range.white, count);
    SortLevels(TOP, levels);
    MergeCloseLevels(levels);
    return Refill(std::move(levels), count);
}

}  // namespace kova::cmm
