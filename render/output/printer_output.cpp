#include "render/output/printer_output.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "base/util/memory.h"
#include "render/output/ink_amount.h"

namespace kova::render {
namespace {

int32_t TagOf(CommandGroupID group) {
    using enum CommandGroupID;
    switch (group) {
        case PageSettings: return KOVA_TAG_FIRST_PAGE;
        case StartPage:
        case CancelPage:
        case EjectPage:
        case EndPage: return KOVA_TAG_PAGE;
        case StartRepeat:
        case Repeat:
        case EndRepeat: return KOVA_TAG_REPEAT;
        default: return KOVA_TAG_JOB;
    }
}

bool IsPageKind(int32_t kind) {
    return kind >= KOVA_PAGE_CUT_PAPER && kind <= KOVA_PAGE_COLOR_BASE;
}

}  // namespace

bool PrinterOutput::IsDotCountOn() const {
    const auto mode = m_Context.params.Int(PARAM_DOT_COUNT_MODE);
    return m_Spool.Host().spool_func_type != KOVA_SPOOL_INK_AMOUNT &&
           (mode == KOVA_DOT_COUNT_ON || mode == KOVA_DOT_COUNT_ONLY);
}

bool PrinterOutput::IsInkAmountOn() const {
    const auto mode = m_Context.params.Int(KVIDS32_J_INKAMOUNT_CALC_MODE);
    return IsDotCountOn() && (mode == KOVA_INK_AMOUNT_ON || mode == KOVA_INK_AMOUNT_ESTIMATE);
}

bool PrinterOutput::IsPrinterDataOn() const {
    const auto mode = m_Context.params.Int(PARAM_DOT_COUNT_MODE);
    return IsPrinterDataPath() && (mode == KOVA_DOT_COUNT_OFF || mode == KOVA_DOT_COUNT_ON);
}

KovaErrorCode PrinterOutput::Init() {
    const KovaErrorCode code = m_Context.RunChecks([this](const Checker& check) {
        const char* path = m_Context.params.Text(PARAM_COMMAND_RESOURCE_PATH);
        check.Require(path, KOVA_ERR_FILE_OPEN, "Command Resource path = KV_NULL\n");
        const bool loaded = m_Commands.Load(path, CommandParameters());
        check.Require(m_Commands.IsValid(), KOVA_ERR_FILE_INVALID, "Command resource file wrong [%s]\n", path);
        check.Require(loaded, KOVA_ERR_FILE_OPEN, "Command resource path wrong [%s]\n", path);
    });
    if (code == KOVA_ERR_MEMORY) m_Context.logger.Report("new fail(CommandResource)\n");
    if (code) return code | KOVA_ORIGIN_COMMAND;
    return IsPrinterDataPath() ? Send({CommandGroupID::Open}) : KOVA_OK;
}

KovaErrorCode PrinterOutput::SendGroup1() {
    return SendAndDrain(CommandGroupID::Reset);
}

KovaErrorCode PrinterOutput::Terminate() {
    return SendAndDrain(CommandGroupID::Close);
}

KovaErrorCode PrinterOutput::StartJob() {
    if (IsPrinterDataOn()) {
        const auto megabytes = m_Context.params.Ints(PARAM_SPOOL_BUFFER_SIZE);
        m_Context.Reported(m_Spool.StartBuffer(megabytes.empty() ? nullptr : megabytes.data()),
                           "Callback thread creatre error\n");
    }
    m_JobStartPending = true;
    m_ParametersChanged = true;
    return SendAndDrain(CommandGroupID::StartJob);
}

KovaErrorCode PrinterOutput::EndJob() {
    if (IsPrinterDataOn()) {
        if (const KovaErrorCode code = m_Spool.PushMarker()) return code;
        if (const KovaErrorCode code = FinishJob()) return code;
        if (const KovaErrorCode code = SendEndJobCommands()) return code;
    }
    m_RepeatMode = false;
    return m_Spool.StopBuffer();
}

KovaErrorCode PrinterOutput::SendEndJobCommands() {
    const int32_t page_kind =
        m_LastPageInRepeat ? KOVA_PAGE_CUT_PAPER : m_Context.params.Int(PARAM_PAGE_KIND).value_or(KOVA_PAGE_CUT_PAPER);
    if (const KovaErrorCode code = m_Spool.WaitDrained()) return code;
    if (!IsPageKind(page_kind)) return KOVA_ERR_PARAM_OUTRANGE;
    using enum CommandGroupID;
    const KovaErrorCode code = page_kind == KOVA_PAGE_BANNER ? Send({EjectPage, EndPage, EndJob}) : Send({EndJob});
    return code ? code : m_Spool.WaitDrained();
}

KovaErrorCode PrinterOutput::StartPage(InkOrder inks, int32_t page_kind) {
    const int32_t printed_kind = m_RepeatMode ? KOVA_PAGE_CUT_PAPER : page_kind;
    if (!IsPageKind(printed_kind)) return KOVA_ERR_PARAM_OUTRANGE;
    m_Inks = std::move(inks);
    if (const KovaErrorCode code = OpenPage()) return code;

    if (IsInkAmountOn()) {
        ResetInkAmount(m_Context, page_kind);
    } else {
        m_Context.params.SetInts(KVIDS32_J_INKAMOUNT_DATA, {});
    }
    m_CountingDots = IsDotCountOn();
    if (const KovaErrorCode code = m_CountingDots ? InitDotCount() : KOVA_OK) return code;

    if (const KovaErrorCode code = m_Spool.PushMarker()) return code;
    if (const KovaErrorCode code = PreparePage()) return code;
    if (const KovaErrorCode code = IsPrinterDataOn() ? SendPageCommands(printed_kind) : KOVA_OK) return code;
    if (const KovaErrorCode code = m_Spool.WaitDrained()) return code;

    m_ParametersChanged = false;
    m_JobStartPending = false;
    m_LastPageInRepeat = false;
    return KOVA_OK;
}

KovaErrorCode PrinterOutput::SendPageCommands(int32_t page_kind) {
    const bool banner_goes_on = page_kind == KOVA_PAGE_BANNER && !m_JobStartPending;
    if (!m_ParametersChanged && (banner_goes_on || m_JobStartPending)) return KOVA_OK;

    using enum CommandGroupID;
    std::array<CommandGroupID, 3> groups{};
    size_t count = 0;
    if (banner_goes_on) groups[count++] = EndPage;
    if (m_ParametersChanged) groups[count++] = PageSettings;
    groups[count++] = StartPage;

    size_t failed = 0;
    const KovaErrorCode code = Send(std::span(groups).first(count), failed);
    if (code && groups[failed] == EndPage) m_Context.logger.ReportFormat("Unkown Banner print mode [%d]\n", page_kind);
    if (code && groups[failed] == StartPage && ReportsStartPageCommand()) {
        m_Context.logger.ReportFormat(m_ParametersChanged ? "Unknown in page command send [%d]\n"
                                                          : "Unknown in cut paper or colorbase mode [%d]\n",
                                      page_kind);
    }
    return code;
}

KovaErrorCode PrinterOutput::EndPage(int32_t terminate, int32_t page_kind) {
    m_LastPageInRepeat = m_RepeatMode;
    if (m_RepeatMode) page_kind = KOVA_PAGE_CUT_PAPER;

    if (const KovaErrorCode code = ClosePage(page_kind)) return code;
    KovaErrorCode result = FinishPage(page_kind);
    if (const KovaErrorCode code = FinishDotCount()) return result ? result : code;
    if (!result && terminate == 0) result = m_Spool.DropAfterMarker();
    if (!result && IsPrinterDataOn()) result = SendEndPageCommands(terminate, page_kind);
    const KovaErrorCode drained = m_Spool.WaitDrained();
    return result ? result : drained;
}

KovaErrorCode PrinterOutput::SendEndPageCommands(int32_t terminate, int32_t page_kind) {
    using enum CommandGroupID;
    std::array<CommandGroupID, 3> groups{};
    size_t count = 0;
    if (terminate == 0) groups[count++] = CancelPage;
    if (page_kind == KOVA_PAGE_CUT_PAPER) groups[count++] = EjectPage;
    if (page_kind == KOVA_PAGE_CUT_PAPER || page_kind == KOVA_PAGE_COLOR_BASE) groups[count++] = EndPage;

    size_t failed = 0;
    const KovaErrorCode code = Send(std::span(groups).first(count), failed);
    return code || IsPageKind(page_kind) ? code : KOVA_ERR_PARAM_OUTRANGE;
}

KovaErrorCode PrinterOutput::StartRepeatMode() {
    // Once the command has been queued the printer may be repeating, so a failed drain still starts repeat mode.
    KovaErrorCode result = KOVA_OK;
    if (IsPrinterDataOn()) {
        if (const KovaErrorCode code = m_Spool.PushMarker()) return code;
        if (const KovaErrorCode code = Send({CommandGroupID::StartRepeat})) return code;
        result = m_Spool.WaitDrained();
    }
    m_RepeatMode = true;
    const KovaErrorCode reset = m_Context.params.SetInt(PARAM_PLANE_COUNTER, 0);
    return result ? result : reset;
}

KovaErrorCode PrinterOutput::DoRepeat() {
    return SendAndDrain(CommandGroupID::Repeat);
}

KovaErrorCode PrinterOutput::EndRepeatMode() {
    if (const KovaErrorCode code = SendAndDrain(CommandGroupID::EndRepeat)) return code;
    m_RepeatMode = false;
    return KOVA_OK;
}

KovaErrorCode PrinterOutput::Send(std::initializer_list<CommandGroupID> groups) {
    size_t failed = 0;
    return Send(std::span(groups.begin(), groups.size()), failed);
}

// Every group is formed before the first byte leaves.
KovaErrorCode PrinterOutput::Send(std::span<const CommandGroupID> groups, size_t& failed) {
    CommandBatch batch;
    for (failed = 0; failed < groups.size(); ++failed) {
        if (const KovaErrorCode code = m_Commands.FormGroup(groups[failed], TagOf(groups[failed]), batch)) return code;
    }
    return batch.Send(m_Spool, failed);
}

KovaErrorCode PrinterOutput::SendAndDrain(CommandGroupID group) {
    if (!IsPrinterDataOn()) return KOVA_OK;
    if (const KovaErrorCode code = m_Spool.PushMarker()) return code;
    if (const KovaErrorCode code = Send({group})) return code;
    return m_Spool.WaitDrained();
}

KovaErrorCode PrinterOutput::InitDotCount() {
    CPRTInfoSet& params = m_Context.params;
    const InkList& printer_inks = m_Context.description.Inks().all;
    DotCountSettings settings{.bits_per_pixel = params.Int(IDS32_H_PRT_BIT_P_COLOR).value_or(0)};
    const std::vector<uint8_t> zeros(printer_inks.Count() * DotSizeCount(settings.bits_per_pixel) * DOT_COUNTER_BYTES);
    if (zeros.empty()) {
        return m_Context.Fail(KOVA_ERR_INTERNAL, "dotcount initialize error(not support bit_per_color)\n");
    }

    constexpr const char* FAILURE = "dotcount initialize error\n";
    if (const KovaErrorCode code = params.SetBytes(IDU08_J_DOT_COUNT_VALUE, zeros))
        return m_Context.Fail(code, FAILURE);
    settings.page_totals = params.Bytes(IDU08_J_DOT_COUNT_VALUE);
    if (params.SetBytes(PARAM_RAW_DOT_COUNT, zeros) == KOVA_OK) settings.raw_counts = params.Bytes(PARAM_RAW_DOT_COUNT);

    for (size_t ink = 0; ink < m_Inks.codes.size(); ++ink) {
        const int record = FindIdIndex(printer_inks, m_Inks.codes[ink]);
        if (record >= 0) settings.record_of_code[m_Inks.engine_codes[ink]] = static_cast<uint8_t>(record);
    }
    const auto weights = params.Ints(PARAM_DOT_COUNT_WEIGHTS);
    settings.weights.assign(weights.begin(), weights.end());
    settings.divisor = params.Int(PARAM_DOT_COUNT_DIVISOR).value_or(1);
    return m_Context.Reported(m_DotCounts.Setup(std::move(settings)), FAILURE);
}

KovaErrorCode PrinterOutput::BandOut(const BandDescriptorList& band) {
    if (!m_CountingDots) return KOVA_OK;
    for (const BandDescriptor& layer : band.layers) {
        for (const GroupPlanes& group : layer.groups) {
            if (const KovaErrorCode code = CountDots(group, band.line_count)) return code;
        }
    }
    return KOVA_OK;
}

KovaErrorCode PrinterOutput::CountDots(const GroupPlanes& group, int32_t lines) {
    if (!group.data || group.ink_count > std::ssize(m_Inks.engine_codes)) return KOVA_ERR_PARAM;
    const size_t plane_size = static_cast<size_t>(lines) * group.line_bytes;
    for (int32_t ink = 0; ink < group.ink_count; ++ink) {
        if (const KovaErrorCode code = m_DotCounts.Count(m_Inks.engine_codes[ink], {group.Plane(ink), plane_size})) {
            return code;
        }
    }
    return KOVA_OK;
}

KovaErrorCode PrinterOutput::FinishDotCount() {
    if (!std::exchange(m_CountingDots, false)) return KOVA_OK;
    m_DotCounts.Merge();
    return IsInkAmountOn() ? ComputeInkAmount(m_Context) : KOVA_OK;
}

}  // namespace kova::render
