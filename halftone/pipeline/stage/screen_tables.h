// A screen set in the form that the kernels, the dot-level tables and the set-up products read. A plane is a position
// in the ink list. Planes and screen rows that use the same element share one matrix and one descriptor.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/memory_pool.h"
#include "halftone/common/nqm_records.h"
#include "halftone/pipeline/stage/screen_matrix.h"

namespace kova::halftone {

struct ScreenSet;

// A tile cut into cells of 8 or 16 pixels, row by row.
struct ScreenDescriptor {
    struct Geometry {
        int32_t cell_width;
        int32_t cell_height;
        int32_t cell_columns;
        int32_t cell_rows;
        int32_t shift_x;
        int32_t shift_y;

        int32_t CellPixels() const { return cell_width * cell_height; }
        int32_t CellCount() const { return cell_columns * cell_rows; }
    };

    Geometry geometry;
    std::span<const uint16_t> sorted_thresholds;  // of each cell, rising
    std::span<const uint8_t> ranks;               // for each pixel of each cell, its place in that order
};

enum class ScreenBuildType { Matrices = 1, Descriptors = 2, Either = 3 };

// The cells of a descriptor: those of a tiled element, or width x height.
enum class DescriptorLayout { OfElement = 1, Cells4x4 = 2, Cells4x2 = 3, Cells2x4 = 4 };

// The bytes of one cell of a matrix. Descriptors are built for narrow cells only.
enum class ScreenCellKind { Narrow = 2, Wide = 4 };

struct ScreenBuild {
    ScreenLayout layout = ScreenLayout::Rows;
    int32_t threshold_bias = 0;
    ScreenCellKind cell_kind = ScreenCellKind::Narrow;
    int32_t row_padding = 0;  // above 1: rows of the Rows layout are extended by this, rounded down to an even length
    DescriptorLayout descriptor_layout = DescriptorLayout::OfElement;
    ScreenBuildType type = ScreenBuildType::Matrices;
};

// By plane; null where nothing was built.
struct ScreenMatrixSet {
    std::array<const ScreenMatrix*, MAX_INKS> matrices{};
    std::array<const ScreenDescriptor*, MAX_INKS> descriptors{};
};

using ScreenOffsets = std::array<ScreenOffset, MAX_INKS>;

// Lives in the pool and points into no resource.
struct ScreenTables {
    struct Row {
        ScreenMatrixSet matrix_set;
        ScreenOffsets offsets{};
    };

    std::span<const Row> rows;
    int32_t built_count = 0;  // distinct elements

    int32_t RowCount() const { return static_cast<int32_t>(rows.size()); }

    // Null for a row or plane that does not exist. A single row serves every row number.
    const ScreenMatrixSet* GetScreenMatrixSet(int32_t row) const;
    const ScreenOffsets* GetRowScreenOffsets(int32_t row) const;
    const ScreenMatrix* GetScreenMatrix(int32_t row, int32_t plane) const;
    const ScreenDescriptor* GetScreenDescriptor(int32_t row, int32_t plane) const;
    const ScreenOffset* GetPlaneScreenOffset(int32_t row, int32_t plane) const;

    // The distinct matrices, in the order of their first use by row and plane.
    std::vector<const ScreenMatrix*> CollectScreenMatrices() const;
    // The position of a plane's matrix in that list, or -1.
    int32_t FindScreenMatrix(std::span<const ScreenMatrix* const> list, int32_t row, int32_t plane) const;
};

// Null unless every plane of every row could be built, so all rows of the result are whole. No screen set, no rows.
const ScreenTables* CreateScreenTables(const ScreenSet* screen_set, const ScreenBuild& how, const InkSetList& ink_set,
                                       MemoryPool& pool, EngineBuild build = NQM_BUILD);

// The one row of an NQM_CPR plane: plain thresholds in the layout that the settings name.
const ScreenTables* CprCreateScreenTables(const ScreenSet& screen_set, const CprJobSettings& settings,
                                          const InkSetList& ink_set, MemoryPool& pool);

// Gives the tables back to the pool before it ends.
void FreeScreenTables(const ScreenTables* tables, MemoryPool& pool);

}  // namespace kova::halftone
