#pragma once

#include <array>
#include <span>

#include "halftone/common/double_gamma_pair.h"
#include "halftone/common/value_block.h"
#include "halftone/engine/engine_instance.h"

namespace kova::halftone {

struct AbrBlob;
struct ColourPipeline;

inline constexpr DoubleGammaPair UNKNOWN_DOUBLE_GAMMA{-1, -1};

struct NqmInstance : EngineInstance {
    NqmOption option;  // its blocks are copies in the pool, until the job has started
    NqmValueBlock values;

    // Set by job start.
    ColourPipeline* pipeline = nullptr;
    std::span<const uint8_t> slut;
    const AbrBlob* abr = nullptr;
    DoubleGammaPair job_double_gamma = UNKNOWN_DOUBLE_GAMMA;
    std::array<DoubleGammaPair, MAX_INKS> ink_double_gamma{};
};

}  // namespace kova::halftone
