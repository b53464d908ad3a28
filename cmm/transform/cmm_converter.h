#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cmm/stages/cmm_stage.h"
#include "cmm/transform/cmm_transform.h"

namespace kova::cmm {

// A transform bound to pixel formats. It borrows the transform.
class CmmConverter {
public:
    // The format's numbers are all above 0. Throws FormatMismatch for format codes that do not suit the transform and
    // BadPixelLayout for pixels or lines that have no room for their samples.
    CmmConverter(const CmmTransform& transform, const CmmPixelFormat& format, uint32_t flags);

    CmmError Convert(int32_t lines, const uint8_t* source, uint8_t* destination);

private:
    void EvaluateOperationPixels(const uint8_t* source, uint8_t* destination);

    StagePixelRecord m_Pixels;

    // Quality Unsampled runs the evaluator, every other the stage.
    std::optional<OperationEvaluator> m_Evaluator;
    std::vector<uint8_t> m_SwapRow;
    // The stage limits its own ink; the evaluator's rows are limited here, the same way.
    std::optional<InkLimits> m_InkLimits;
    CmmGrid m_GrayGrid;
    std::unique_ptr<CmmStage> m_Stage;

    // For the unsampled transforms of black preservation. They are here so that the transform can be shared.
    std::vector<OperationEvaluator> m_LinkEvaluators;
};

}  // namespace kova::cmm
