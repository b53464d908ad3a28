#pragma once

#include <cstdint>

#include "cmm/icc/cmm_error.h"

namespace kova::cmm {

// Results of the stage layer. The numbers overlap those of CmmError and mean other things.
enum class StageError : int32_t {
    None = 0,
    OutOfMemory = -1000,
    MissingData = -1200,
    BadArgument = -1400,
    BadGrid = -1600,  // also no grid kernel for the stage
    BadNodePositions = -1601,
    BadMatrix = -1800,    // also no matrix kernel
    BadCurveSet = -2000,  // also no curve kernel
    BadPixelRecord = -2200,
    TooManyRows = -2400,
    BadPixelLayout = -2500,
};

constexpr CmmError MapStageError(StageError error) {
    switch (error) {
        case StageError::None: return CmmError::None;
        case StageError::OutOfMemory: return CmmError::OutOfMemory;
        case StageError::MissingData: return CmmError::MissingData;
        case StageError::BadArgument:
        case StageError::BadGrid:
        case StageError::BadNodePositions:
        case StageError::BadMatrix:
        case StageError::BadCurveSet:
        case StageError::BadPixelRecord: return CmmError::BadArgument;
        case StageError::TooManyRows: return CmmError::StageRefused;
        case StageError::BadPixelLayout: return CmmError::BadPixelLayout;
    }
    return CmmError::Other;
}

}  // namespace kova::cmm
