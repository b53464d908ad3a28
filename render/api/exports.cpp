// KOVA_KG's exports: each finds the Instance behind the handle and returns the category of its result.
#include <memory>

#include "base/platform/module.h"
#include "include/kova/kova.h"
#include "render/api/instance.h"

// Adds no members. Since Instance has no virtual destructor, what stands behind a handle is both
// created and deleted as a KovaInstance.
struct KovaInstance : kova::render::Instance {};

namespace {

using kova::render::Instance;

// Pinned while it is being loaded: what the run-time takes for a load is never given back, so a host that loads and
// frees the library again and again, even without making an instance, would lose it every time.
[[maybe_unused]] const bool g_KeptLoaded = (kova::platform::KeepThisLibraryLoaded(), true);

// The Instance turns its own failures into codes; this is the last net, so that nothing is ever thrown at the host.
template <typename... Parameters, typename... Arguments>
KovaErrorCode Call(KovaHandle handle, KovaErrorCode (Instance::*function)(Parameters...), Arguments... arguments) {
    // Without an instance there is nothing to call or to keep a code in.
    if (!handle) return KOVA_ERR_PARAM_NOT_SUPPORT;
    // The host sees just the category; origin and detail stay in the instance's last code for
    // KOVA_GetErrDetails. Arguments have a pack of their own so that they may convert to the
    // member's parameters, as the void* of KOVA_PrvReqResourece does to const void*.
    return kova::CatchErrors([&] { return (handle->*function)(arguments...); }) & KOVA_CATEGORY_MASK;
}

// The new instance is owned here until its creation call returns KOVA_OK, and only then passes to
// the host. On any other code it is destroyed and *p_handle keeps its earlier value, so a failed
// creation leaves no handle to ask for details.
template <typename Function, typename... Arguments>
KovaErrorCode Create(KovaHandle* p_handle, Function create, Arguments... arguments) {
    if (!p_handle) return KOVA_ERR_PARAM_NOT_SUPPORT;
    return kova::CatchErrors([&] {
        auto instance = std::make_unique<KovaInstance>();
        const KovaErrorCode code = Call(instance.get(), create, arguments...);
        if (code == KOVA_OK) *p_handle = instance.release();
        return code;
    });
}

template <typename Record>
kova::render::HostBand<Record> Band(int32_t area_num, const area_info* areas, int32_t record_num,
                                    const Record* records) {
    return {area_num, areas, record_num, records};
}

}  // namespace

KovaErrorCode KOVA_CALL KOVA_CreateInstance(KovaHandle* p_handle, const char* p_ini_filepath, SpoolFunc callback,
                                            void* user_data) {
    // The spool type is then KOVA_SPOOL_DEFAULT: the first entry in the printer's list that is a
    // page image, CD or CU type wins, else KOVA_SPOOL_BYTES. A list of KOVA_SPOOL_BYTES,
    // KOVA_SPOOL_BYTES_CU, KOVA_SPOOL_PAGE_IMAGE gives KOVA_SPOOL_BYTES_CU.
    return Create(p_handle, &Instance::CreateInstance, p_ini_filepath, reinterpret_cast<KovaCallback>(callback),
                  user_data);
}

KovaErrorCode KOVA_CALL KOVA_CreateInstance2(KovaHandle* p_handle, const char* p_ini_filepath, int32_t spool_func_type,
                                             KovaCallback callback, void* user_data) {
    return Create(p_handle, &Instance::CreateInstance2, p_ini_filepath, spool_func_type, callback, user_data);
}

KovaErrorCode KOVA_CALL KOVA_DeleteInstance(KovaHandle handle) {
    const KovaErrorCode code = Call(handle, &Instance::DeleteInstance);
    // A failed deletion leaves the handle valid, for its error details and, where memory ran out
    // before the closing commands left, for a second try.
    if (code == KOVA_OK) delete handle;
    return code;
}

KovaErrorCode KOVA_CALL KOVA_StartJob(KovaHandle handle) {
    return Call(handle, &Instance::StartJob);
}

// Accepted only between pages and outside repeat mode: an open page or repeat has to be ended
// first.
KovaErrorCode KOVA_CALL KOVA_EndJob(KovaHandle handle) {
    return Call(handle, &Instance::EndJob);
}

KovaErrorCode KOVA_CALL KOVA_StartPage(KovaHandle handle, BASE_INFO* p_base_info, int32_t image_info_num,
                                       const IMAGE_INFO* p_image_info, int32_t conv_info_num,
                                       const CONV_INFO* p_conv_info) {
    return Call(handle, &Instance::StartPage, p_base_info, image_info_num, p_image_info, conv_info_num, p_conv_info);
}

KovaErrorCode KOVA_CALL KOVA_EndPage(KovaHandle handle, int32_t terminate) {
    return Call(handle, &Instance::EndPage, terminate);
}

KovaErrorCode KOVA_CALL KOVA_BandOut(KovaHandle handle, int32_t area_info_num, const area_info* p_area_info,
                                     int32_t bandbmp_info_num, const bandbmp_info* p_bandbmp_info) {
    // A record has one pointer to interleaved samples, from which the Instance makes one for each
    // channel: with 4 channels in a 4-byte pixel and no skipped pixels, channel 2 starts at p_bits
    // + 2 * 4 / 4, two bytes in.
    return Call(handle, &Instance::BandOut, Band(area_info_num, p_area_info, bandbmp_info_num, p_bandbmp_info));
}

KovaErrorCode KOVA_CALL KOVA_BandOut2(KovaHandle handle, int32_t area_info_num, const area_info* p_area_info,
                                      int32_t bandbmp_info_num, const bandbmp_info2* p_bandbmp_info, int32_t) {
    return Call(handle, &Instance::BandOut2, Band(area_info_num, p_area_info, bandbmp_info_num, p_bandbmp_info));
}

KovaErrorCode KOVA_CALL KOVA_HtBandOutIA(KovaHandle handle, int32_t area_info_num, const area_info* p_area_info,
                                         int32_t bandbmp_info_num, const bandbmp_info2* p_bandbmp_info, int32_t) {
    // Admits one record, plus one for each entry of CccImages, within KOVA_IMAGE_NUM_MAX;
    // KOVA_BandOut2 starts from PARAM_BAND_RECORD_MAX instead.
    return Call(handle, &Instance::HtBandOutIA, Band(area_info_num, p_area_info, bandbmp_info_num, p_bandbmp_info));
}

KovaErrorCode KOVA_CALL KOVA_StartRepeatMode(KovaHandle handle) {
    return Call(handle, &Instance::StartRepeatMode);
}

KovaErrorCode KOVA_CALL KOVA_DoRepeat(KovaHandle handle) {
    // Comes after a repeat page has ended and must be followed by another page: StartPage,
    // EndPage, DoRepeat, StartPage, EndPage, EndRepeatMode. EndRepeatMode straight after DoRepeat
    // is refused.
    return Call(handle, &Instance::DoRepeat);
}

KovaErrorCode KOVA_CALL KOVA_EndRepeatMode(KovaHandle handle) {
    return Call(handle, &Instance::EndRepeatMode);
}

KovaErrorCode KOVA_CALL KOVA_SetValue(KovaHandle handle, int32_t param_id, const void* p_value, int32_t value_num) {
    return Call(handle, &Instance::SetValue, param_id, p_value, value_num);
}

KovaErrorCode KOVA_CALL KOVA_GetValue(KovaHandle handle, int32_t param_id, void* p_value, int32_t* p_value_num) {
    return Call(handle, &Instance::GetValue, param_id, p_value, p_value_num);
}

KovaErrorCode KOVA_CALL KOVA_EnumPmIndex(KovaHandle handle, int32_t* p_pm_index, int32_t* p_data_num) {
    return Call(handle, &Instance::EnumPmIndex, p_pm_index, p_data_num);
}

KovaErrorCode KOVA_CALL KOVA_EnumPmInfoID(KovaHandle handle, int32_t* p_param_id, int32_t* p_data_num) {
    return Call(handle, &Instance::EnumPmInfoID, p_param_id, p_data_num);
}

KovaErrorCode KOVA_CALL KOVA_GetPmInfoValue(KovaHandle handle, int32_t pmindex, int32_t param_id, int32_t* p_value,
                                            int32_t* p_data_num) {
    return Call(handle, &Instance::GetPmInfoValue, pmindex, param_id, p_value, p_data_num);
}

// Reads the instance directly, because Instance::Run would clear the message and replace the code
// that is being asked for. Each of the output pointers may be null.
KovaErrorCode KOVA_CALL KOVA_GetErrDetails(KovaHandle handle, int32_t* p_origin, int32_t* p_detail,
                                           const char** pp_message) {
    if (!handle) return KOVA_ERR_PARAM_NOT_SUPPORT;
    if (p_origin) *p_origin = handle->LastCode() & KOVA_ORIGIN_MASK;
    if (p_detail) *p_detail = handle->LastCode() & KOVA_DETAIL_MASK;
    // The text stays the instance's own and is cleared by its next call through Run, so the host
    // has to copy it before then.
    if (pp_message) *pp_message = handle->LastMessage();
    return KOVA_OK;
}

KovaErrorCode KOVA_CALL KOVA_PrvSetValue(KovaHandle handle, int32_t id, const void* the_value, int32_t num) {
    return Call(handle, &Instance::PrvSetValue, id, the_value, num);
}

KovaErrorCode KOVA_CALL KOVA_PrvGetValue(KovaHandle handle, int32_t id, void* p_value, int32_t* p_value_num) {
    return Call(handle, &Instance::PrvGetValue, id, p_value, p_value_num);
}

// p_out[0] is the output buffer, p_in[0] the input and p_in[1] the input's size in bytes. Only
// whole pixels count: 31 bytes at 3 bytes a pixel make 10 pixels, which with 4 inks fill 40 output
// bytes. Without a stored page the call fails.
KovaErrorCode KOVA_CALL KOVA_PrvGetIDFData1(KovaHandle handle, const intptr_t* p_out, const intptr_t* p_in) {
    if (!handle || !p_out || !p_in) return KOVA_ERR_INTERNAL;
    // The host passes its pointers as words of these two arrays.
    return kova::CatchErrors([&] {
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        return handle->GetIDFData1(reinterpret_cast<uint8_t*>(p_out[0]), reinterpret_cast<const uint8_t*>(p_in[0]),
                                   p_in[1]);
    });
}

// The host passes no array length: the count that goes to the job controller is the size of
// IDS32_H_OUT_INKSET_ALL.
KovaErrorCode KOVA_CALL KOVA_PrvGetIDFData2(KovaHandle handle, int32_t* p_lut_gamma0, int32_t* p_lut_gamma255,
                                            int32_t* p_ink_gamma0, int32_t* p_ink_gamma255) {
    if (!handle || !p_lut_gamma0 || !p_lut_gamma255 || !p_ink_gamma0 || !p_ink_gamma255) return KOVA_ERR_INTERNAL;
    return Call(handle, &Instance::GetIDFData2, p_lut_gamma0, p_lut_gamma255, p_ink_gamma0, p_ink_gamma255);
}

KovaErrorCode KOVA_CALL KOVA_PrvPrepareReqResource(KovaHandle handle) {
    return Call(handle, &Instance::PrvPrepareReqResource);
}

KovaErrorCode KOVA_CALL KOVA_PrvReqResourece(KovaHandle handle, int32_t index, int32_t flag, void* p) {
    return Call(handle, &Instance::PrvReqResource, index, flag, p);
}

// Refused without a look at the handle, so the instance's last code and message still tell of the
// call before.
KovaErrorCode KOVA_CALL KOVA_SetOutputBufferIA(KovaHandle, void*, void*) {
    return KOVA_ERR_PARAM_NOT_SUPPORT;
}

KovaErrorCode KOVA_CALL KOVA_GetNozzleNoIA(KovaHandle, void*, void*, void*, void*) {
    return KOVA_ERR_PARAM_NOT_SUPPORT;
}

KovaErrorCode KOVA_CALL KOVA_NozzleDataOutIA(KovaHandle, void*, void*, void*) {
    return KOVA_ERR_PARAM_NOT_SUPPORT;
}
