#pragma once

#include <cstdint>
#include <span>

#include "base/util/callback_parameters.h"
#include "halftone/frontend/log/ht_api_logger.h"
#include "include/kova/halftone.h"

namespace kova::halftone {

// The code of the channel that holds a pixel's attribute byte.
inline constexpr int32_t INTENT_CHANNEL = 3;

// What one HTIF_Initialize or HTIF_ReInitCheck call asks for: a checked view of its record and of the host's
// parameters, valid during that call. The steps of the set-up report a failure by throwing a KovaException.
class SetupRequest {
public:
    // Throws when the record does not lead to a usable conversion and image.
    SetupRequest(const HtInitParam& init, HtApiLogger& logger);

    const HtInitParam& Init() const { return m_Init; }
    const CallbackParameters& Params() const { return m_Params; }
    HtApiLogger& Logger() const { return m_Logger; }

    const CONV_INFO& Conversion() const { return m_Init.p_conv_info[m_Init.ht_conv_index]; }
    std::span<const int32_t> OutputInks() const;
    std::span<const KOVA_CUSTOM_PARAM> CustomParams() const;

    // The conversion's image.
    const IMAGE_INFO& Image() const { return ImageAt(Conversion().image_index); }
    const IMAGE_INFO& ImageAt(int32_t index) const;
    std::span<const int32_t> ChannelCodes() const;
    bool HasIntentChannel() const;
    bool IsHalftonedAlready() const { return Image().data_type == KOVA_HALFTONE_DIRECT; }
    // Bytes from a sample to the next pixel's.
    int32_t PixelStep() const { return IsHalftonedAlready() ? 1 : Image().bytes_for_next_pixel; }

    // Whether the handle puts out 8-bit planes at the image's resolution, not dots.
    bool WantsInkPlanes() const {
        return m_Init.ht_mode == HT_MODE_INK_PLANES || m_Init.ht_mode == HT_MODE_CONVERT_ONLY;
    }

    // Throws KOVA_ERR_PARAM when the parameter has no value.
    int32_t RequiredInt(ParamID id) const;

    // Reports the message and throws the code.
    [[noreturn]] void Fail(KovaErrorCode code, const char* message) const;

private:
    const HtInitParam& m_Init;
    CallbackParameters m_Params;
    HtApiLogger& m_Logger;
};

// Throws `code` unless the condition holds.
void Require(bool condition, KovaErrorCode code);

// An array of the host. Throws KOVA_ERR_PARAM when it is missing, KOVA_ERR_PARAM_OUTRANGE for an impossible count.
template <typename T>
std::span<const T> HostArray(const T* elements, int32_t count, int32_t capacity = INT32_MAX) {
    Require(count >= 0 && count <= capacity, KOVA_ERR_PARAM_OUTRANGE);
    Require(elements || count == 0, KOVA_ERR_PARAM);
    return {elements, static_cast<size_t>(count)};
}

}  // namespace kova::halftone
