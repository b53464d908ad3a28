#pragma once

#include <cstdint>
#include <memory>

namespace kova::cmm {

struct CmmStage;

// A vector form of a stage's kernel that gives the same bytes. It borrows the stage.
class FastRow {
public:
    virtual ~FastRow() = default;
    virtual void Convert(const uint8_t* source, uint8_t* destination) const = 0;
};

// There is one for the stages that whole pages go through: 8 bits in and out without dither, through an interpolated
// grid with four outputs or a 3 x 3 matrix. Null for any other stage, and without SSE2.
std::unique_ptr<FastRow> MakeFastRow(const CmmStage& stage);

}  // namespace kova::cmm
