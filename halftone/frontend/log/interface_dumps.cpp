#include "halftone/frontend/log/interface_dumps.h"

namespace kova::halftone {
namespace {

constexpr size_t PLAIN_SWITCH_ENTRIES = 11;

}  // namespace

void DumpInitParam(LogWriter& out, const HtInitParam* param) {
    if (!out.WantsRecords()) return;
    if (!param) return out.Print("\t initParam = NULL\n");
    out.Print("\t initParam\n");
    out.Print("\t\t ht_conv_index = %d\n", param->ht_conv_index);
    out.Print("\t\t ht_input_img_is_white = %d\n", param->ht_input_img_is_white);
    out.Print("\t\t cmm_subtype_proper = %d\n", param->cmm_subtype_proper);
    out.Print("\t\t ht_mode = %d\n", param->ht_mode);
}

void DumpDoParam(LogWriter& out, const HtDoParam* param) {
    if (!out.WantsRecords()) return;
    if (!param) return out.Print("\t pDoParam = NULL\n");
    out.Print("\t pDoParam\n");
    out.Print("\t\t inputChNum = %d, inputData = { ", param->inputChNum);
    for (int32_t i = 0; i < std::min(param->inputChNum, KOVA_INK_NUM_MAX); ++i)
        out.Element(i == 0 ? "" : ", ", param->inputData[i]);
    out.Print(" }\n");
    out.Print("\t\t bpl = %d, h_data_size = %d", param->bpl, param->h_data_size);
    out.Print(", width = %d, height = %d, yExpand = %d", param->width, param->height, param->yExpand);
    out.Print(", xOffset = %d, yOffset = %d\n", param->xOffset, param->yOffset);
    const KOVA_RECT& clip = param->clipRect;
    out.Print("\t\t clipRect = { %d, %d, %d, %d }", clip.left, clip.top, clip.right, clip.bottom);
    out.Print(", ccc_yOffset = %d\n", param->ccc_yOffset);
}

void DumpDoOutput(LogWriter& out, const HtDoOutput* output) {
    if (!out.WantsRecords()) return;
    if (!output) return out.Print("\t pDoOutoput = NULL\n");
    out.Print("\t pDoOutoput\n");
    out.Element("\t\t outputData = ", output->outputData);
    out.Print(", bufferHeight = %d, inkOffset = %d\n", output->bufferHeight, output->inkOffset);
    out.Print("\t\t vPos = %d, outputLineNum = %d, outputHeadNum = %d, outputLineSize = %d\n", output->vPos,
              output->outputLineNum, output->outputHeadNum, output->outputLineSize);
    out.Print("\t\t inkNum = %d", output->inkNum);
    out.Array(", inkCode", output->inkCode, output->inkNum, KOVA_INK_NUM_MAX);
}

void DumpSwitch(LogWriter& out, const HtSwitch* switching, const char* null_name) {
    if (!switching) return out.Print("\t %s = NULL\n", null_name);
    out.Print("\t ht_switch : num = %d, Data = { ", switching->count);
    const auto lines = switching->Lines();
    for (size_t i = 0; i < lines.size(); ++i) out.Print("%d, %s", lines[i], i < PLAIN_SWITCH_ENTRIES ? "" : "...");
    out.Print(" }\n");
}

void DumpReturnCode(LogWriter& out, int32_t code) {
    out.Print("\t return_code = %Xh(%d)\n\n", static_cast<uint32_t>(code), code);
}

}  // namespace kova::halftone
