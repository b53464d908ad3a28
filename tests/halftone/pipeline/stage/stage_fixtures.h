// Parsed resources and tables for the halftone stage, made by hand.
#pragma once

#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "halftone/pipeline/stage/halftone_row.h"
#include "halftone/pipeline/stage/screen_tables.h"
#include "halftone/resources/dot_description.h"
#include "halftone/resources/screen_set.h"
#include "include/kova/halftone.h"
#include "tests/halftone/pipeline/stage/reference_halftoner.h"

namespace kova::test {

inline constexpr int32_t INK_SET_BLACK = 0;
inline constexpr int32_t INK_SET_CMYK = 1;
inline constexpr int32_t INK_SET_SPLIT_CMYK = 11;

// The amount of a dot size at a level.
using AmountFunction = std::function<int(int size, int level)>;

// Owns the bytes that the resources point into, and the pool that tables are built in.
class StageResources {
public:
    // Also clears the last error.
    explicit StageResources(int32_t ink_set_id = INK_SET_BLACK, int32_t bit_code = 1);

    // Every ink has as many of the sizes as the ink set asks of it.
    halftone::DotDescription Dots(std::vector<int32_t> sizes, const AmountFunction& amount);

    const halftone::ScreenElement* Element(const ReferenceScreen& screen);

    // A row for each screen, which all inks share. The offsets are those of the first, and below 256.
    halftone::ScreenSet Screens(const std::vector<ReferenceScreen>& screens);

    // The screen's matrix as the kernels read it, or null.
    const halftone::ScreenMatrix* KernelMatrix(const ReferenceScreen& screen);

    halftone::InkSetList ink_set;
    halftone::MemoryPool pool;

private:
    std::span<const uint8_t> Keep(std::vector<uint8_t> bytes) { return m_Bytes.emplace_back(std::move(bytes)); }

    std::deque<std::vector<uint8_t>> m_Bytes;
    std::deque<halftone::ScreenElement> m_Elements;
};

// Rich in the coverages at which a kernel changes its ways.
CoverageTable RandomCoverages(int levels, int columns, std::mt19937& random);

std::vector<halftone::LevelAmounts> KernelLevels(const CoverageTable& table);

// The words are the count, then the lines.
inline const HtSwitch* SwitchingList(const std::vector<int32_t>& words) {
    return reinterpret_cast<const HtSwitch*>(words.data());
}

// Reads the last error and clears it.
int32_t TakeLastError();

}  // namespace kova::test
