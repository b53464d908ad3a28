#pragma once

#include <cstdint>

namespace kova::microweave {

// A Core job's switches for further tables. No resource version fills any, so every query answers false.
struct TableSet {
    enum class Kind : uint8_t { Set = 1, Third = 2, Fourth = 4, Second = 8 };

    bool Query(Kind kind) const { return (enabled_kinds & static_cast<uint8_t>(kind)) != 0; }

    uint8_t enabled_kinds = 0;
};

}  // namespace kova::microweave
