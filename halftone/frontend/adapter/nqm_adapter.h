#pragma once

#include <utility>

#include "halftone/engine/nqm.h"
#include "halftone/frontend/adapter/nqm_engine.h"

namespace kova::halftone {

// The engine build that converts and halftones.
class NqmAdapter final : public NqmEngine {
public:
    explicit NqmAdapter(HtApiLogger& logger) : NqmEngine(logger, "NQM_", CREATE_PIPELINE) {}
    ~NqmAdapter() override { NQM_DeleteInstance(m_Instance); }

    int32_t GetErrorInfo() const override { return NQM_GetErrorInfo(nullptr); }
    int32_t GetSlut(const uint8_t** data, int32_t* size) const override { return NQM_GetSlut(m_Instance, data, size); }

    int32_t GetColorConvertData(const uint8_t* colour, uint8_t* inks, const NqmImage& image) override {
        return NQM_GetColorConvertData(m_Instance, colour, inks, &image);
    }

private:
    int32_t OnGetDefaultValue(NqmOption& option) override { return NQM_GetDefaultValue(&option); }

    int32_t OnCreateInstance(const NqmImage& image, const NqmHalftone& halftone, const NqmOption& option,
                             const EngineServiceTable& services, int32_t create_mode) override {
        return NQM_CreateInstanceEx(&m_Instance, &image, &halftone, &option, &services, create_mode);
    }

    void OnDeleteInstance() override { NQM_DeleteInstance(std::exchange(m_Instance, nullptr)); }
    int32_t OnSetValue(int32_t kind, const void* record) override { return NQM_SetValue(m_Instance, kind, record); }
    int32_t OnStartJob() override { return NQM_StartJob(m_Instance); }
    int32_t OnEndJob() override { return NQM_EndJob(m_Instance); }
    int32_t OnGetOutputColorOrder(uint8_t* order) override { return NQM_GetOutputColorOrder(m_Instance, order); }
    int32_t OnStartPage(const HtSwitch* switching) override { return NQM_StartPage(m_Instance, switching); }
    int32_t OnEndPage() override { return NQM_EndPage(m_Instance); }

    int32_t OnHalftone(const EngineBand& band) override {
        return NQM_Halftone(m_Instance, band.output_lines, nullptr, band.input_lines, band.intent_lines, band.h_size,
                            band.h_offset, band.v_size, band.v_position);
    }

    int32_t OnConvertColor(const EngineBand& band, WrittenRange& written) override {
        return NQM_ConvertColor(m_Instance, band.output_lines, &written.offset, &written.size, band.input_lines,
                                band.intent_lines, band.h_size, band.h_offset, band.v_size, band.v_position);
    }

    int32_t OnGetDoubleGamma(const DoubleGammaValues& values) override {
        return NQM_GetDoubleGamma(m_Instance, values.lut0, values.lut255, values.ink0, values.ink255);
    }

    int32_t OnGetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order,
                                       const EngineServiceTable& services) override {
        return NQM_GetOutputColorOrderRough(ink_set_id, order, &services);
    }

    int32_t OnSetBRSFunc(const int32_t* function) override { return NQM_SetBRSFunc(m_Instance, function); }
    int32_t OnSetDataShiftFunc(const int32_t* pair) override { return NQM_SetDataShiftFunc(m_Instance, pair); }
    int32_t OnSetABRFunc(const int32_t* function) override { return NQM_SetABRFunc(m_Instance, function); }
    int32_t OnResetSwitchingPos(const HtSwitch* lines) override { return NQM_ResetSwitchingPos(m_Instance, lines); }
    int32_t OnGetOutputBufferSize(int32_t* sizes) override { return NQM_GetOutputBufferSize(m_Instance, sizes); }
    int32_t OnGetInkBufferSize(int32_t* size) override { return NQM_GetInkBufferSize(m_Instance, size); }
    int32_t OnGetDotCount(int32_t* dots, int32_t unit) override { return NQM_GetDotCount(m_Instance, dots, unit); }
    int32_t OnGetDotCount64(int64_t* dots) override { return NQM_GetDotCount64(m_Instance, dots); }

    NqmInstance* m_Instance = nullptr;
};

}  // namespace kova::halftone
