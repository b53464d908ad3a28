#pragma once

#include <cstdint>
#include <optional>

#include "halftone/engine/value_records.h"
#include "halftone/frontend/adapter/nqm_engine.h"
#include "halftone/frontend/resource/resource_manager.h"
#include "halftone/frontend/setup/setup_request.h"

namespace kova::halftone {

// What the engine needs to derive white ink from the colours; nothing unless the print mode asks for that.
class WhitePrintValues {
public:
    WhitePrintValues(const SetupRequest& request, ResourceManager& resources);

    // Stops at the first record that the engine refuses and returns its code.
    int32_t SendTo(NqmEngine& engine) const;

private:
    std::optional<ExtraInkOutputValue> m_Output;
    std::optional<ExtraInkCalcValue> m_Calc;
    std::optional<InkReductionValue> m_Reduction;
    SharedResource m_ReductionTable;
};

}  // namespace kova::halftone
