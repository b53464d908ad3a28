#pragma once

#include <compare>
#include <cstdint>

namespace kova::microweave {

// Of the call API, or of a weave resource.
struct Version {
    uint16_t major_number;
    uint16_t minor_number;

    auto operator<=>(const Version&) const = default;
};

}  // namespace kova::microweave
