// Screening and error diffusion a pixel at a time, sharing no code or table with the kernels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kova::test {

using DotCodes = std::vector<int>;

// For each level, the coverage of each dot size together with the larger ones.
using CoverageTable = std::vector<std::vector<int>>;

struct ReferenceScreen {
    int width;
    int height;
    std::vector<uint16_t> thresholds;
    int shift_x = 0;
    int shift_y = 0;
    int offset_x = 0;
    int offset_y = 0;

    // How many of the coverages lie above the threshold under a pixel of the page.
    int Code(int x, int y, std::span<const int> coverages) const;
};

// Thresholds that cover 0 to 4079 evenly, in random order.
ReferenceScreen ShuffledScreen(int width, int height, uint32_t seed);

DotCodes UnpackCodes(std::span<const uint8_t> row, int bits);

class ReferenceDiffuser {
public:
    static constexpr int MARGIN = 30;

    // The filter is "Even6", "Even5", "H2", "H4" or "V2". The table has one column or three.
    ReferenceDiffuser(std::string filter, int level_mode, CoverageTable table, ReferenceScreen screen, int width);

    void FillWithNoise(int line, int colour_code);

    // The codes of the whole line; 0 outside the run.
    DotCodes DiffuseLine(std::span<const uint8_t> ink, int first, int count, int line);

    // From pixel -MARGIN on.
    const std::vector<int32_t>& Errors() const { return m_Errors; }

private:
    int Decide(int ink, int x, int line, int level, int sum) const;

    std::string m_Filter;
    int m_LevelMode;
    CoverageTable m_Table;
    ReferenceScreen m_Screen;
    std::vector<int32_t> m_Errors;
};

}  // namespace kova::test
