#include "halftone/frontend/adapter/nqm_engine.h"

#include <algorithm>

#include "halftone/frontend/log/engine_dumps.h"
#include "halftone/frontend/log/interface_dumps.h"

namespace kova::halftone {
namespace {

constexpr int32_t DOT_SIZES = 3;

void DumpLineTable(LogWriter& out, const char* name, const uint8_t* const* lines, int32_t count) {
    if (!lines) return out.Print("\t %s = NULL\n", name);
    out.Array(name, lines, count);
}

void DumpBand(LogWriter& out, const EngineBand& band, const HtApiLogger& logger) {
    DumpLineTable(out, "input_buffer", band.input_lines, band.v_size * logger.SourceInkCount());
    DumpLineTable(out, "intent_data", band.intent_lines, band.v_size);
    DumpLineTable(out, "output_buffer", band.output_lines, band.v_size * logger.PrinterInkCount());
    out.Print("\t generate_flag = NULL, h_size = %d, h_offset = %d, v_size = %d, v_position = %d\n", band.h_size,
              band.h_offset, band.v_size, band.v_position);
}

void CopyInkLine(uint8_t* output, const uint8_t* input, size_t width, size_t stride) {
    if (!input) {
        std::fill_n(output, width, 0);
    } else if (stride == 1) {
        std::copy_n(input, width, output);
    } else {
        for (size_t x = 0; x < width; ++x) output[x] = input[x * stride];
    }
}

}  // namespace

template <typename Inputs, typename Call, typename Outputs>
int32_t NqmEngine::Logged(const char* name, const Inputs& inputs, const Call& call, const Outputs& outputs) {
    m_Logger.Enter(m_Prefix, name, inputs);
    const int32_t result = call();
    m_Logger.Leave([&](LogWriter& out) {
        outputs(out);
        if (result == 0) return DumpReturnCode(out, result);
        const int32_t detail = GetErrorInfo();
        out.Print("\t return_code = %Xh(%d):%Xh(%d)\n\n", static_cast<uint32_t>(result), result,
                  static_cast<uint32_t>(detail), detail);
    });
    return result;
}

int32_t NqmEngine::GetDefaultValue(NqmOption& option) {
    return Logged("GetDefaultValue", NO_ARGUMENTS, [&] { return OnGetDefaultValue(option); });
}

int32_t NqmEngine::CreateInstanceEx(const NqmImage& image, const NqmHalftone& halftone, const NqmOption& option,
                                    const EngineServiceTable& services) {
    const auto inputs = [&](LogWriter& out) {
        DumpImage(out, image);
        DumpHalftone(out, halftone);
        DumpOption(out, option);
        out.Print("\t\t mode = %d\n", m_CreateMode);
    };
    return Logged("CreateInstanceEx", inputs,
                  [&] { return OnCreateInstance(image, halftone, option, services, m_CreateMode); });
}

void NqmEngine::DeleteInstance() {
    Logged("DeleteInstance", NO_ARGUMENTS, [&] {
        OnDeleteInstance();
        return 0;
    });
}

int32_t NqmEngine::SetValue(int32_t kind, const void* record) {
    const auto inputs = [&](LogWriter& out) { DumpValue(out, kind, record); };
    return Logged("SetValue", inputs, [&] { return OnSetValue(kind, record); });
}

int32_t NqmEngine::StartJob() {
    const int32_t result = Logged("StartJob", NO_ARGUMENTS, [&] { return OnStartJob(); });
    if (result == 0) m_JobStarted = true;
    return result;
}

int32_t NqmEngine::EndJob() {
    const int32_t result = Logged("EndJob", NO_ARGUMENTS, [&] { return OnEndJob(); });
    if (result == 0) m_JobStarted = false;
    return result;
}

int32_t NqmEngine::StartPage(const HtSwitch* switching) {
    const auto inputs = [&](LogWriter& out) { DumpSwitch(out, switching, "ht_switch"); };
    return Logged("StartPage", inputs, [&] { return OnStartPage(switching); });
}

int32_t NqmEngine::EndPage() {
    return Logged("EndPage", NO_ARGUMENTS, [&] { return OnEndPage(); });
}

int32_t NqmEngine::Halftone(const EngineBand& band) {
    const auto inputs = [&](LogWriter& out) { DumpBand(out, band, m_Logger); };
    return Logged("Halftone", inputs, [&] { return OnHalftone(band); });
}

int32_t NqmEngine::ConvertColor(const EngineBand& band, WrittenRange& written) {
    return Logged("ConvertColor", NO_ARGUMENTS, [&] { return OnConvertColor(band, written); });
}

int32_t NqmEngine::CopyInkAmount(const EngineBand& band, int32_t inks, int32_t stride) {
    m_Logger.Enter("", "CopyInkAmount", NO_ARGUMENTS);
    for (int32_t entry = 0; entry < band.v_size * inks; ++entry) {
        if (band.output_lines[entry])
            CopyInkLine(band.output_lines[entry], band.input_lines[entry], band.h_size, stride);
    }
    m_Logger.Leave([](LogWriter& out) { DumpReturnCode(out, 0); });
    return 0;
}

int32_t NqmEngine::GetOutputColorOrder(uint8_t* order) {
    m_Logger.Enter(m_Prefix, "GetOutputColorOrder", NO_ARGUMENTS);
    const int32_t count = OnGetOutputColorOrder(order);
    m_Logger.Leave([&](LogWriter& out) {
        out.Array("buffer", order, count);
        DumpReturnCode(out, count);
    });
    return count;
}

int32_t NqmEngine::GetDoubleGamma(const DoubleGammaValues& values) {
    const auto outputs = [&](LogWriter& out) {
        out.Array("dg_lut0", values.lut0, 1);
        out.Array("dg_lut255", values.lut255, 1);
        out.Array("dg_sml0", values.ink0, values.count);
        out.Array("dg_sml255", values.ink255, values.count);
    };
    const auto call = [&] { return OnGetDoubleGamma(values); };
    return Logged("GetDoubleGamma", NO_ARGUMENTS, call, outputs);
}

int32_t NqmEngine::GetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order, const EngineServiceTable& services) {
    m_Logger.Enter(m_Prefix, "GetOutputColorOrderRough", NO_ARGUMENTS);
    const int32_t count = OnGetOutputColorOrderRough(ink_set_id, order, services);
    m_Logger.Leave([&](LogWriter& out) { DumpReturnCode(out, count); });
    return count;
}

int32_t NqmEngine::SetBRSFunc(const int32_t* function) {
    return Logged("SetBRSFunc", NO_ARGUMENTS, [&] { return OnSetBRSFunc(function); });
}

int32_t NqmEngine::SetDataShiftFunc(const int32_t* function_pair) {
    return Logged("SetDataShiftFunc", NO_ARGUMENTS, [&] { return OnSetDataShiftFunc(function_pair); });
}

int32_t NqmEngine::SetABRFunc(const int32_t* function) {
    return Logged("SetABRFunc", NO_ARGUMENTS, [&] { return OnSetABRFunc(function); });
}

int32_t NqmEngine::ResetSwitchingPos(const HtSwitch* switching) {
    const auto inputs = [&](LogWriter& out) { DumpSwitch(out, switching, "ht_switch"); };
    return Logged("ResetSwitchingPos", inputs, [&] { return OnResetSwitchingPos(switching); });
}

int32_t NqmEngine::GetOutputBufferSize(int32_t* sizes, int32_t count) {
    const auto call = [&] { return OnGetOutputBufferSize(sizes); };
    return Logged("GetOutputBufferSize", NO_ARGUMENTS, call,
                  [&](LogWriter& out) { out.Array("buffer", sizes, count); });
}

int32_t NqmEngine::GetInkBufferSize(int32_t* size) {
    return Logged("GetInkBufferSize", NO_ARGUMENTS, [&] { return OnGetInkBufferSize(size); });
}

int32_t NqmEngine::GetDotCount(int32_t* dots, int32_t unit, int32_t count) {
    const auto call = [&] { return OnGetDotCount(dots, unit); };
    const auto inputs = [&](LogWriter& out) { out.Value("unit", &unit); };
    return Logged("GetDotCount", inputs, call,
                  [&](LogWriter& out) { out.Array("dot_count", dots, DOT_SIZES * count); });
}

int32_t NqmEngine::GetDotCount64(int64_t* dots, int32_t count) {
    const auto call = [&] { return OnGetDotCount64(dots); };
    const auto outputs = [&](LogWriter& out) { out.Array("dot_count", dots, DOT_SIZES * count); };
    return Logged("GetDotCount64", NO_ARGUMENTS, call, outputs);
}

}  // namespace kova::halftone
