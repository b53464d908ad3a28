/*
 * Chooses a diffusion kernel from the resolutions, the bit code, the halftone type and the dot
 * sizes in use, then runs it on one plane, pass by pass. Creation settles the kernel once for all
 * of an ink's tables. While printing, the number of the last finished line decides whether a line
 * goes on from the stored error or has noise filled in first.
 */
#include "halftone/pipeline/stage/error_diffusion_method.h"

#include <algorithm>

namespace kova::halftone {
namespace {

// How the resolutions compare; see DiffusionFilter.
enum class Aspect { Even, H2, H4, V2 };

// Ratios are truncated, so a little more vertical than horizontal resolution still counts as even.
std::optional<Aspect> AspectOf(int32_t horizontal, int32_t vertical) {
    // Both values serve as divisors below, so zero has to be turned away first.
    if (horizontal <= 0 || vertical <= 0) return std::nullopt;
    if (horizontal / vertical == 2) return Aspect::H2;
    if (horizontal / vertical == 4) return Aspect::H4;
    // The slack goes one way: 600 x 700 gives 1 here, but 700 x 600 gives 0 and ends up without a
    // filter.
    if (vertical / horizontal == 1) return Aspect::Even;
    if (vertical / horizontal == 2) return Aspect::V2;
    return std::nullopt;
}

// The kernels of one halftone mode. Each row goes by Aspect.
struct DiffusionKernelTable {
    using Row = std::array<ErrorDiffusionKernel, 4>;

    Row one_bit;
    std::array<Row, PLANE_DOT_SIZES> two_bit;  // by level mode
};

constexpr DiffusionKernelTable MODE_5_KERNELS = {
    .one_bit = {Diffuse1Even5, Diffuse1H2, Diffuse1H4, Diffuse1V2},
    .two_bit = {{{Diffuse2Even5L0, Diffuse2H2L0, Diffuse2H4L0, Diffuse2V2L0},
                 {Diffuse2Even5L1, Diffuse2H2L1, Diffuse2H4L1, Diffuse2V2L1},
                 {Diffuse2Even5L2, Diffuse2H2L2, Diffuse2H4L2, Diffuse2V2L2}}},
};

// Only the kernels for even resolutions differ from those of mode 5; the other three columns are
// shared.
constexpr DiffusionKernelTable MODE_6_KERNELS = {
    .one_bit = {Diffuse1Even6, Diffuse1H2, Diffuse1H4, Diffuse1V2},
    .two_bit = {{{Diffuse2Even6L0, Diffuse2H2L0, Diffuse2H4L0, Diffuse2V2L0},
                 {Diffuse2Even6L1, Diffuse2H2L1, Diffuse2H4L1, Diffuse2V2L1},
                 {Diffuse2Even6L2, Diffuse2H2L2, Diffuse2H4L2, Diffuse2V2L2}}},
};

// The smallest of the first three dot sizes that the table uses.
std::optional<int> GetDiffusionLevelMode(const DotSizeTable& table) {
    for (int size = 0; size < PLANE_DOT_SIZES; ++size)
        if (UsesDotSize(table, size)) return size;
    return std::nullopt;
}

}  // namespace

// The level mode is an unchecked index from 0 to 2 into the 2-bit kernels; 1-bit dots ignore it.
std::optional<ErrorDiffusionKernel> SelectDiffusionKernel(const NqmHalftone& halftone, int level_mode) {
    const auto aspect = AspectOf(halftone.h_resolution, halftone.v_resolution);
    if (!aspect || (halftone.bit_per_color != 1 && halftone.bit_per_color != 2)) return std::nullopt;
    // Every type but diffusion 6 gets the mode 5 kernels, so the caller must already know that the
    // job is diffused.
    const DiffusionKernelTable& table = halftone.ht_type == HT_TYPE_DIFFUSION_6 ? MODE_6_KERNELS : MODE_5_KERNELS;
    const DiffusionKernelTable::Row& row = halftone.bit_per_color == 1 ? table.one_bit : table.two_bit[level_mode];
    return row[static_cast<size_t>(*aspect)];
}

ErrorDiffusionMethod* CreateErrorDiffusionMethod(const NqmHalftone& halftone, int32_t colour_code,
                                                 std::span<const DotSizeTable* const> tables, int32_t padded_width,
                                                 MemoryPool& pool) {
    // Starts at the last index, 2, so tables can only lower it: smallest sizes of 2 and 1 give 1.
    int level_mode = PLANE_DOT_SIZES - 1;
    for (const DotSizeTable* table : tables) {
        const auto smallest = GetDiffusionLevelMode(*table);
        if (!smallest) return nullptr;
        level_mode = std::min(level_mode, *smallest);
    }
    const auto kernel = SelectDiffusionKernel(halftone, level_mode);
    return kernel ? pool.New<ErrorDiffusionMethod>(*kernel, padded_width, colour_code, pool) : nullptr;
}

int32_t* ErrorDiffusionMethod::GetNoiseRow(int32_t line, int pass) {
    if (line - 1 != m_LastLine) m_Errors.FillNoiseRow(line);
    return m_Errors.RowOfPass(pass);
}

void ErrorDiffusionMethod::DiffusePass(const HalftoneRow& row, int32_t line, int pass) {
    // Fetched before the check below, so that a line out of sequence gets its noise even when the
    // pass has nothing to print.
    int32_t* errors = GetNoiseRow(line, pass);
    if (row.dots && row.ink) RunDiffusionKernel(m_Kernel, m_Levels, row, errors);
}

}  // namespace kova::halftone
