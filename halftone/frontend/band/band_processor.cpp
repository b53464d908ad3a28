#include "halftone/frontend/band/band_processor.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/util/arithmetic.h"
#include "halftone/frontend/band/gray_conversion.h"

namespace kova::halftone {
namespace {

int64_t FirstClipLine(const HtDoParam& param) {
    return int64_t{param.clipRect.top} * param.yExpand;
}

int64_t EndClipLine(const HtDoParam& param) {
    return int64_t{param.clipRect.bottom} * param.yExpand;
}

template <typename T>
std::span<T> CallerBuffer(T* data, int32_t bytes) {
    return {data, data && bytes > 0 ? static_cast<size_t>(bytes) / sizeof(T) : 0};
}

}  // namespace

void BandProcessor::Configure(LineLayout layout, CccMask mask) {
    m_Lines.Forget();
    m_Layout = std::move(layout);
    m_Mask = std::move(mask);
    m_Pending = 0;
}

KovaErrorCode BandProcessor::StartPage() {
    if (CallerOwnsBuffers()) return KOVA_OK;
    EndPage();
    try {
        const auto input_bytes = CheckedProduct({HT_PROCESS_LINES, m_Layout.InputLineBytes()});
        const auto ccc_pixels = CheckedProduct({HT_PROCESS_LINES, m_Mask.RecordCount(), m_Mask.Width()});
        if (!input_bytes || !ccc_pixels) throw std::bad_alloc();
        m_InputBuffer.resize(*input_bytes);
        m_CccBuffer.resize(*ccc_pixels);
    } catch (const std::bad_alloc&) {
        m_Logger.Report("HT: memory alloc error\n");
        return KOVA_ERR_MEMORY;
    }
    m_Lines.SetupLinePointers({m_InputBuffer, m_CccBuffer});
    return KOVA_OK;
}

void BandProcessor::EndPage() {
    m_Lines.Forget();
    m_InputBuffer = std::vector<uint8_t>();
    m_CccBuffer = std::vector<int32_t>();
}

KovaErrorCode BandProcessor::ConvertColor(NqmEngine& engine, HtDoParam* param, HtDoOutput* output) {
    if (!param || !ResetOutput(output) || !PrepareInput(*param)) return RefuseArguments();

    const int32_t inks =
        m_Layout.convert_only ? static_cast<int32_t>(m_Layout.output_inks.size()) : m_Layout.printer_ink_count;
    const int64_t line_bytes = int64_t{m_Layout.width} * m_Layout.expansion;
    if (!DescribePlanes(*output, inks, line_bytes)) return RefuseArguments();
    const bool waits_for_pair = CallerOwnsBuffers() && !param->remaindFlag;
    if (m_Pending < (waits_for_pair ? HT_PROCESS_LINES : 1)) return KOVA_OK;
    if (!output->outputData) return RefuseArguments();

    const LineTable lines =
        CallerOwnsBuffers() ? ClearedPrinterInkLines(*output) : ConversionInkLines(*output, m_Pending, m_Layout.width);
    if (const int32_t result = ConvertPending(engine, lines)) return DropPending("convertcolor", result, engine);
    Deliver(*output, lines, {INK_PLANE_BITS, m_Layout.width}, line_bytes);
    return KOVA_OK;
}

KovaErrorCode BandProcessor::Halftone(NqmEngine& engine, HtDoParam* param, HtDoOutput* output) {
    if (!param || !ResetOutput(output)) return RefuseArguments();
    if (param->bpl == 0) return KOVA_OK;
    // A pending line that lies far above this band gets no partner from it.
    if (m_Pending > 0 && int64_t{m_Position} + HT_PROCESS_LINES < FirstClipLine(*param))
        return HalftoneRemainder(engine, output);

    const bool is_converted = CallerOwnsBuffers() && param->convertedLineNum != 0;
    if (!(is_converted ? AdoptConvertedLines(*param) : PrepareInput(*param))) return RefuseArguments();
    return HalftonePending(engine, *output, param->width, param->xOffset, CallerOwnsBuffers() ? 1 : HT_PROCESS_LINES);
}

KovaErrorCode BandProcessor::HalftoneRemainder(NqmEngine& engine, HtDoOutput* output) {
    if (!ResetOutput(output)) return RefuseArguments();
    return m_Pending == 0 ? KOVA_OK : HalftonePending(engine, *output, m_Layout.width, 0, 1);
}

PageBuffers BandProcessor::Buffers(const HtDoParam& param) {
    if (!CallerOwnsBuffers()) return {m_InputBuffer, m_CccBuffer};
    return {CallerBuffer(param.inputBuf, param.inputBufSize), CallerBuffer(param.cccBuf, param.cccBufSize)};
}

bool BandProcessor::ResetOutput(HtDoOutput* output) const {
    if (!output) return false;
    if (output->bufferHeight == 0) output->bufferHeight = HT_PROCESS_LINES;
    output->outputLineNum = 0;
    output->outputLineSize = 0;
    if (CallerOwnsBuffers()) std::ranges::fill(output->outputLine, nullptr);
    return true;
}

bool BandProcessor::PrepareInput(HtDoParam& param) {
    if (param.yExpand < 0 || !m_Lines.SetupLinePointers(Buffers(param))) return false;
    if (m_Pending == 0) SkipToClip(param);

    // No line may have a number that the position cannot count past.
    const int64_t end = std::min<int64_t>({EndClipLine(param), int64_t{m_Position} + HT_PROCESS_LINES, INT32_MAX});
    for (int64_t y = int64_t{m_Position} + m_Pending; y < end; ++y, ++m_Pending) {
        if (y < FirstClipLine(param)) {
            m_Lines.FillBlank(param, m_Pending);
        } else {
            if (!m_Lines.HasCccImages(param)) return false;
            m_Lines.CopyRow(param, m_Pending, y / param.yExpand);
        }
    }

    if (CallerOwnsBuffers()) {
        m_Lines.PublishTables(param);
        param.convertedLineNum = m_Pending;
    }
    return true;
}

bool BandProcessor::AdoptConvertedLines(const HtDoParam& param) {
    if (param.convertedLineNum < 0 || param.convertedLineNum > HT_PROCESS_LINES) return false;
    SkipToClip(param);
    if (m_Position > INT32_MAX - param.convertedLineNum || !m_Lines.AdoptLines(param, Buffers(param))) return false;
    m_Pending = param.convertedLineNum;
    return true;
}

void BandProcessor::SkipToClip(const HtDoParam& param) {
    m_Position = static_cast<int32_t>(std::clamp<int64_t>(FirstClipLine(param), m_Position, INT32_MAX));
}

bool BandProcessor::DescribePlanes(HtDoOutput& output, int32_t inks, int64_t line_bytes) const {
    const auto plane_bytes = CheckedProduct({line_bytes, output.bufferHeight});
    output.inkNum = inks;
    output.inkOffset = plane_bytes.value_or(0);
    return plane_bytes.has_value();
}

// The conversion's inks, each with bufferHeight lines, in the conversion's order.
LineTable BandProcessor::ConversionInkLines(const HtDoOutput& output, int32_t lines, size_t line_bytes) const {
    LineTable table{};
    for (int32_t line = 0; line < lines; ++line) {
        for (size_t ink = 0; ink < m_Layout.output_inks.size(); ++ink) {
            table[line * m_Layout.printer_ink_count + m_Layout.output_inks[ink].position] =
                output.outputData + (ink * output.bufferHeight + line) * line_bytes;
        }
    }
    return table;
}

// Every ink of the printer, each with two lines: the handle that halftones them picks its own.
LineTable BandProcessor::ClearedPrinterInkLines(const HtDoOutput& output) const {
    const auto inks = static_cast<size_t>(m_Layout.printer_ink_count);
    const auto line_bytes = static_cast<size_t>(m_Layout.width);
    std::fill_n(output.outputData, inks * HT_PROCESS_LINES * line_bytes, 0);
    LineTable table{};
    for (size_t line = 0; line < HT_PROCESS_LINES; ++line) {
        for (size_t ink = 0; ink < inks; ++ink)
            table[line * inks + ink] = output.outputData + (ink * HT_PROCESS_LINES + line) * line_bytes;
    }
    return table;
}

EngineBand BandProcessor::PendingBand(const LineTable& output_lines, int32_t h_size, int32_t h_offset) const {
    return {.output_lines = output_lines.data(),
            .input_lines = m_Lines.Channels().data(),
            .intent_lines = m_Lines.Intents().data(),
            .h_size = h_size,
            .h_offset = h_offset,
            .v_size = m_Pending,
            .v_position = m_Position};
}

KovaErrorCode BandProcessor::HalftonePending(NqmEngine& engine, HtDoOutput& output, int32_t h_size, int32_t h_offset,
                                             int32_t least_lines) {
    const int64_t line_bytes = m_Layout.OutputLineBytes();
    if (!DescribePlanes(output, static_cast<int32_t>(m_Layout.output_inks.size()), line_bytes))
        return RefuseArguments();
    if (m_Pending < least_lines) return KOVA_OK;
    if (!output.outputData || !m_Lines.HasLines()) return RefuseArguments();

    const LineTable lines = ConversionInkLines(output, m_Pending, static_cast<size_t>(line_bytes));
    if (const int32_t result = engine.Halftone(PendingBand(lines, h_size, h_offset)))
        return DropPending("halftone", result, engine);
    Deliver(output, lines, {m_Layout.output_bits, line_bytes}, line_bytes);
    return KOVA_OK;
}

int32_t BandProcessor::ConvertPending(NqmEngine& engine, const LineTable& output_lines) {
    const EngineBand band = PendingBand(output_lines, m_Layout.width, 0);
    if (m_Layout.input_is_ink) return engine.CopyInkAmount(band, m_Layout.printer_ink_count, m_Layout.pixel_step);
    if (m_Layout.gray_printing) return ConvertGrayToBytes(engine, band, m_Layout.printer_ink_count, m_GrayScratch);
    WrittenRange written;
    return engine.ConvertColor(band, written);
}

void BandProcessor::Deliver(HtDoOutput& output, const LineTable& output_lines, LineFormat format,
                            int64_t reported_bytes) {
    const auto inks = static_cast<size_t>(m_Layout.printer_ink_count);
    for (int32_t line = 0; line < m_Pending; ++line)
        m_Mask.ApplyCccMask(m_Lines.Ccc(), line, std::span(output_lines).subspan(line * inks, inks), format);

    if (CallerOwnsBuffers()) std::ranges::copy(output_lines, output.outputLine);
    std::ranges::transform(m_Layout.output_inks, output.inkCode, &LineLayout::OutputInk::code);
    output.outputLineSize = static_cast<int32_t>(reported_bytes * output.inkNum);
    output.outputHeadNum = 1;
    output.outputLineNum = m_Pending;
    output.vPos = m_Position;
    m_Position += std::exchange(m_Pending, 0);
}

KovaErrorCode BandProcessor::DropPending(const char* step, int32_t result, const NqmEngine& engine) {
    m_Pending = 0;
    MessageText message;
    message.Format("HT: %s error(%d:%d)\n", step, result, engine.GetErrorInfo());
    m_Logger.Report(message.CStr());
    return EngineResult(result);
}

KovaErrorCode BandProcessor::RefuseArguments() const {
    m_Logger.Report("HT: halftone parameter error\n");
    return KOVA_ERR_PARAM;
}

}  // namespace kova::halftone
