#pragma once

#include "include/kova/halftone.h"
#include "render/output/module_loader.h"

namespace kova::render {

// The entry points of KOVA_HT. A library that lacks any is refused, also one that is never called.
class HalftoneModule : public ModuleLoader {
public:
    decltype(&HTIF_Initialize) Initialize = nullptr;
    decltype(&HTIF_StartPage) StartPage = nullptr;
    decltype(&HTIF_GetInkBufferSize) GetInkBufferSize = nullptr;
    decltype(&HTIF_GetOutputBufferSize) GetOutputBufferSize = nullptr;
    decltype(&HTIF_GetVPosition) GetVPosition = nullptr;
    decltype(&HTIF_SetVPosition) SetVPosition = nullptr;
    decltype(&HTIF_GetUnprocessedLineNum) GetUnprocessedLineNum = nullptr;
    decltype(&HTIF_DoConvertColor) DoConvertColor = nullptr;
    decltype(&HTIF_DoHalftone) DoHalftone = nullptr;
    decltype(&HTIF_RemaindNormal) RemaindNormal = nullptr;
    decltype(&HTIF_EndPage) EndPage = nullptr;
    decltype(&HTIF_Terminate) Terminate = nullptr;
    decltype(&HTIF_ReInitCheck) ReInitCheck = nullptr;
    decltype(&HTIF_GetColorConvertData) GetColorConvertData = nullptr;
    decltype(&HTIF_GetDoubleGamma) GetDoubleGamma = nullptr;
    decltype(&HTIF_GetDoubleGammaOrg) GetDoubleGammaOrg = nullptr;
    decltype(&HTIF_GetOutBufSizeInHtBuf) GetOutBufSizeInHtBuf = nullptr;
    decltype(&HTIF_GetProcessLine) GetProcessLine = nullptr;
    decltype(&HTIF_GetInkOrder) GetInkOrder = nullptr;
    decltype(&HTIF_GetMsshtInfo) GetMsshtInfo = nullptr;
    decltype(&HTIF_RemaindStacked) RemaindStacked = nullptr;
    decltype(&HTIF_GetInputBufferSize) GetInputBufferSize = nullptr;
    decltype(&HTIF_GetInputBufferExpansion) GetInputBufferExpansion = nullptr;
    decltype(&HTIF_GetIntentBufferSize) GetIntentBufferSize = nullptr;
    decltype(&HTIF_GetCCCBufferSize) GetCCCBufferSize = nullptr;
    decltype(&HTIF_GetSlut) GetSlut = nullptr;

private:
    bool BindEntries(const platform::Module& library) override;
};

}  // namespace kova::render
