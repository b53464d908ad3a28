/*
 * Runs one conversion engine and, behind it, one halftone engine for each layer. Initialize
 * creates the handles and StartPage sizes the buffers that are lent to the engines, so both have
 * to come before Run. In each pass the conversion leaves ink lines in m_InkLines, the target ink
 * is derived from them, and every layer engine halftones these lines into its own part of the
 * LinePairBuffer.
 */
#include "render/job/halftone/stacked_lane.h"

#include <algorithm>
#include <new>

#include "base/util/arithmetic.h"

namespace kova::render {
namespace {

// The layer engines see the converted planes as an image of the first out group's inks.
IMAGE_INFO AsInkPlanes(IMAGE_INFO image, const OUTGROUP& group) {
    // Changes a copy, so the caller's image record stays as it is; the ink codes still belong to
    // the group.
    image.data_type = KOVA_DATA_INK;
    image.data_ch_num = group.out_ink_num;
    image.p_data_ch_code = group.p_out_ink_code;
    image.bytes_for_next_pixel = 1;
    return image;
}

template <typename T>
void AssignZeros(std::vector<T>& buffer, int32_t bytes, int64_t factor) {
    // A product that cannot be represented is treated like a failed allocation, so callers have
    // one kind of error to handle.
    const auto size = CheckedProduct({bytes, factor});
    if (!size) throw std::bad_alloc();
    // The size is in bytes but T may be wider, so the element count is rounded up: 10 bytes of
    // int32_t take 3 elements.
    buffer.assign(CeilDiv<size_t>(*size, sizeof(T)), 0);
}

}  // namespace

KovaErrorCode StackedLane::Initialize(const HtInitParam& record) {
    m_ConvertsOnly = record.ht_mode == HT_MODE_CONVERT_ONLY;
    // One handle for the conversion and one for each layer, so three layers need four. The count
    // is set before the address of a handle is passed on.
    SetHandleCount(1 + m_Settings.layer_count);

    HtInitParam conversion = record;
    conversion.ht_caller_buffers = 1;
    conversion.ht_use_nqm = m_Settings.use_nqm;
    conversion.ht_use_cpr = m_Settings.use_cpr;

    // The layer record keeps ht_image_info_num, so the list needs that many entries; each is a
    // copy based on the first image.
    const std::vector ink_planes(record.ht_image_info_num,
                                 AsInkPlanes(*record.p_image_info, *record.p_base_info->p_out_group_info));
    // Copied before the conversion is switched to convert-only, so that the layer engines keep the
    // mode of the caller's record.
    HtInitParam layer = conversion;
    layer.p_image_info = ink_planes.data();
    for (uint32_t index = 0; index + 1 < m_Handles.size(); ++index) {
        // Each layer gets the next subtype: from 5, three layers use 5, 6 and 7.
        layer.cmm_subtype_proper = static_cast<int32_t>(record.cmm_subtype_proper + index);
        if (const KovaErrorCode code = m_Module.Initialize(&m_Handles[1 + index], &layer)) return code;
    }
    // Last, so that the ink order and double-gamma values left in the parameters are the conversion's.
    conversion.ht_mode = HT_MODE_CONVERT_ONLY;
    return m_Module.Initialize(&m_Handles.front(), &conversion);
}

KovaErrorCode StackedLane::StartPage() {
    for (HtHandle handle : m_Handles) {
        if (const KovaErrorCode code = m_Module.StartPage(handle, nullptr)) return code | KOVA_ORIGIN_HALFTONE;
    }
    // The sizes are asked of the engines, so this waits until all of them have started the page.
    return AllocateBuffers();
}

KovaErrorCode StackedLane::AllocateBuffers() {
    int32_t input = 0, expansion = 1, layer_input = 0, layer_expansion = 1, intent = 0, ccc = 0;
    int32_t all_inks = 0, one_ink = 0;
    // All the queries run, in this order, while the list is built; the loop then reports the first
    // one that failed.
    for (const KovaErrorCode code : {
             m_Module.GetInputBufferSize(InputEngine(), &input, HT_PROCESS_LINES),
             m_Module.GetInputBufferExpansion(InputEngine(), &expansion),
             m_Module.GetInputBufferSize(OutputEngine(), &layer_input, HT_PROCESS_LINES),
             m_Module.GetInputBufferExpansion(OutputEngine(), &layer_expansion),
             m_Module.GetIntentBufferSize(InputEngine(), &intent, HT_PROCESS_LINES),
             m_Module.GetCCCBufferSize(InputEngine(), &ccc, HT_PROCESS_LINES),
             m_Module.GetInkBufferSize(InputEngine(), &all_inks, HT_PROCESS_LINES, 0),
             m_Module.GetInkBufferSize(InputEngine(), &one_ink, HT_PROCESS_LINES, 1),
         }) {
        if (code) return m_Context.Fail(code | KOVA_ORIGIN_HALFTONE, "HT Getfunc wrong\n");
    }
    // The ink count follows from the two sizes: 8000 bytes for all inks and 2000 for one give 4. A
    // size of zero for one ink yields 0, which the next check rejects.
    m_InkCount = one_ink > 0 ? all_inks / one_ink : 0;
    if (m_InkCount < 1 || m_InkCount > KOVA_INK_NUM_MAX) return KOVA_ERR_INTERNAL;

    // Updated ahead of each group of allocations, so that it names the one that threw.
    const char* failure = "StartPage: input memory alloc error\n";
    const KovaErrorCode code = CatchErrors([&] {
        AssignZeros(m_Input, input, expansion);
        AssignZeros(m_LayerInput, layer_input, layer_expansion);
        failure = "StartPage: intent memory alloc error\n";
        AssignZeros(m_Intent, intent, expansion);
        failure = "StartPage: CCC memory alloc error\n";
        AssignZeros(m_Ccc, ccc, std::ssize(m_Context.description.Cccs()));
        failure = "new fail(Alloc Halftone Buffer)\n";
        AssignZeros(m_InkLines, all_inks, 1);
        AssignZeros(m_BlankLine, one_ink, 1);
        return KOVA_OK;
    });
    return m_Context.Reported(code, failure);
}

// The record only borrows the memory, which the next AllocateBuffers may move, so Run lends it
// anew in every pass. Conversion and layers have separate input buffers but share the CCC and
// intent buffers.
void StackedLane::LendBuffers(HtDoParam& record, std::vector<uint8_t>& input) {
    record.inputBuf = input.data();
    record.inputBufSize = static_cast<int32_t>(input.size());
    record.cccBuf = m_Ccc.data();
    // The engines expect bytes, so 3 elements are passed as 12.
    record.cccBufSize = static_cast<int32_t>(m_Ccc.size() * sizeof(int32_t));
    record.intentBuf = m_Intent.data();
    record.intentBufSize = static_cast<int32_t>(m_Intent.size());
}

KovaErrorCode StackedLane::Run(Pass pass, LinePairBuffer& out, LineRun& lines) {
    // In convert-only mode nothing is written, and `lines` keeps what the caller put there.
    if (m_ConvertsOnly) return KOVA_OK;
    LendBuffers(m_Chunk, m_Input);
    m_Chunk.convertedLineNum = 0;
    // m_Chunk outlives the pass, so the flag is set for both kinds and cannot linger from the pass
    // before.
    m_Chunk.remaindFlag = pass == Pass::HeldLine;
    if (pass == Pass::HeldLine) {
        // The band is gone: leave the engine no row to read.
        m_Chunk.inputChNum = 0;
        m_Chunk.clipRect.bottom = m_Chunk.clipRect.top;
    }

    HtDoOutput converted{.outputData = m_InkLines.data(), .bufferHeight = HT_PROCESS_LINES};
    const auto convert = pass == Pass::Rows ? m_Module.DoConvertColor : m_Module.RemaindStacked;
    if (const KovaErrorCode code = convert(InputEngine(), &m_Chunk, &converted)) return code;
    lines = {converted.vPos, converted.outputLineNum};
    // A pass may finish no line; the layers are then skipped, as their clip would have no height.
    if (lines.count == 0) return KOVA_OK;

    DeriveTargetInk(converted);
    for (int32_t layer = 0; layer < m_Settings.layer_count; ++layer) {
        if (const KovaErrorCode code = HalftoneLayer(layer, converted, out)) return code;
    }
    return KOVA_OK;
}

void StackedLane::DeriveTargetInk(const HtDoOutput& converted) const {
    FileObject log(m_Context.logger.GetOperationLogPath(), FileMode::AppendText);
    // The conditions are tested from left to right, so the log file is opened only when the target
    // ink is on and logging is wanted; otherwise Derive gets null.
    m_Settings.target_ink.Derive(converted,
                                 m_Settings.target_ink.IsOn() && m_LogWanted() && log.Open() ? &log : nullptr);
}

// The layer's clip covers just the lines that were converted: vPos 40 with 2 lines gives top 40
// and bottom 42.
KovaErrorCode StackedLane::HalftoneLayer(int32_t layer, const HtDoOutput& converted, LinePairBuffer& out) {
    // The conversion has already repeated the rows to the printer's resolution.
    HtDoParam record{
        .inputChNum = m_InkCount,
        .bpl = m_Chunk.bpl,
        .h_data_size = m_Chunk.h_data_size,
        .width = m_Chunk.width,
        .height = m_Chunk.height,
        .xOffset = m_Chunk.xOffset,
        .yOffset = m_Chunk.yOffset,
        .yExpand = 1,
        .clipRect = {m_Chunk.clipRect.left, converted.vPos, m_Chunk.clipRect.right,
                     converted.vPos + converted.outputLineNum},
        .cccNum = m_Chunk.cccNum,
        .ccc_yOffset = m_Chunk.ccc_yOffset,
        .ccc_data = m_Chunk.ccc_data,
        .convertedLineNum = converted.outputLineNum,
    };
    LendBuffers(record, m_LayerInput);
    // Only line pointers are copied, so all layers read the same converted lines.
    std::ranges::copy(converted.outputLine, record.inputLine);
    if (const auto ink = m_Settings.target_ink.BlankedIn(layer)) {
        // Pointers are ordered by line and then ink: with 4 inks, blanking ink 2 replaces entries
        // 2 and 6. The record is local to this call, so the other layers still see the ink.
        for (int32_t line = 0; line < HT_PROCESS_LINES; ++line)
            record.inputLine[line * m_InkCount + *ink] = m_BlankLine.data();
    }

    HtDoOutput output = out.AsOutput(layer);
    // Handle 0 is the conversion, so layer 0 uses handle 1.
    return m_Module.DoHalftone(m_Handles[1 + layer], &record, &output);
}

}  // namespace kova::render
