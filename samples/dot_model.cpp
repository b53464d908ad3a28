#include "samples/dot_model.h"

#include <span>

namespace kova::samples {
namespace {

struct Drop {
    int volume;
    int peak_amount;  // from here on the next size takes over

    int PeakVolume() const { return volume * peak_amount; }
};

// Small drops keep the highlights smooth. They give way before they cover the paper, where they would leave streaks.
constexpr Drop DROPS[] = {{3, 3060}, {7, 3672}, {14, DOT_MODEL_FULL_COVERAGE}};

}  // namespace

std::vector<DotSizeModel> MakeDotModel(int bits) {
    const std::span<const Drop> drops = std::span(DROPS).last(bits == 1 ? 1 : std::size(DROPS));
    std::vector<DotSizeModel> sizes;
    for (const Drop& drop : drops) sizes.push_back({.volume = drop.volume});

    size_t rising = 0;
    for (int level = 0; level < DOT_MODEL_LEVELS; ++level) {
        const int volume = drops.back().PeakVolume() * level / (DOT_MODEL_LEVELS - 1);
        while (volume > drops[rising].PeakVolume()) ++rising;
        const Drop falling = rising > 0 ? drops[rising - 1] : Drop{};
        const int done = volume - falling.PeakVolume();
        const int span = drops[rising].PeakVolume() - falling.PeakVolume();
        sizes[rising].amounts[level] = static_cast<uint16_t>(drops[rising].peak_amount * done / span);
        if (rising > 0)
            sizes[rising - 1].amounts[level] = static_cast<uint16_t>(falling.peak_amount * (span - done) / span);
    }
    return sizes;
}

}  // namespace kova::samples
