#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "microweave/tavi/resource/microweave_resource.h"

namespace kova::microweave {

// Some fields are stored once for each paper source that the unit serves. This picks the job's.
struct PaperChoice {
    int count;
    int rank;

    template <typename ReadOne>
    auto Pick(ReadOne&& read) const {
        decltype(read()) chosen{};
        for (int i = 0; i < count; ++i) {
            const auto value = read();
            if (i == rank) chosen = value;
        }
        return chosen;
    }
};

struct PatternKey {
    int32_t second;
    int32_t first;

    bool operator==(const PatternKey&) const = default;
};

using PatternKeys = std::array<std::optional<PatternKey>, PATTERN_SLOT_COUNT>;

// What the later sections need of the unit's entry.
struct UnitChoices {
    PaperChoice paper;
    PatternKeys pattern_keys;
};

PatternKey ReadPatternKey(ResourceReader& in);

// The head section has been read into `resource`.
UnitChoices ReadUnitEntry(ResourceReader& in, int32_t paper_source, MicroweaveResource& resource);

}  // namespace kova::microweave
