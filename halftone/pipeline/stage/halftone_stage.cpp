/*
 * Halftones ink planes line by line, then plane by plane, then pass by pass. Creation rejects
 * unsupported jobs and gives each colour code its method and indices; binding adds the level
 * caches and fills gaps in the curves, which the diffusion methods then rely on. Each pass first
 * brings the plane's level table up to date and then runs the screen or diffusion kernel on it. A
 * refusal at any depth ends the whole band with false.
 */
#include "halftone/pipeline/stage/halftone_stage.h"

#include <algorithm>

#include "base/util/arithmetic.h"
#include "halftone/pipeline/stage/error_diffusion_method.h"

namespace kova::halftone {
namespace {

constexpr int32_t SPLIT_INKS_IN_GRAY = 8401;
constexpr int32_t SPLIT_INKS_DIFFUSED = 8402;

// Eight pixels fill one byte of 1-bit dots or two bytes of 2-bit dots, so a padded row ends on a
// whole byte.
constexpr int32_t ROW_ALIGNMENT = 8;
constexpr int32_t ALL_ROWS_GENERATED = -1;

// With these models, sample 0 need not mean "no ink".
bool IsFullRange(ConversionModel model) {
    return model == ConversionModel::Gray || model == ConversionModel::InkPassThrough2;
}

// A group without a second pass has nothing to compare. A second pass without a first is refused,
// since FillMissingCurves would pair it with the first pass of group 0, whose sizes were not
// compared with it.
bool GroupPassesDiffer(const HalftoneTables::PassCurves& passes) {
    return passes[1] && (!passes[0] || !SameDotSizeTables(passes[0]->tables, passes[1]->tables));
}

// Needs the very first entry. The first pass is filled before the second, which copies it; with
// only the first entry given, all entries end up pointing to it.
void FillMissingCurves(HalftoneTables& tables) {
    for (HalftoneTables::PassCurves& passes : tables.curves) {
        if (!passes[0]) passes[0] = tables.curves[0][0];
        if (!passes[1]) passes[1] = passes[0];
    }
}

// Valid only once the missing curves are filled, as every pointer is followed. Repeated tables do
// no harm, because only the smallest size in use counts.
auto DiffusionSourceTables(const HalftoneTables& tables, int32_t ink) {
    std::array<const DotSizeTable*, MAX_PLANE_GROUPS * PASS_COUNT> sources{};
    auto source = sources.begin();
    for (const HalftoneTables::PassCurves& passes : tables.curves)
        for (const HalftoneCurves* curves : passes) *source++ = &curves->tables[ink];
    return sources;
}

const void* InkRow(const InkPlaneBuffer& planes, int plane, int row, int sample_bytes) {
    if (sample_bytes == 1) return planes.GetInkPlane8(plane, row);
    return planes.GetInkPlane16(plane, row);
}

}  // namespace

HalftoneStage* CreateHalftoneStage(const NqmHalftone& halftone, ConversionModel model, int32_t width, int sample_bytes,
                                   const InkSetList& ink_set, MemoryPool& pool) {
    const bool split_inks = halftone.bit_per_color == BIT_CODE_SPLIT_2;
    const bool screened = halftone.ht_type == HT_TYPE_SCREEN;
    // When both reasons apply, the one about the model is reported.
    if (split_inks && (IsFullRange(model) || !screened)) {
        NqmSetLastError(IsFullRange(model) ? SPLIT_INKS_IN_GRAY : SPLIT_INKS_DIFFUSED);
        return nullptr;
    }
    if (!screened && !halftone.IsErrorDiffusion()) return nullptr;
    // The upper limit keeps rounding up to a multiple of 8 from overflowing.
    if (width < 0 || width > INT32_MAX - ROW_ALIGNMENT) return nullptr;

    const int bits = split_inks ? BitsOfBitCode(halftone.bit_per_color) : halftone.bit_per_color;
    // Diffused jobs need a screen kernel too, since single planes of such a job may still be
    // screened.
    const ScreenKernel kernel = SelectScreenKernel(sample_bytes, bits, IsFullRange(model));
    return kernel ? pool.New<HalftoneStage>(halftone, model, width, sample_bytes, kernel, ink_set) : nullptr;
}

HalftoneStage::HalftoneStage(const NqmHalftone& halftone, ConversionModel model, int32_t width, int sample_bytes,
                             ScreenKernel screen_kernel, const InkSetList& ink_set)
    : m_Halftone(halftone),
      m_Model(model),
      m_PaddedWidth(RoundUp(width, ROW_ALIGNMENT)),
      m_SampleBytes(sample_bytes),
      m_ScreenKernel(screen_kernel),
      m_InkSet(&ink_set) {
    // The methods come in the order of the colour codes. The ink index picks dot tables and
    // screens, while the LUT index picks the plane in the ink buffer and the gray column.
    const PlaneMethods methods = AssignPlaneMethods(halftone, ink_set.GetColourCodeCount());
    for (int32_t i = 0; i < ink_set.GetColourCodeCount(); ++i) {
        const int32_t colour_code = ink_set.GetColourCode(i);
        m_Planes[i] = {.method = methods[i],
                       .colour_code = colour_code,
                       .ink_index = ink_set.FindInkIndex(colour_code),
                       .lut_index = ink_set.FindLutOrderIndex(colour_code)};
    }
}

ScreenBuild HalftoneStage::GetScreenBuild() const {
    return {.layout = ScreenLayout::Rows,
            .threshold_bias = SCREEN_THRESHOLD_BIAS,
            .row_padding = SCREEN_GROUP_PIXELS,
            .type = IsMethod4Only() ? ScreenBuildType::Descriptors : ScreenBuildType::Matrices};
}

bool HalftoneStage::IsMethod4Only() const {
    // Looks only at the planes in use; the rest keep the method None and would make the answer
    // false.
    return std::all_of(m_Planes.begin(), m_Planes.begin() + GetStageColourCodeCount(),
                       [](const Plane& plane) { return plane.method == PlaneMethod::DotLevels; });
}

bool HalftoneStage::BindHalftoneTables(const HalftoneTables& tables, MemoryPool& pool) {
    // Looks at the tables as given, before the gaps are filled, because afterwards a missing pass
    // could not be told from a real one.
    if (!tables.screens || !tables.curves[0][0] || std::ranges::any_of(tables.curves, GroupPassesDiffer)) return false;
    for (Plane& plane : Planes())
        if (!BindLevelTables(plane, tables.gray_table, pool)) return false;
    // Stored only after every plane is bound, so a refused first binding leaves no screens here
    // and HalftoneBandRows keeps refusing.
    m_Tables = tables;
    FillMissingCurves(m_Tables);
    return true;
}

bool HalftoneStage::BindLevelTables(Plane& plane, std::span<const uint32_t> gray_table, MemoryPool& pool) const {
    const int32_t gray_stride = m_InkSet->GetLutOrderCount();
    // With four LUT channels, the table needs 256 x 4 = 1024 entries.
    const bool has_gray_column = plane.lut_index >= 0 && std::ssize(gray_table) >= GRAY_TABLE_ROWS * gray_stride;
    if (m_Model == ConversionModel::Gray && !has_gray_column) return false;
    plane.levels = LevelTableCache({.model = m_Model,
                                    .sample_bytes = m_SampleBytes,
                                    .colour_code = plane.colour_code,
                                    .ink_index = plane.ink_index,
                                    .light = m_InkSet->IsLightInk(plane.colour_code) == 1,
                                    .gray_table = gray_table,
                                    .gray_column = plane.lut_index,
                                    .gray_stride = gray_stride},
                                   pool);
    return true;
}

bool HalftoneStage::CreateDiffusionMethods(const InkPlaneBuffer& planes, MemoryPool& pool) {
    // The sources below are read without null checks, so the tables have to be bound first.
    if (!m_Tables.screens || IsFullRange(m_Model)) return false;
    for (Plane& plane : Planes()) {
        if (plane.method != PlaneMethod::ErrorDiffusion) continue;
        const auto sources = DiffusionSourceTables(m_Tables, plane.ink_index);
        plane.diffusion =
            CreateErrorDiffusionMethod(m_Halftone, plane.colour_code, sources, planes.GetPaddedWidth(), pool);
    }
    // Also false when no plane asks for error diffusion.
    return std::ranges::any_of(Planes(), [](const Plane& plane) { return plane.diffusion != nullptr; });
}

bool HalftoneStage::SetBrsFunction(const int32_t* function) {
    if (function && *function != 0) return false;
    m_Brs = {};
    return true;
}

bool HalftoneStage::SetDataShiftFunction(const int32_t* function_pair) {
    // The pair counts as a function only when both halves are set; one zero is enough to accept
    // it.
    if (function_pair && function_pair[0] != 0 && function_pair[1] != 0) return false;
    m_DataShift.ResetDataShiftState();
    return true;
}

bool HalftoneStage::SetSwitchingPositions(const HtSwitch* positions, SwitchingChange change, MemoryPool& pool) {
    if (change == SwitchingChange::Update) return m_Switching.Update(positions);
    // Switching positions and an active data shift exclude each other, but an empty list is still
    // accepted.
    if (m_DataShift.IsDataShiftActive() && positions && positions->count > 0) return false;
    // The row count comes from the bound screens and is 0 before binding.
    return m_Switching.Create(positions, m_Tables.screens ? m_Tables.screens->RowCount() : 0, pool);
}

// Screened planes have no noise and are passed over, so a job without diffused planes succeeds.
bool HalftoneStage::ReseedDiffusionNoise() {
    for (Plane& plane : Planes()) {
        if (plane.method != PlaneMethod::ErrorDiffusion) continue;
        if (!plane.diffusion) return false;
        plane.diffusion->ReseedMethodNoise(0);
    }
    return true;
}

bool HalftoneStage::HalftoneBandRows(const InkPlaneBuffer& planes, uint8_t* const* output_rows, int32_t* generate_flag,
                                     int32_t line_count, int32_t first_line) {
    if (!m_Tables.screens || !output_rows || line_count < 1 || line_count > InkPlaneBuffer::ROWS) return false;

    const int32_t rows_per_pass = line_count * GetStageColourCodeCount();
    for (int row = 0; row < line_count; ++row) {
        // Checked line by line, so a refusal on the second line leaves the first one already
        // written. The sum is widened so that it cannot overflow.
        if (!m_DataShift.CheckDataShiftLine(int64_t{first_line} + row) || !m_Brs.RunBrsHook()) return false;
        const Line line{planes, row, first_line + row, m_Switching.ScreenRowOfLine(first_line + row)};
        for (Plane& plane : Planes())
            if (!HalftonePlane(plane, line, output_rows++, rows_per_pass)) return false;
    }
    if (generate_flag) *generate_flag = ALL_ROWS_GENERATED;
    return true;
}

bool HalftoneStage::CanHalftone(const Plane& plane) const {
    // Some ink sets list more inks than they separate.
    if (plane.ink_index >= m_InkSet->GetLutOrderCount()) return false;
    // Planes with any other method are refused, as are diffused ones that got no kernel. Diffusion
    // takes 8-bit samples only.
    return plane.method == PlaneMethod::Screen || (plane.diffusion && m_SampleBytes == 1);
}

bool HalftoneStage::HalftonePlane(Plane& plane, const Line& line, uint8_t* const* first_pass_row,
                                  int32_t rows_per_pass) {
    const ScreenMatrix* matrix = m_Tables.screens->GetScreenMatrix(line.screen_row, plane.ink_index);
    if (!matrix || !CanHalftone(plane)) return false;

    // Gray input has one plane for all inks; their level tables tell them apart.
    const int buffer_plane = m_Model == ConversionModel::Gray ? 0 : plane.lut_index;
    const InkPlaneRange range = line.planes.GetInkPlaneRange();
    // The level table may still be out of date here. The row only points at the cache's storage,
    // which HalftonePass refills in place before a kernel reads it.
    HalftoneRow row{.ink = InkRow(line.planes, buffer_plane, line.row, m_SampleBytes),
                    .table = plane.levels.Table(),
                    .matrix = matrix,
                    .offset = *m_Tables.screens->GetPlaneScreenOffset(line.screen_row, plane.ink_index),
                    .first = range.first,
                    .count = range.count};

    const int pass_count = m_DataShift.GetLinePassCount(line.number, plane.ink_index);
    if (pass_count == 0) return false;
    if (plane.diffusion) plane.diffusion->SwitchDiffusionPasses(pass_count);
    for (int pass = 0; pass < pass_count; ++pass) {
        row.dots = first_pass_row[pass * rows_per_pass];
        row.pass_line = m_DataShift.GetPassLine(line.number, plane.ink_index, pass);
        // The curves go by the number of passes, not by the current pass: a line with two passes
        // uses the second set for both.
        if (!HalftonePass(plane, *m_Tables.curves[0][pass_count - 1], row, line.number, pass)) return false;
    }
    // Must wait for the last pass. Set any earlier, it would make the next pass of this line look
    // out of sequence and start from noise.
    if (plane.diffusion) plane.diffusion->SetDiffusionLastLine(line.number);
    return true;
}

bool HalftoneStage::HalftonePass(Plane& plane, const HalftoneCurves& curves, const HalftoneRow& row, int32_t line,
                                 int pass) const {
    const uint8_t level_scale = m_DataShift.GetPassLevelScale(line, plane.ink_index, pass);
    // Runs even for a row that will be skipped. The record is kept while the curves and the scale
    // stay the same, so passes with different scales rebuild it each time.
    const LevelRecordChange change = plane.levels.BuildLevelRecord(curves, level_scale, m_Brs, row.pass_line);
    if (change == LevelRecordChange::Refused) return false;

    if (plane.diffusion) {
        // A diffusion method works from levels of its own, derived from the table, so it has to be
        // told of a change; a screen kernel reads the table directly.
        if (change == LevelRecordChange::Rebuilt) plane.diffusion->SetLevelTable(row.table);
        plane.diffusion->DiffusePass(row, line, pass);
    } else if (row.dots && row.ink) {
        // DiffusePass makes the same test for missing rows itself, after seeing to its noise. A
        // skipped row still counts as success.
        m_ScreenKernel(row);
    }
    return true;
}

}  // namespace kova::halftone
