#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cmm/transform/chain/operation_list.h"
#include "cmm/transform/grid/grid_interpolation.h"
#include "cmm/transform/grid/uniform_grid.h"

namespace kova::cmm {

struct EvaluationOptions {
    // The chain is fed Lab even where its first operation reads XYZ.
    bool lab_source = false;
    // The chain ends in the profile's connection space, which white scaling must not turn from Lab into XYZ.
    bool to_connection_space = false;
    // With to_connection_space: it ends in Lab even where its last operation writes XYZ.
    bool lab_destination = false;
    // The curves at that end are applied by somebody else.
    bool skip_first_curves = false;
    bool skip_last_curves = false;
    // Whether a matrix from SpaceId::LumaChroma to RGB may give negative values.
    bool keep_negative_rgb = true;
    // A negative value goes through a curve as its magnitude. Whether it gets its sign back.
    bool restore_sign = true;
    // Whether a gray curve is joined to the three channels of the connection space.
    bool connect_gray = true;
};

// Runs colours through an operation list, in place and in the carried number format. It borrows the list, and
// allocates only when it is made.
class OperationEvaluator {
public:
    // Throws CannotBuild for lack of memory.
    explicit OperationEvaluator(const CmmOperationList& operations, const EvaluationOptions& options = {});

    const CmmOperationList& Operations() const { return m_Operations; }

    // `probe` receives the input of operation `probed_index`.
    void Evaluate(ColourValues& values, ColourValues* probe = nullptr, size_t probed_index = 0);

    // Whether the ends convert between Lab and XYZ.
    bool ConvertsSource() const;
    bool ConvertsDestination() const;

private:
    // What an operation has worked out in advance.
    struct OperationWorkspace {
        Matrix3 matrix{};
        std::array<int32_t, 3> offsets{};
        std::optional<GridInterpolator> interpolator;
        std::optional<CornerOffsetTable> cmyk_table;
    };

    static OperationWorkspace CreateOperationWorkspace(const CmmOperation& operation);
    void Apply(size_t index, ColourValues& values);
    void EvalMatrixOperation(const CmmOperation& operation, const OperationWorkspace& workspace, Triple values) const;
    static void EvalGridOperation(const CmmOperation& operation, OperationWorkspace& workspace, ColourValues& values);

    const CmmOperationList& m_Operations;
    EvaluationOptions m_Options;
    std::vector<OperationWorkspace> m_Workspaces;
};

// Brings carried values of `space` into the space and the encoding that `next` reads.
void HandOver(SpaceId space, LabEncoding encoding, const CmmOperation& next, Triple values);

void XyzToLabValues(Triple values, LabEncoding encoding);

// The 16-bit response of every output channel along the neutral axis of the first operation's input.
std::vector<std::vector<int32_t>> SampleOperationRamp(const CmmOperationList& operations, int32_t samples);

}  // namespace kova::cmm
