/*
 * Instantiates the CMYK kernels that combine a fixed threshold with clears_blank, and lists them
 * in two tables, one for ordinary pixels and one for direct ink. Each kernel is first given a
 * name, then entered under its number, and the set at the end joins the tables. To support another
 * number, add a kernel for each of the three roles and a row to both tables.
 */
#include "halftone/kernels/kernel_tables.h"

namespace kova::halftone {
namespace {

// The options are a template argument, so they are settled when a kernel is compiled and not
// looked up while it runs. A change here affects all 27 kernels below.
constexpr KernelOptions CMYK_THRESHOLD_BLANK{
    .channels = CMYK_CHANNELS, .threshold = ThresholdPolicy::Fixed, .clears_blank = true};

// These kernels serve identical lines at an even scale: they fill row 0 only, two pixels per step.
constexpr SeparationKernel CmykThrBlankSingleRow4 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::OneRow, 4>;
constexpr SeparationKernel CmykThrBlankSingleRow5 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::OneRow, 5>;
constexpr SeparationKernel CmykThrBlankSingleRow6 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::OneRow, 6>;
constexpr SeparationKernel CmykThrBlankSingleRow7 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::OneRow, 7>;
constexpr SeparationKernel CmykThrBlankSingleRow8 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::OneRow, 8>;
constexpr SeparationKernel CmykThrBlankSingleRow9 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::OneRow, 9>;
constexpr SeparationKernel CmykThrBlankSingleRow10 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::OneRow, 10>;
constexpr SeparationKernel CmykThrBlankSingleRow11 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::OneRow, 11>;
constexpr SeparationKernel CmykThrBlankSingleRow12 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::OneRow, 12>;

// These fill two rows per step and share their table rows with the single-row kernels of the same
// number.
constexpr SeparationKernel CmykThrBlankTwoRow4 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::TwoRow, 4>;
constexpr SeparationKernel CmykThrBlankTwoRow5 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::TwoRow, 5>;
constexpr SeparationKernel CmykThrBlankTwoRow6 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::TwoRow, 6>;
constexpr SeparationKernel CmykThrBlankTwoRow7 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::TwoRow, 7>;
constexpr SeparationKernel CmykThrBlankTwoRow8 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::TwoRow, 8>;
constexpr SeparationKernel CmykThrBlankTwoRow9 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::TwoRow, 9>;
constexpr SeparationKernel CmykThrBlankTwoRow10 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::TwoRow, 10>;
constexpr SeparationKernel CmykThrBlankTwoRow11 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::TwoRow, 11>;
constexpr SeparationKernel CmykThrBlankTwoRow12 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::TwoRow, 12>;

// Same shape of output as the two-row kernels, but in this role a block with a direct-ink pixel is
// never taken as similar, so its pixels are not averaged into one colour.
constexpr SeparationKernel CmykThrBlankDirectInk4 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::Direct, 4>;
constexpr SeparationKernel CmykThrBlankDirectInk5 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::Direct, 5>;
constexpr SeparationKernel CmykThrBlankDirectInk6 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::Direct, 6>;
constexpr SeparationKernel CmykThrBlankDirectInk7 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::Direct, 7>;
constexpr SeparationKernel CmykThrBlankDirectInk8 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::Direct, 8>;
constexpr SeparationKernel CmykThrBlankDirectInk9 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::Direct, 9>;
constexpr SeparationKernel CmykThrBlankDirectInk10 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::Direct, 10>;
constexpr SeparationKernel CmykThrBlankDirectInk11 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::Direct, 11>;
constexpr SeparationKernel CmykThrBlankDirectInk12 = Separate<CMYK_THRESHOLD_BLANK, KernelRole::Direct, 12>;

// The columns are the number, the single-row kernel and the two-row kernel. Both kernels have the
// same type, so the compiler accepts swapped columns or a kernel under the wrong number; the row
// for 8 has to name the two kernels that end in 8.
constexpr KernelTableRow CmykThrBlankKernelTable[] = {
    {4, CmykThrBlankSingleRow4, CmykThrBlankTwoRow4},    {5, CmykThrBlankSingleRow5, CmykThrBlankTwoRow5},
    {6, CmykThrBlankSingleRow6, CmykThrBlankTwoRow6},    {7, CmykThrBlankSingleRow7, CmykThrBlankTwoRow7},
    {8, CmykThrBlankSingleRow8, CmykThrBlankTwoRow8},    {9, CmykThrBlankSingleRow9, CmykThrBlankTwoRow9},
    {10, CmykThrBlankSingleRow10, CmykThrBlankTwoRow10}, {11, CmykThrBlankSingleRow11, CmykThrBlankTwoRow11},
    {12, CmykThrBlankSingleRow12, CmykThrBlankTwoRow12},
};

// Direct ink has one kernel per number, which DirectInkRow turns into a row of the same type as
// above. The numbers match those of the other table, 4 to 12.
constexpr KernelTableRow CmykThrBlankDirectKernelTable[] = {
    DirectInkRow(4, CmykThrBlankDirectInk4),   DirectInkRow(5, CmykThrBlankDirectInk5),
    DirectInkRow(6, CmykThrBlankDirectInk6),   DirectInkRow(7, CmykThrBlankDirectInk7),
    DirectInkRow(8, CmykThrBlankDirectInk8),   DirectInkRow(9, CmykThrBlankDirectInk9),
    DirectInkRow(10, CmykThrBlankDirectInk10), DirectInkRow(11, CmykThrBlankDirectInk11),
    DirectInkRow(12, CmykThrBlankDirectInk12),
};

}  // namespace

// The ordinary table comes first and the direct-ink table second; they have the same type and
// length, so an exchange would still compile. Because of constinit the set is ready before any
// dynamic initialisation runs.
constinit const KernelSet CMYK_THRESHOLD_BLANK_KERNELS{CmykThrBlankKernelTable, CmykThrBlankDirectKernelTable};

}  // namespace kova::halftone
