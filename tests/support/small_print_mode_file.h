#pragma once

#include "samples/container_builder.h"

namespace kova::test {

inline constexpr int32_t OWN_PARAM = 770;
inline constexpr int32_t GROUP_PARAM = 771;
inline constexpr int32_t SHARED_PARAM = 772;

// One of everything that a print-mode file can hold. Modes 0 and 7 are visible, mode 5 is masked out; mode 0 has a
// group, a shared group, a threshold table and an override, mode 7 has none.
samples::ContainerBuilder SmallPrintModeFile();

}  // namespace kova::test
