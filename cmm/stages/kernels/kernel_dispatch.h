// The choice of the pixel kernel for a stage. A kernel is named for its method, its input and output channels and its
// source and destination bits, converts one row in host byte order, and cannot fail. A dispatcher that finds none for
// the stage returns its family's error and leaves the row alone.
#pragma once

#include <cstdint>
#include <span>

#include "cmm/stages/cmm_stage.h"

namespace kova::cmm {

using StageKernel = void (*)(CmmStage& stage, const uint8_t* source, uint8_t* destination);

struct KernelMember {
    int32_t inputs;
    int32_t outputs;
    int32_t source_bits;
    int32_t destination_bits;
    StageKernel run;
};

// Runs the member of `family` that fits the stage; false when none does.
bool RunMember(std::span<const KernelMember> family, CmmStage& stage, const uint8_t* source, uint8_t* destination);

StageError RunStageKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination);

StageError DispatchGridKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination);
StageError DispatchMatrixTrcKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination);
StageError DispatchCurveKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination);

// These three take grids of 32-bit entries.
StageError DispatchNearestGridKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination);
StageError DispatchTetrahedralKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination);
StageError DispatchTrilinearKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination);

StageError DispatchByteGridKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination);

}  // namespace kova::cmm
