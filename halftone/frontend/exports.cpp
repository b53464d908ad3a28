// The boundary of KOVA_HT: each function checks its handle, writes the log and lets no exception out.
#include <memory>
#include <utility>

#include "base/util/kova_exception.h"
#include "halftone/frontend/ht_controller.h"
#include "halftone/frontend/log/interface_dumps.h"
#include "include/kova/halftone.h"

namespace kova {
namespace {

using halftone::HtController;
using halftone::LogWriter;
using halftone::NO_ARGUMENTS;

constexpr const char* EXPORT_PREFIX = "HTIF_";

template <typename Inputs, typename Body, typename Outputs = decltype(NO_ARGUMENTS)>
KovaErrorCode Logged(HtHandle handle, const char* name, const Inputs& inputs, const Body& body,
                     const Outputs& outputs = NO_ARGUMENTS) {
    if (!handle) return KOVA_ERR_PARAM;
    handle->Logger().Enter(EXPORT_PREFIX, name, inputs);
    const KovaErrorCode result = CatchErrors(body);
    handle->Logger().Leave([&](LogWriter& out) {
        outputs(out);
        halftone::DumpReturnCode(out, result);
    });
    return result;
}

// The descriptions of arguments that several functions share.

auto Shows(const char* name, const int32_t* value) {
    return [=](LogWriter& out) { out.Value(name, value); };
}

auto Shows(const char* first_name, const int32_t* first, const char* second_name, const int32_t* second) {
    return [=](LogWriter& out) {
        out.Value(first_name, first);
        out.Value(second_name, second);
    };
}

auto Shows(const HtDoParam* param) {
    return [=](LogWriter& out) { halftone::DumpDoParam(out, param); };
}

auto Shows(const HtDoOutput* output) {
    return [=](LogWriter& out) { halftone::DumpDoOutput(out, output); };
}

template <typename Body>
KovaErrorCode SizeQuery(HtHandle handle, const char* name, const int32_t* p_size, int32_t lines, int32_t inks,
                        const Body& body) {
    return Logged(handle, name, Shows("Line", &lines, "UseInkNum", &inks), body, Shows("pSize", p_size));
}

// Five of the size queries go into the log under this one name.
constexpr const char* BUFFER_SIZE_ENTRY = "GetOutputBufferSize";

KovaErrorCode Answer(int32_t* destination, int32_t value) {
    if (!destination) return KOVA_ERR_PARAM;
    *destination = value;
    return KOVA_OK;
}

}  // namespace

KovaErrorCode KOVA_CALL HTIF_Initialize(HtHandle* p_handle, const HtInitParam* init_param) {
    if (!p_handle || !init_param) return KOVA_ERR_PARAM;
    return CatchErrors([&] {
        std::unique_ptr<HtController> controller(std::exchange(*p_handle, nullptr));
        if (!controller) controller = std::make_unique<HtController>(*init_param);
        controller->Logger().Attach(init_param->log);

        const auto inputs = [&](LogWriter& out) { halftone::DumpInitParam(out, init_param); };
        const auto body = [&] { return controller->Initialize(*init_param); };
        const KovaErrorCode result = Logged(controller.get(), "Initialize", inputs, body);
        if (result == KOVA_OK) *p_handle = controller.release();
        return result;
    });
}

KovaErrorCode KOVA_CALL HTIF_ReInitCheck(HtHandle handle, const HtInitParam* init_param, int32_t* p_need) {
    const auto body = [&] { return handle->ReInitCheck(init_param, p_need); };
    return Logged(handle, "ReInitCheck", NO_ARGUMENTS, body, Shows("pNeed", p_need));
}

KovaErrorCode KOVA_CALL HTIF_Terminate(HtHandle handle, int32_t /*reserved*/) {
    const std::unique_ptr<HtController> controller(handle);
    if (!controller) return KOVA_OK;
    controller->Logger().Enter(EXPORT_PREFIX, "Terminate", NO_ARGUMENTS);
    controller->Terminate();
    controller->Logger().Leave([](LogWriter& out) { out.Print("\t return\n\n"); });
    return KOVA_OK;
}

KovaErrorCode KOVA_CALL HTIF_StartPage(HtHandle handle, const HtSwitch* switch_pos) {
    const auto inputs = [&](LogWriter& out) { halftone::DumpSwitch(out, switch_pos, "switch_pos"); };
    return Logged(handle, "StartPage", inputs, [&] { return handle->StartPage(switch_pos); });
}

KovaErrorCode KOVA_CALL HTIF_EndPage(HtHandle handle) {
    if (!handle) return KOVA_ERR_MEMORY;
    return Logged(handle, "EndPage", NO_ARGUMENTS, [&] { return handle->EndPage(); });
}

KovaErrorCode KOVA_CALL HTIF_DoConvertColor(HtHandle handle, HtDoParam* param, HtDoOutput* output) {
    const auto body = [&] { return handle->ConvertColor(param, output); };
    return Logged(handle, "DoConvertColor", Shows(param), body, Shows(output));
}

KovaErrorCode KOVA_CALL HTIF_DoHalftone(HtHandle handle, HtDoParam* param, HtDoOutput* output) {
    const auto body = [&] { return handle->Halftone(param, output); };
    return Logged(handle, "DoHalftone", Shows(param), body, Shows(output));
}

KovaErrorCode KOVA_CALL HTIF_RemaindNormal(HtHandle handle, HtDoOutput* output) {
    const auto body = [&] { return handle->HalftoneRemainder(output); };
    return Logged(handle, "Remaind", NO_ARGUMENTS, body, Shows(output));
}

KovaErrorCode KOVA_CALL HTIF_RemaindStacked(HtHandle handle, HtDoParam* param, HtDoOutput* output) {
    const auto body = [&] { return handle->ConvertColor(param, output); };
    return Logged(handle, "Remaind", NO_ARGUMENTS, body, Shows(output));
}

KovaErrorCode KOVA_CALL HTIF_GetVPosition(HtHandle handle, int32_t* p_position) {
    const auto body = [&] { return Answer(p_position, handle->Bands().Position()); };
    return Logged(handle, "GetVPosition", NO_ARGUMENTS, body, Shows("pVPosition", p_position));
}

KovaErrorCode KOVA_CALL HTIF_SetVPosition(HtHandle handle, int32_t position) {
    return Logged(handle, "SetVPosition", Shows("vPosition", &position), [&] {
        if (position < 0) return KOVA_ERR_PARAM;
        handle->Bands().SetPosition(position);
        return KOVA_OK;
    });
}

KovaErrorCode KOVA_CALL HTIF_GetUnprocessedLineNum(HtHandle handle, int32_t* p_lines) {
    const auto body = [&] { return Answer(p_lines, handle->Bands().PendingLines()); };
    return Logged(handle, "GetUnprocessedLineNum", NO_ARGUMENTS, body, Shows("pNum", p_lines));
}

KovaErrorCode KOVA_CALL HTIF_GetProcessLine(HtHandle handle, int32_t* p_lines) {
    const auto body = [&] { return Answer(p_lines, HT_PROCESS_LINES); };
    return Logged(handle, "GetProcessLine", NO_ARGUMENTS, body, Shows("pLineNum", p_lines));
}

KovaErrorCode KOVA_CALL HTIF_GetInkBufferSize(HtHandle handle, int32_t* p_size, int32_t lines, int32_t inks) {
    const auto body = [&] { return handle->GetInkBufferSize(p_size, lines, inks); };
    return SizeQuery(handle, "GetInkBufferSize", p_size, lines, inks, body);
}

KovaErrorCode KOVA_CALL HTIF_GetOutputBufferSize(HtHandle handle, int32_t* p_size, int32_t lines, int32_t inks) {
    const auto body = [&] { return handle->GetOutputBufferSize(p_size, lines, inks); };
    return SizeQuery(handle, BUFFER_SIZE_ENTRY, p_size, lines, inks, body);
}

KovaErrorCode KOVA_CALL HTIF_GetInputBufferSize(HtHandle handle, int32_t* p_size, int32_t lines) {
    const auto body = [&] { return handle->GetInputBufferSize(p_size, lines); };
    return SizeQuery(handle, BUFFER_SIZE_ENTRY, p_size, lines, 0, body);
}

KovaErrorCode KOVA_CALL HTIF_GetIntentBufferSize(HtHandle handle, int32_t* p_size, int32_t lines) {
    const auto body = [&] { return handle->GetIntentBufferSize(p_size, lines); };
    return SizeQuery(handle, BUFFER_SIZE_ENTRY, p_size, lines, 0, body);
}

KovaErrorCode KOVA_CALL HTIF_GetCCCBufferSize(HtHandle handle, int32_t* p_size, int32_t lines) {
    const auto body = [&] { return handle->GetCCCBufferSize(p_size, lines); };
    return SizeQuery(handle, BUFFER_SIZE_ENTRY, p_size, lines, 0, body);
}

KovaErrorCode KOVA_CALL HTIF_GetInputBufferExpansion(HtHandle handle, int32_t* p_expansion) {
    const auto body = [&] { return handle->GetInputBufferExpansion(p_expansion); };
    return SizeQuery(handle, BUFFER_SIZE_ENTRY, p_expansion, 0, 0, body);
}

KovaErrorCode KOVA_CALL HTIF_GetOutBufSizeInHtBuf(HtHandle handle, int32_t* p_size, int32_t* p_lines) {
    const auto body = [&] {
        if (!p_size || !p_lines) return KOVA_ERR_PARAM;
        *p_lines = HT_PROCESS_LINES;
        return handle->GetOutputBufferSize(p_size, HT_PROCESS_LINES, 0);
    };
    return Logged(handle, "GetOutBufSizeInHtBuf", NO_ARGUMENTS, body, Shows("pSize", p_size, "pLineNum", p_lines));
}

KovaErrorCode KOVA_CALL HTIF_GetInkOrder(HtHandle handle, int32_t* p_count, const uint8_t** pp_order) {
    const auto body = [&] {
        if (!p_count || !pp_order) return KOVA_ERR_PARAM;
        *pp_order = handle->Engines().OutputOrder().data();
        *p_count = static_cast<int32_t>(handle->Engines().OutputOrder().size());
        return KOVA_OK;
    };
    return Logged(handle, "GetInkOrder", NO_ARGUMENTS, body, [&](LogWriter& out) {
        out.Value("pInkNum", p_count);
        if (p_count && *p_count != 0) out.Array("ppInkOrder", pp_order ? *pp_order : nullptr, *p_count);
    });
}

KovaErrorCode KOVA_CALL HTIF_GetMsshtInfo(HtHandle handle, int32_t* p_mssht, int32_t* p_heads) {
    const auto body = [&] {
        if (!p_mssht || !p_heads) return KOVA_ERR_PARAM;
        *p_mssht = 0;
        *p_heads = 1;
        return KOVA_OK;
    };
    return Logged(handle, "GetMsshtInfo", NO_ARGUMENTS, body, Shows("pMssht", p_mssht, "pHeadNum", p_heads));
}

KovaErrorCode KOVA_CALL HTIF_GetDoubleGamma(HtHandle handle, int32_t count, int32_t* p_dblg0, int32_t* p_dblg255) {
    int32_t lut0 = 0;
    int32_t lut255 = 0;
    return HTIF_GetDoubleGammaOrg(handle, &lut0, &lut255, p_dblg0, p_dblg255, count);
}

KovaErrorCode KOVA_CALL HTIF_GetDoubleGammaOrg(HtHandle handle, int32_t* p_lut0, int32_t* p_lut255, int32_t* p_dblg0,
                                               int32_t* p_dblg255, int32_t count) {
    const auto body = [&] { return handle->Engines().GetDoubleGamma({p_lut0, p_lut255, p_dblg0, p_dblg255, count}); };
    return Logged(handle, "GetDoubleGamma", NO_ARGUMENTS, body, Shows("pDblg0", p_dblg0, "pDblg255", p_dblg255));
}

KovaErrorCode KOVA_CALL HTIF_GetSlut(HtHandle handle, int32_t* p_size, const void** pp_data) {
    return handle ? handle->Engines().GetSlut(pp_data, p_size) : KOVA_ERR_PARAM;
}

KovaErrorCode KOVA_CALL HTIF_GetColorConvertData(HtHandle handle, const void* input, void* output) {
    return handle ? handle->Engines().GetColorConvertData(input, output) : KOVA_ERR_PARAM;
}

}  // namespace kova
