/*
 * Forwards the exported calls to the context behind the handle and answers a null handle with
 * KOVA_ERR_PARAM. The handle owns the context: MWIF_Initialize creates it or takes up an existing
 * one, and MWIF_Terminate destroys it.
 */
#include <memory>
#include <new>
#include <utility>

#include "include/kova/microweave.h"
#include "microweave/microweave_context.h"

using kova::MwHandle;
using kova::microweave::MicroweaveContext;

KovaErrorCode KOVA_CALL MWIF_Initialize(MwHandle* p_handle, kova::MwInitParam* initParam) {
    if (!p_handle) return KOVA_ERR_PARAM;
    // The handle must hold null or a live context. It stays null unless Initialize succeeds, and a
    // context that fails is destroyed on return.
    std::unique_ptr<MicroweaveContext> context(std::exchange(*p_handle, nullptr));
    if (!context) context.reset(new (std::nothrow) MicroweaveContext);
    if (!context) return KOVA_ERR_MEMORY;

    const KovaErrorCode result = context->Initialize(initParam);
    if (result == KOVA_OK) *p_handle = context.release();
    return result;
}

KovaErrorCode KOVA_CALL MWIF_DoMicroWeave(MwHandle handle, const kova::MwDoParam* pDoParam) {
    return handle ? handle->DoMicroWeave(pDoParam) : KOVA_ERR_PARAM;
}

KovaErrorCode KOVA_CALL MWIF_MoveDown(MwHandle handle, int32_t v_size, int32_t v_position) {
    return handle ? handle->MoveDown(v_size, v_position) : KOVA_ERR_PARAM;
}

KovaErrorCode KOVA_CALL MWIF_Flush(MwHandle handle) {
    return handle ? handle->Flush() : KOVA_ERR_PARAM;
}

KovaErrorCode KOVA_CALL MWIF_Terminate(MwHandle handle, int32_t flag) {
    // The context is deleted on return whatever Terminate answers, so the handle must not be used
    // again.
    const std::unique_ptr<MicroweaveContext> context(handle);
    return context ? context->Terminate(flag != 0) : KOVA_ERR_PARAM;
}
