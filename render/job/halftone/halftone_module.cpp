#include "render/job/halftone/halftone_module.h"

#include <algorithm>

namespace kova::render {

bool HalftoneModule::BindEntries(const platform::Module& library) {
    const bool found[] = {
        library.Bind("HTIF_Initialize", Initialize),
        library.Bind("HTIF_StartPage", StartPage),
        library.Bind("HTIF_GetInkBufferSize", GetInkBufferSize),
        library.Bind("HTIF_GetOutputBufferSize", GetOutputBufferSize),
        library.Bind("HTIF_GetVPosition", GetVPosition),
        library.Bind("HTIF_SetVPosition", SetVPosition),
        library.Bind("HTIF_GetUnprocessedLineNum", GetUnprocessedLineNum),
        library.Bind("HTIF_DoConvertColor", DoConvertColor),
        library.Bind("HTIF_DoHalftone", DoHalftone),
        library.Bind("HTIF_RemaindNormal", RemaindNormal),
        library.Bind("HTIF_EndPage", EndPage),
        library.Bind("HTIF_Terminate", Terminate),
        library.Bind("HTIF_ReInitCheck", ReInitCheck),
        library.Bind("HTIF_GetColorConvertData", GetColorConvertData),
        library.Bind("HTIF_GetDoubleGamma", GetDoubleGamma),
        library.Bind("HTIF_GetDoubleGammaOrg", GetDoubleGammaOrg),
        library.Bind("HTIF_GetOutBufSizeInHtBuf", GetOutBufSizeInHtBuf),
        library.Bind("HTIF_GetProcessLine", GetProcessLine),
        library.Bind("HTIF_GetInkOrder", GetInkOrder),
        library.Bind("HTIF_GetMsshtInfo", GetMsshtInfo),
        library.Bind("HTIF_RemaindStacked", RemaindStacked),
        library.Bind("HTIF_GetInputBufferSize", GetInputBufferSize),
        library.Bind("HTIF_GetInputBufferExpansion", GetInputBufferExpansion),
        library.Bind("HTIF_GetIntentBufferSize", GetIntentBufferSize),
        library.Bind("HTIF_GetCCCBufferSize", GetCCCBufferSize),
        library.Bind("HTIF_GetSlut", GetSlut),
    };
    return std::ranges::count(found, false) == 0;
}

}  // namespace kova::render
