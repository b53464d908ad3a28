/*
 * Checks the host's record on construction, then hands out views of its arrays, testing count and
 * pointer again on each access. Failures leave as a KovaException, so callers need no result
 * codes.
 */
#include "halftone/frontend/setup/setup_request.h"

#include "base/util/kova_exception.h"
#include "base/util/memory.h"

namespace kova::halftone {

void Require(bool condition, KovaErrorCode code) {
    if (!condition) throw KovaException(code);
}

SetupRequest::SetupRequest(const HtInitParam& init, HtApiLogger& logger)
    : m_Init(init), m_Params(init.m_getValueFunc, init.m_getValueParam), m_Logger(logger) {
    // This has to come before the next check, because Image() reads the conversion at
    // ht_conv_index. With 3 conversions, indexes 0 to 2 pass.
    Require(init.p_conv_info && init.ht_conv_index >= 0 && init.ht_conv_index < init.ht_conv_info_num, KOVA_ERR_PARAM);
    Require(Image().image_size_x > 0 && PixelStep() > 0 && !ChannelCodes().empty(), KOVA_ERR_PARAM_OUTRANGE);
}

std::span<const int32_t> SetupRequest::OutputInks() const {
    return HostArray(Conversion().p_out_ink_code, Conversion().out_ink_num, KOVA_INK_NUM_MAX);
}

// No capacity is passed, so only a negative count is out of range. A count of 0 gives an empty
// span, even with a null pointer.
std::span<const KOVA_CUSTOM_PARAM> SetupRequest::CustomParams() const {
    return HostArray(Conversion().p_custom_param, Conversion().custom_param_num);
}

const IMAGE_INFO& SetupRequest::ImageAt(int32_t index) const {
    Require(m_Init.p_image_info && index >= 0 && index < m_Init.ht_image_info_num, KOVA_ERR_PARAM);
    return m_Init.p_image_info[index];
}

std::span<const int32_t> SetupRequest::ChannelCodes() const {
    return HostArray(Image().p_data_ch_code, Image().data_ch_num, KOVA_INK_NUM_MAX);
}

bool SetupRequest::HasIntentChannel() const {
    return FindIdIndex(ChannelCodes(), INTENT_CHANNEL) >= 0;
}

int32_t SetupRequest::RequiredInt(ParamID id) const {
    const std::optional<int32_t> value = m_Params.Int(id);
    Require(value.has_value(), KOVA_ERR_PARAM);
    return *value;
}

void SetupRequest::Fail(KovaErrorCode code, const char* message) const {
    // The message has to go out before the throw, which ends the function.
    m_Logger.Report(message);
    throw KovaException(code);
}

}  // namespace kova::halftone
