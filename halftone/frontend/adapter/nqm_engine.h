#pragma once

#include <cstdint>

#include "halftone/common/engine_services.h"
#include "halftone/common/nqm_records.h"
#include "halftone/frontend/log/ht_api_logger.h"
#include "include/kova/halftone.h"

namespace kova::halftone {

// The lines of one engine call. The tables are laid out as NQM_Halftone describes.
struct EngineBand {
    uint8_t* const* output_lines;
    const uint8_t* const* input_lines;
    const uint8_t* const* intent_lines;
    int32_t h_size;
    int32_t h_offset;
    int32_t v_size;
    int32_t v_position;
};

// The bytes of each output line that a conversion wrote.
struct WrittenRange {
    int32_t offset = 0;
    int32_t size = 0;
};

// The per-ink arrays have room for `count` values, and for as many as the engine has inks.
struct DoubleGammaValues {
    int32_t* lut0;
    int32_t* lut255;
    int32_t* ink0;
    int32_t* ink255;
    int32_t count;
};

// One instance of the halftone engine, in either build. The public operations write the log around the private
// virtual ones; what a build lacks does nothing and succeeds. Results are the engine's own decimal codes.
class NqmEngine {
public:
    NqmEngine(const NqmEngine&) = delete;
    NqmEngine& operator=(const NqmEngine&) = delete;
    virtual ~NqmEngine() = default;

    int32_t GetDefaultValue(NqmOption& option);
    int32_t CreateInstanceEx(const NqmImage& image, const NqmHalftone& halftone, const NqmOption& option,
                             const EngineServiceTable& services);
    void DeleteInstance();
    int32_t SetValue(int32_t kind, const void* record);

    int32_t StartJob();
    int32_t EndJob();
    bool IsJobStarted() const { return m_JobStarted; }
    int32_t StartPage(const HtSwitch* switching);
    int32_t EndPage();

    int32_t Halftone(const EngineBand& band);
    int32_t ConvertColor(const EngineBand& band, WrittenRange& written);
    // In place of ConvertColor for input that is ink already: copies each of the `inks` lines per row, whose samples
    // are `stride` bytes apart. An ink without input is cleared.
    int32_t CopyInkAmount(const EngineBand& band, int32_t inks, int32_t stride);

    // Returns the number of ids written, at most 16.
    int32_t GetOutputColorOrder(uint8_t* order);
    int32_t GetDoubleGamma(const DoubleGammaValues& values);

    // The controller has no use for the next group; nqm.h describes them. `count` is the number of output planes.
    int32_t GetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order, const EngineServiceTable& services);
    int32_t SetBRSFunc(const int32_t* function);
    int32_t SetDataShiftFunc(const int32_t* function_pair);
    int32_t SetABRFunc(const int32_t* function);
    int32_t ResetSwitchingPos(const HtSwitch* switching);
    int32_t GetOutputBufferSize(int32_t* sizes, int32_t count);
    int32_t GetInkBufferSize(int32_t* size);
    int32_t GetDotCount(int32_t* dots, int32_t unit, int32_t count);
    int32_t GetDotCount64(int64_t* dots, int32_t count);

    // These three write no log.
    virtual int32_t GetErrorInfo() const { return 0; }
    virtual int32_t GetSlut(const uint8_t** data, int32_t* size) const = 0;
    virtual int32_t GetColorConvertData(const uint8_t* /*colour*/, uint8_t* /*inks*/, const NqmImage&) { return 0; }

protected:
    // The prefix begins the names of the build's functions.
    NqmEngine(HtApiLogger& logger, const char* prefix, int32_t create_mode)
        : m_Logger(logger), m_Prefix(prefix), m_CreateMode(create_mode) {}

private:
    virtual int32_t OnGetDefaultValue(NqmOption& option) = 0;
    virtual int32_t OnCreateInstance(const NqmImage& image, const NqmHalftone& halftone, const NqmOption& option,
                                     const EngineServiceTable& services, int32_t create_mode) = 0;
    virtual void OnDeleteInstance() = 0;
    virtual int32_t OnSetValue(int32_t kind, const void* record) = 0;
    virtual int32_t OnStartJob() = 0;
    virtual int32_t OnEndJob() = 0;
    virtual int32_t OnGetOutputColorOrder(uint8_t* order) = 0;
    virtual int32_t OnGetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order,
                                               const EngineServiceTable& services) = 0;
    virtual int32_t OnStartPage(const HtSwitch*) { return 0; }
    virtual int32_t OnEndPage() { return 0; }
    virtual int32_t OnHalftone(const EngineBand&) { return 0; }
    virtual int32_t OnConvertColor(const EngineBand&, WrittenRange&) { return 0; }
    virtual int32_t OnGetDoubleGamma(const DoubleGammaValues&) { return 0; }
    virtual int32_t OnSetBRSFunc(const int32_t*) { return 0; }
    virtual int32_t OnSetDataShiftFunc(const int32_t*) { return 0; }
    virtual int32_t OnSetABRFunc(const int32_t*) { return 0; }
    virtual int32_t OnResetSwitchingPos(const HtSwitch*) { return 0; }
    virtual int32_t OnGetOutputBufferSize(int32_t*) { return 0; }
    virtual int32_t OnGetInkBufferSize(int32_t*) { return 0; }
    virtual int32_t OnGetDotCount(int32_t*, int32_t /*unit*/) { return 0; }
    virtual int32_t OnGetDotCount64(int64_t*) { return 0; }

    template <typename Inputs, typename Call, typename Outputs = decltype(NO_ARGUMENTS)>
    int32_t Logged(const char* name, const Inputs& inputs, const Call& call, const Outputs& outputs = NO_ARGUMENTS);

    HtApiLogger& m_Logger;
    const char* m_Prefix;
    int32_t m_CreateMode;
    bool m_JobStarted = false;
};

// An engine's code as a result of the library.
constexpr KovaErrorCode EngineResult(int32_t code) {
    return code == 0 ? KOVA_OK : code | HT_ENGINE_ERROR;
}

}  // namespace kova::halftone
