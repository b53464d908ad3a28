#include "microweave/tavi/core/core_job.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "microweave/tavi/logic/pattern_checks.h"

namespace kova::microweave {
namespace {

constexpr int32_t MAX_SHIFT = 16;

// In front of the job, in the same block.
struct alignas(std::max_align_t) BlockHeader {
    int (*free)(void*);
};

bool IsComplete(const TaviEnvironment& services) {
    return services.allocate && services.reallocate && services.free && services.copy && services.move &&
           services.fill && services.count_leading_zero_bytes && services.count_trailing_zero_bytes &&
           services.raster_out && services.get_resource && services.release_resource;
}

void Check(const JobSettings& settings) {
    const PrintDataInfo& data = settings.data;
    Require(IsComplete(settings.environment), ERR_ENVIRONMENT_INCOMPLETE);
    Require(settings.option.p_shift != nullptr, ERR_CORE_NULL_ARGUMENT);
    Require(settings.paper_source >= 0 && settings.paper_source < PAPER_SOURCE_COUNT, ERR_CORE_JOB_VALUE);
    Require(data.h_size >= 1 && data.length >= 1, ERR_CORE_JOB_VALUE);
    Require(data.ink_num >= 1 && data.ink_num <= MAX_INKS, ERR_CORE_JOB_VALUE);
    Require(std::in_range<int8_t>(settings.option.correction), ERR_CORE_JOB_VALUE);
    for (int ink = 0; ink < data.ink_num; ++ink)
        Require(std::abs(settings.option.p_shift[ink]) <= MAX_SHIFT, ERR_CORE_SHIFT);
}

}  // namespace

std::unique_ptr<CoreJob> CoreJob::Create(const JobSettings& settings) {
    Check(settings);
    return Allocating(ERR_NO_MEMORY_CORE_JOB,
                      [&] { return std::unique_ptr<CoreJob>(new (settings.environment) CoreJob(settings)); });
}

void* CoreJob::operator new(size_t size, const TaviEnvironment& environment) {
    static_assert(sizeof(CoreJob) + sizeof(BlockHeader) <= INT32_MAX);
    const size_t block_size = sizeof(BlockHeader) + size;
    auto* const header = static_cast<BlockHeader*>(environment.allocate(static_cast<int32_t>(block_size)));
    if (!header) throw std::bad_alloc();
    environment.fill(header, 0, block_size);
    header->free = environment.free;
    return header + 1;
}

void CoreJob::operator delete(void* job, const TaviEnvironment& environment) {
    environment.free(static_cast<BlockHeader*>(job) - 1);
}

void CoreJob::operator delete(void* job) {
    BlockHeader* const header = static_cast<BlockHeader*>(job) - 1;
    header->free(header);
}

CoreJob::CoreJob(const JobSettings& settings)
    : TaviJob(settings),
      m_Planner(m_Settings),
      m_Resource(m_Planner.Resource()),
      m_Logic(m_Planner.Logic()),
      m_Masks(m_Resource),
      m_Buffer(m_Settings.environment, m_Resource.buffer, BufferShape()),
      m_Writer(m_Settings.environment, m_Resource.commands),
      m_Passes(m_Settings, {m_Resource, m_Logic, m_Masks, m_Buffer, m_Writer, m_Inks}) {
    CheckResource();
    m_Masks.Slots().BuildJobTables(m_Logic);
    m_Resource.row_grid.SetMaskSet(m_Masks.Slots());
    if (m_Resource.params.top_margin > 0 || m_Resource.params.bottom_margin > 0) {
        m_TopMargin = m_Resource.params.top_margin;
        m_BottomMargin = m_Resource.params.bottom_margin;
    }
}

RasterBuffer::Shape CoreJob::BufferShape() const {
    RasterBuffer::Shape shape{m_Settings.data.h_size, m_Settings.data.ink_num, 1, m_Resource.params.ring_size};
    if (ChooseRowMapping(m_Resource) == RowMapping::SubRows) {
        shape.rows = static_cast<int32_t>(m_Resource.layout.row_codes.size());
        shape.sub_rows = m_Resource.row_grid.GetColumnCount();
    }
    return shape;
}

// What the modules have not checked for themselves.
void CoreJob::CheckResource() const {
    const HeadLayout& layout = m_Resource.layout;
    const WeaveJobParams& params = m_Resource.params;
    RequireSoundResource(layout.units_per_inch != 0);
    RequireSoundResource(m_Resource.commands.horizontal_resolution != 0 && m_Resource.commands.nozzle_resolution != 0);
    RequireSoundResource(params.expanded_rows ||
                         params.mode_ink_map.size() >= layout.nozzle_counts.size() * layout.row_codes.size());
    if (const WeavePattern* pattern = layout.Pattern(MAIN_PATTERN_SLOT)) CheckPatternPrints(*pattern, m_Resource);
    CheckPatternsFitHeadAndPage(layout);
}

OffArea CoreJob::GetOffArea() const {
    const HeadLayout& layout = m_Resource.layout;
    const auto& feed_steps = m_Resource.params.feed_steps;
    const int64_t feeds_per_inch =
        static_cast<uint16_t>(feed_steps ? feed_steps->resolution : layout.vertical_resolution);
    return {static_cast<int16_t>(feeds_per_inch * layout.top_off_area / layout.units_per_inch),
            static_cast<int16_t>(feeds_per_inch * layout.bottom_off_area / layout.units_per_inch)};
}

int64_t CoreJob::LengthBetweenMargins() const {
    return std::min<int64_t>(int64_t{m_Settings.data.length} - m_TopMargin - m_BottomMargin, INT32_MAX);
}

void CoreJob::StartPage(int32_t left_offset, const uint8_t* inks) {
    Require(m_State == State::Job, ERR_CORE_START_PAGE_STATE);
    m_State = State::Page;
    RunOrEnter(State::Failed, [&] {
        SetUpPage(left_offset, inks);
        SendPageSetup();
    });
}

void CoreJob::SetUpPage(int32_t left_offset, const uint8_t* inks) {
    Require(left_offset >= 0 && inks, ERR_CORE_PAGE_VALUE);
    m_Inks = MapPageInks(m_Resource, {inks, static_cast<size_t>(m_Settings.data.ink_num)});
    Require(!IsEndless() || LengthBetweenMargins() >= 1, ERR_LENGTH_TOO_SHORT);

    const int64_t start_position = m_Logic.StartPage(LengthBetweenMargins(), m_Inks.row_codes);
    m_Masks.Slots().RebuildPageTables(m_Logic, m_Inks.row_codes);
    // The area itself is not needed, but a page too short to have one is refused.
    if (m_Resource.layout.Has(UNIT_END_CHECK)) m_Logic.GetPrintableArea();

    m_Masks.RotateFixedMask(m_Buffer.Layout(), m_Buffer.StartPage(left_offset));
    m_Passes.StartPage(LengthBetweenMargins(), start_position);
    m_NextPosition = 0;
    m_FirstDataPending = m_Resource.layout.Has(UNIT_MARK_FIRST_DATA);
}

void CoreJob::SendPageSetup() {
    m_Writer.SendPageSetup();
    const bool mark_now =
        m_Settings.paper_source == PAPER_SOURCE_ROLL && m_Settings.option.instruction & INSTRUCTION_MARK_PAGE_START;
    if (mark_now && std::exchange(m_FirstDataPending, false)) m_Writer.MoveToFirstData(m_Logic.GetPosition());
    if (m_Settings.feed_after_pass) m_Writer.TakeMove(m_Logic.GetPosition());
}

void CoreJob::DrawData(RasterData data) {
    Require(m_State == State::Page, ERR_CORE_DRAW_DATA_STATE);
    RunOrEnter(State::DataError, [&] {
        CheckRasterData(data);
        const int64_t band_end = int64_t{data.v_position} + data.v_size;
        if (IsEndless()) GrowPage(band_end);

        const int64_t zone_end = m_TopMargin + m_Passes.PrintLength();
        const int64_t first = std::max(data.v_position, m_TopMargin);
        StoreBlankRasters(std::min<int64_t>(data.v_position, zone_end) -
                          std::max<int64_t>(m_NextPosition, m_TopMargin));
        for (int64_t raster = first; raster < std::min(band_end, zone_end); ++raster)
            StoreLine(data.p_buffers[raster - data.v_position], data.next_ink_offset);
        m_NextPosition = band_end;
    });
}

void CoreJob::CheckRasterData(const RasterData& data) const {
    Require(data.p_buffers && data.v_size >= 1 && data.v_position >= m_NextPosition, ERR_CORE_RASTER_DATA);
    Require(IsEndless() || data.v_position < m_Settings.data.length, ERR_CORE_RASTER_DATA);
}

// Endless paper grows by whole pages.
void CoreJob::GrowPage(int64_t band_end) {
    if (band_end <= m_Passes.PrintLength()) return;
    const int64_t longest = int64_t{INT32_MAX} - m_TopMargin;
    Require(band_end <= longest, ERR_CORE_RASTER_DATA);
    m_Passes.Grow(std::min(RoundUp(band_end, LengthBetweenMargins()), longest));
}

void CoreJob::StoreBlankRasters(int64_t count) {
    for (; count > 0; --count) {
        m_Buffer.StoreBlankRaster();
        m_Passes.RunPassLoop();
    }
}

void CoreJob::StoreLine(const uint8_t* line, int32_t ink_offset) {
    const bool has_data = m_Buffer.StoreRaster(SplitLine(line, ink_offset));
    if (has_data && std::exchange(m_FirstDataPending, false)) m_Writer.MoveToFirstData(m_Logic.GetPosition());
    m_Passes.RunPassLoop();
}

std::span<const uint8_t* const> CoreJob::SplitLine(const uint8_t* line, int32_t ink_offset) {
    if (!line) return {};
    if (ChooseRowMapping(m_Resource) == RowMapping::SubRows)
        return m_Resource.row_grid.FillSlotValues(ink_offset, line);
    for (ptrdiff_t ink = 0; ink < m_Settings.data.ink_num; ++ink)
        m_InkLines[static_cast<size_t>(ink)] = line + ink * ink_offset;
    return m_InkLines;
}

void CoreJob::EndPage() {
    Require(NeedsEndPage(), ERR_CORE_END_PAGE_STATE);
    m_State = m_State == State::Page ? State::Job : State::Failed;
    if (m_State == State::Job) {
        RunOrEnter(State::Failed, [&] {
            StoreBlankRasters(m_Passes.PrintLength() - m_Buffer.RastersStored());
            m_Passes.FinishPage();
        });
    }
    m_Logic.EndPage();
}

void CoreJob::GetValue(GetKind kind, void* value) {
    switch (kind) {
        case GetKind::ZERO_STARTJOB:
            CheckZeroPositionQuery(IsSound());
            return m_Planner.GetZeroStartJob(m_TopMargin, *static_cast<ZeroPosition*>(value));
        case GetKind::ZERO_STARTPAGE:
            CheckZeroPositionQuery(m_State == State::Page);
            return m_Planner.GetZeroStartPage(m_UnitRaster, *static_cast<ZeroPosition*>(value));
        case GetKind::MINIMUM_LENGTH:
            Require(m_State != State::Failed, ERR_GET_VALUE_STATE);
            *static_cast<int32_t*>(value) = m_Planner.GetMinimumLength();
            return;
        case GetKind::SWITCHING_POSITION:
            Require(m_State == State::Page, ERR_GET_VALUE_STATE);
            *static_cast<SwitchingPosition*>(value) = m_Planner.GetSwitchingPosition(m_UnitRaster, m_TopMargin);
            return;
        case GetKind::USE_HEAD:
            Require(IsSound(), ERR_GET_VALUE_STATE);
            *static_cast<const HeadUse**>(value) = m_Planner.GetHeadUse(ERR_CORE_NO_HEAD_USE);
            return;
        case GetKind::START_POSITION:
            Require(IsSound(), ERR_GET_VALUE_STATE);
            return m_Planner.GetStartValue(*static_cast<int32_t*>(value));
        default: throw TaviException(ERR_GET_VALUE_ARGUMENT);
    }
}

void CoreJob::CheckZeroPositionQuery(bool in_right_state) const {
    Require(in_right_state, ERR_GET_VALUE_STATE);
    Require(m_Planner.HasZeroData(), ERR_NO_ZERO_DATA);
    Require(!m_Resource.layout.Has(UNIT_EDGE_SKIPPING), ERR_ZERO_POSITION_WITH_EDGE_SKIPPING);
}

void CoreJob::SetValue(SetKind kind, const void* value) {
    switch (kind) {
        case SetKind::UNITRASTER: return SetUnitRaster(value);
        case SetKind::LENGTH: return SetLength(*static_cast<const int32_t*>(value));
        case SetKind::COMMAND_OPTION: return m_Writer.SetOption(OptionValue<CommandOption>(value));
        case SetKind::INK_POSITION_ADJUST: return AdjustInks(OptionValue<InkPositionAdjust>(value));
        case SetKind::OFFAREA: Require(m_State == State::Job, ERR_SET_VALUE_STATE); [[fallthrough]];
        default: throw TaviException(ERR_SET_VALUE_ARGUMENT);
    }
}

void CoreJob::SetLength(int32_t length) {
    Require(m_State == State::Page && !m_Passes.HasPrinted(), ERR_SET_VALUE_STATE);
    m_Planner.CheckLength(length);
    RunOrEnter(State::DataError, [&] { m_Passes.SetLength(length); });
}

void CoreJob::AdjustInks(const InkPositionAdjust& adjust) {
    Require(adjust.count <= 0 || (adjust.p_ink_codes && adjust.p_values && adjust.p_divisors), ERR_SET_VALUE_ARGUMENT);
    m_Logic.InkAdjust(adjust);
}

}  // namespace kova::microweave
