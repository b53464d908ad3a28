/*
 * Turns the lines of a page into print commands, one band at a time. The bit length must be set
 * before StartPage; DrawData may then follow repeatedly, and EndPage sends what is left. Lines and
 * gaps go into the band buffer, and CountRaster calls SendBand whenever the band is full. m_State
 * guards the order of calls, while the optional planner follows the page only to answer queries.
 */
#include "microweave/tavi/simple/simple_transform_job.h"

#include <algorithm>
#include <array>

namespace kova::microweave {
namespace {

constexpr std::array<uint8_t, 4> LAYER_MARKS = {0x00, 0x80, 0x40, 0xC0};
constexpr uint8_t MAX_BASE_INK_CODE = 31;

// Runs while the base class is being initialized, so bad settings are refused before any member is
// built from them. The null check and the ink count check must precede the std::count over
// p_shift. Without a plan only paper source 0 is accepted.
const JobSettings& Checked(const JobSettings& settings) {
    const PrintDataInfo& data = settings.data;
    const JobOption& option = settings.option;
    const int32_t paper_sources = option.instruction & INSTRUCTION_WITH_PLAN ? PAPER_SOURCE_COUNT : 1;
    Require(option.p_shift != nullptr, ERR_SIMPLE_NULL_ARGUMENT);
    Require(data.h_size >= 1 && data.length >= 1, ERR_SIMPLE_JOB_VALUE);
    Require(data.ink_num >= 1 && data.ink_num <= MAX_INKS, ERR_SIMPLE_JOB_VALUE);
    Require(option.correction == 0, ERR_SIMPLE_JOB_VALUE);
    Require(std::count(option.p_shift, option.p_shift + data.ink_num, 0) == data.ink_num, ERR_SIMPLE_JOB_VALUE);
    Require(settings.paper_source >= 0 && settings.paper_source < paper_sources, ERR_SIMPLE_JOB_VALUE);
    return settings;
}

std::unique_ptr<PagePlanner> CreatePlanner(const JobSettings& settings) {
    if (!(settings.option.instruction & INSTRUCTION_WITH_PLAN)) return nullptr;
    return Allocating(ERR_NO_MEMORY_RESOURCE, [&] { return std::make_unique<PagePlanner>(settings); });
}

}  // namespace

// Members are built in the order of their declaration: m_Table must come before m_CommandParams
// and m_Band, which ask it for the compression and the band height, and m_CommandParams before
// m_Writer.
SimpleTransformJob::SimpleTransformJob(const JobSettings& settings)
    : TaviJob(Checked(settings)),
      m_Table(m_Settings.environment),
      m_Planner(CreatePlanner(m_Settings)),
      m_CommandParams{.compression = m_Table.Compression()},
      m_Writer(m_Settings.environment, m_CommandParams),
      m_OutputInks(m_Settings.environment, {InkCount()}, ERR_NO_MEMORY_INK_CODES),
      m_Band(m_Settings.environment, m_Settings.data, m_Table.BandRasters()) {}

void SimpleTransformJob::StartPage(int32_t left_offset, const uint8_t* inks) {
    RunOrEnter(State::Failed, [&] {
        Require(m_State == State::Job, ERR_SIMPLE_START_PAGE_STATE);
        // A bit length of 0 must be stopped here, since BandBuffer::StartPage divides by a
        // multiple of it.
        Require(left_offset >= 0 && inks && m_BitLength != 0, ERR_SIMPLE_PAGE_VALUE);
        m_State = State::Page;

        const int32_t last_stride = m_Band.Stride();
        m_Band.StartPage(m_BitLength, left_offset);
        // The planner's StartPage is handed the mapped codes, so the mapping has to come first.
        MapInks(inks);
        m_RastersReceived = 0;
        m_BandStart = 0;
        if (m_Planner) m_Planner->Logic().StartPage(m_Settings.data.length, m_OutputInks.View());

        m_Writer.SetPosition(0);
        // The stride changes at the first page and when the bit length changes; only then does the
        // writer need room for rows of another size.
        if (m_Band.Stride() != last_stride)
            m_Writer.ReserveCodedRows(m_Band.Stride(), m_Table.BandRasters(), ERR_NO_MEMORY_WRITER);
    });
}

void SimpleTransformJob::MapInks(const uint8_t* inks) {
    Require(m_OutputInks.View().size() <= m_Table.InkCount(), ERR_PAGE_INK_UNKNOWN);
    for (uint8_t& output : m_OutputInks.View()) {
        const auto code = m_Table.OutputCode(*inks++);
        Require(code.has_value(), ERR_PAGE_INK_UNKNOWN);
        output = *code;
    }
}

// Skipped rasters are taken as empty rows before the lines are stored. With 10 rasters received
// and v_position 12, two gap rasters are counted and the first line becomes raster 12.
void SimpleTransformJob::DrawData(RasterData data) {
    RunOrEnter(State::DataError, [&] {
        Require(m_State == State::Page, ERR_SIMPLE_DRAW_DATA_STATE);
        CheckRasterData(data);
        while (m_RastersReceived < data.v_position) TakeGapRaster();
        for (int32_t i = 0; i < data.v_size; ++i) TakeLine(data.p_buffers[i], data.next_ink_offset);
    });
}

void SimpleTransformJob::CheckRasterData(const RasterData& data) const {
    Require(data.p_buffers && data.v_size >= 1 && data.next_ink_offset >= 0, ERR_SIMPLE_RASTER_DATA);
    Require(std::count(data.p_buffers, data.p_buffers + data.v_size, nullptr) == 0, ERR_SIMPLE_RASTER_DATA);
    Require(data.v_position >= m_BandStart, ERR_SIMPLE_RASTER_DATA);
    // The largest raster count this call can reach must fit in 32 bits, because m_RastersReceived
    // is increased without a further check.
    Require(std::max(data.v_position, m_RastersReceived) <= INT32_MAX - data.v_size, ERR_SIMPLE_RASTER_DATA);
}

void SimpleTransformJob::TakeGapRaster() {
    // The row may still be marked present from an earlier band, so its mark has to be cleared.
    // PendingRows() is the index of the next free row until CountRaster moves it on.
    for (int32_t ink = 0; ink < InkCount(); ++ink) m_Band.ClearRow(ink, PendingRows());
    CountRaster();
}

void SimpleTransformJob::TakeLine(const uint8_t* line, int32_t ink_offset) {
    const bool keep_blank = m_Writer.GetOption().blank_data;
    // The lines of the inks lie ink_offset bytes apart. The product is formed in ptrdiff_t so that
    // it does not overflow 32 bits on a 64-bit platform.
    for (int32_t ink = 0; ink < InkCount(); ++ink)
        m_Band.StoreRow(ink, PendingRows(), line + ptrdiff_t{ink} * ink_offset, keep_blank);
    CountRaster();
}

void SimpleTransformJob::CountRaster() {
    ++m_RastersReceived;
    if (PendingRows() == m_Table.BandRasters()) SendBand();
}

void SimpleTransformJob::SendBand() {
    for (int32_t ink = 0; ink < InkCount(); ++ink) {
        auto columns = m_Band.DataColumns(ink, PendingRows());
        // With blank_data on, an ink whose rows are all gaps still goes out, as a full line width
        // of zeros.
        if (!columns && m_Writer.GetOption().blank_data) columns = m_Band.WholeLine();
        if (!columns) continue;

        // The move is made only for an ink that has something to send, so a band without data
        // produces no commands.
        m_Writer.MoveTo(m_BandStart);
        m_Writer.SendHorizontalPosition(columns->position);
        if (!SendCoded(ink, *columns)) SendRaw(ink, *columns);
        m_Writer.SendCarriageReturn();
    }
    // This empties the band, since PendingRows() is the difference of the two counters. It must
    // wait until the last ink has been sent.
    m_BandStart = m_RastersReceived;
}

// False, with nothing sent, when coding saves nothing.
bool SimpleTransformJob::SendCoded(int32_t ink, BandBuffer::Columns columns) {
    if (!m_Writer.Compresses()) return false;
    // Coded rows have an even width, so 7 becomes 8; the extra byte is the zero that Row() allows
    // for. `columns` is a copy, so SendRaw still gets the uneven width.
    columns.width = RoundUp(columns.width, 2);
    const auto width = static_cast<size_t>(columns.width);
    for (int32_t row = 0; row < PendingRows(); ++row) {
        if (m_Band.HasRow(ink, row))
            m_Writer.CodeRow(m_Band.Row(ink, row, columns));
        else
            m_Writer.CodeZeroRow(width);
    }
    // Four rows of 8 bytes are 32 bytes raw, so a coded total of 32 or more is dropped. The rows
    // are coded before the header goes out, because the header states whether they are coded.
    if (m_Writer.CodedTotal() >= width * static_cast<size_t>(PendingRows())) {
        m_Writer.DropCodedRows();
        return false;
    }
    SendHeader(ink, columns.width, true);
    m_Writer.SendCodedRows();
    return true;
}

void SimpleTransformJob::SendRaw(int32_t ink, const BandBuffer::Columns& columns) {
    SendHeader(ink, columns.width, false);
    for (int32_t row = 0; row < PendingRows(); ++row) m_Writer.SendData(m_Band.Row(ink, row, columns));
}

void SimpleTransformJob::SendHeader(int32_t ink, int32_t width, bool coded) {
    // The height is the number of pending rows, so the last band of a page may be lower than the
    // table's.
    const RasterBlock block{m_OutputInks[static_cast<size_t>(ink)], m_HeadNo, width, PendingRows(), coded};
    m_Writer.SendBandHeader(block, m_HeaderForm, m_BitLength);
}

void SimpleTransformJob::EndPage() {
    if (m_Planner) m_Planner->Logic().EndPage();
    // After a data error the pending rows are not sent, and the job goes to Failed instead of back
    // to Job.
    if (m_State == State::DataError) {
        m_State = State::Failed;
        return;
    }
    RunOrEnter(State::Failed, [&] {
        Require(m_State == State::Page, ERR_SIMPLE_END_PAGE_STATE);
        m_State = State::Job;
        // The rest of a page that does not fill a band is sent here; after an exact multiple of
        // the band height nothing is pending.
        if (PendingRows() > 0) SendBand();
    });
}

void SimpleTransformJob::SetValue(SetKind kind, const void* value) {
    switch (kind) {
        case SetKind::UNITRASTER: return SetUnitRaster(value);
        case SetKind::LENGTH: return SetLength(*static_cast<const int32_t*>(value));
        case SetKind::BITLEN: return SetBitLength(*static_cast<const int32_t*>(value));
        case SetKind::ESCi_FORM: return SetHeaderForm(*static_cast<const uint8_t*>(value));
        // There is no state check here: a new head number applies from the next band header.
        case SetKind::HEAD_NO: m_HeadNo = OptionValue<uint8_t>(value); return;
        case SetKind::COMMAND_OPTION: return m_Writer.SetOption(OptionValue<CommandOption>(value));
        default: throw TaviException(ERR_SET_VALUE_ARGUMENT);
    }
}

void SimpleTransformJob::SetLength(int32_t length) {
    // A band start of 0 means that no band of this page has been sent yet.
    Require(m_State == State::Page && m_BandStart == 0, ERR_SET_VALUE_STATE);
    if (!m_Planner) return;
    // This check stands outside RunOrEnter, so an exception from it leaves m_State unchanged.
    m_Planner->CheckLength(length);
    RunOrEnter(State::DataError, [&] { m_Planner->Logic().SetLength(length); });
}

void SimpleTransformJob::SetBitLength(int32_t bit_length) {
    // Allowed only between pages, since the rows of a running page are already laid out for the
    // old bit length.
    Require(m_State == State::Job, ERR_SET_VALUE_STATE);
    Require(bit_length == 1 || bit_length == 2, ERR_BIT_LENGTH);
    m_BitLength = static_cast<uint8_t>(bit_length);
}

void SimpleTransformJob::SetHeaderForm(uint8_t form) {
    Require(m_State == State::Job, ERR_SET_VALUE_STATE);
    Require(HeaderForm{form} == HeaderForm::Short || HeaderForm{form} == HeaderForm::Long, ERR_HEADER_FORM);
    m_HeaderForm = HeaderForm{form};
}

void SimpleTransformJob::GetValue(GetKind kind, void* value) {
    switch (kind) {
        case GetKind::LAYERS_INK_CODE: return GetLayersInkCode(*static_cast<const LayersInkCode*>(value));
        case GetKind::BAND_RASTERS:
            Require(m_State == State::Job, ERR_GET_VALUE_STATE);
            Require(m_Settings.version >= OPTIONS_VERSION, ERR_GET_VALUE_ARGUMENT);
            *static_cast<int32_t*>(value) = m_Table.BandRasters();
            return;
        case GetKind::ZERO_STARTJOB: {
            PagePlanner& planner = Planner(IsSound());
            // Only roll paper passes on the resource's top margin; other sources start from 0.
            const bool from_roll = m_Settings.paper_source == PAPER_SOURCE_ROLL;
            return planner.GetZeroStartJob(from_roll ? planner.Resource().params.top_margin : 0,
                                           *static_cast<ZeroPosition*>(value));
        }
        case GetKind::ZERO_STARTPAGE:
            return Planner(m_State == State::Page).GetZeroStartPage(m_UnitRaster, *static_cast<ZeroPosition*>(value));
        case GetKind::MINIMUM_LENGTH:
            *static_cast<int32_t*>(value) = Planner(m_State == State::Page).GetMinimumLength();
            return;
        case GetKind::SWITCHING_POSITION:
            *static_cast<SwitchingPosition*>(value) =
                Planner(m_State == State::Page).GetSwitchingPosition(m_UnitRaster, 0);
            return;
        case GetKind::USE_HEAD:
            *static_cast<const HeadUse**>(value) =
                Planner(IsSound(), ERR_SIMPLE_NO_HEAD_USE).GetHeadUse(ERR_SIMPLE_NO_HEAD_USE);
            return;
        default: throw TaviException(ERR_GET_VALUE_ARGUMENT);
    }
}

// Writes the codes layer by layer: base codes 1 and 3 with two layers give 0x01, 0x03, 0x81, 0x83.
// The base codes stay within 31, so they never touch the two top bits that hold the mark.
void SimpleTransformJob::GetLayersInkCode(const LayersInkCode& query) const {
    Require(IsSound(), ERR_GET_VALUE_STATE);
    Require(query.in_layer_num >= 1 && query.in_layer_num <= std::ssize(LAYER_MARKS), ERR_LAYER_COUNT);
    Require(query.in_base_ink_num >= 1 && query.in_base_ink_num <= MAX_INKS, ERR_LAYER_INK_COUNT);
    Require(query.in_layers_ink_num <= MAX_INKS, ERR_LAYER_INK_COUNT);
    Require(query.in_layers_ink_num == query.in_layer_num * query.in_base_ink_num, ERR_LAYER_INK_COUNT);
    Require(query.p_in_base_ink && query.p_out_layers_ink, ERR_LAYER_NULL_INKS);
    const std::span base_codes(query.p_in_base_ink, static_cast<size_t>(query.in_base_ink_num));
    Require(std::ranges::max(base_codes) <= MAX_BASE_INK_CODE, ERR_BASE_INK_CODE);

    uint8_t* output = query.p_out_layers_ink;
    for (const uint8_t mark : std::span(LAYER_MARKS).first(static_cast<size_t>(query.in_layer_num))) {
        for (const uint8_t base_code : base_codes) {
            *output = base_code | mark;
            // The code is written before it is checked, so after a failure the output holds the
            // codes up to and including the unknown one.
            Require(m_Table.OutputCode(*output++).has_value(), ERR_TABLE_INK_UNKNOWN);
        }
    }
}

PagePlanner& SimpleTransformJob::Planner(bool in_right_state, TaviErrorCode without_plan) const {
    // The state is checked first, so a call at the wrong time reports that even when there is no
    // planner.
    Require(in_right_state, ERR_GET_VALUE_STATE);
    Require(m_Planner != nullptr, without_plan);
    return *m_Planner;
}

}  // namespace kova::microweave
