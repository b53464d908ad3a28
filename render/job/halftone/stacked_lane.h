#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "render/job/halftone/conversion_lane.h"
#include "render/job/halftone/target_ink.h"
#include "render/output/job_context.h"

namespace kova::render {

// What all lanes of a page have in common.
struct LayerSettings {
    int32_t layer_count = 1;
    bool use_nqm = true;   // the engine build that converts and halftones
    bool use_cpr = false;  // the build that makes the set-up product
    TargetInk target_ink;
};

// Converts the colours once, with the first handle, and halftones the ink planes with a further handle for each layer.
// The handles work in this object's buffers.
class StackedLane : public ConversionLane {
public:
    // `log_wanted` says whether the target ink's values go to the operation log just now.
    StackedLane(const HalftoneModule& module, const JobContext& context, const LayerSettings& settings,
                std::function<bool()> log_wanted)
        : ConversionLane(module), m_Context(context), m_Settings(settings), m_LogWanted(std::move(log_wanted)) {}

    KovaErrorCode Initialize(const HtInitParam& record) override;
    KovaErrorCode StartPage() override;
    KovaErrorCode Run(Pass pass, LinePairBuffer& out, LineRun& lines) override;

    HtHandle OutputEngine() const override { return m_Handles.size() > 1 ? m_Handles[1] : nullptr; }

private:
    KovaErrorCode AllocateBuffers();
    void LendBuffers(HtDoParam& record, std::vector<uint8_t>& input);
    void DeriveTargetInk(const HtDoOutput& converted) const;
    KovaErrorCode HalftoneLayer(int32_t layer, const HtDoOutput& converted, LinePairBuffer& out);

    JobContext m_Context;
    const LayerSettings& m_Settings;
    std::function<bool()> m_LogWanted;
    bool m_ConvertsOnly = false;

    std::vector<uint8_t> m_Input;  // keeps a held line between bands
    std::vector<uint8_t> m_LayerInput;
    std::vector<uint8_t> m_Intent;
    std::vector<int32_t> m_Ccc;
    std::vector<uint8_t> m_InkLines;  // two lines of every printer ink
    std::vector<uint8_t> m_BlankLine;
    int32_t m_InkCount = 0;
};

}  // namespace kova::render
