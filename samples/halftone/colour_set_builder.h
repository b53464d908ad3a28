#pragma once

#include <string_view>
#include <vector>

#include "base/util/byte_writer.h"
#include "samples/halftone/resource_writers.h"
#include "samples/separation_model.h"

namespace kova::samples {

// Puts a colour set together chunk by chunk. Of two chunks with one tag, the engine takes the later.
class ColourSetBuilder {
public:
    ColourSetBuilder& Grid(const InkTable<uint8_t>& table);  // "clut"
    ColourSetBuilder& Mono(const InkTable<uint8_t>& table);  // "mlut"
    // "wlut" and "wmlt": the same tables with their levels and values times 256.
    ColourSetBuilder& WideGrid(const InkTable<uint8_t>& table);
    ColourSetBuilder& WideMono(const InkTable<uint8_t>& table);

    ColourSetBuilder& GrayAxis(const InkTable<uint16_t>& table, int gamma = SAMPLE_INPUT_GAMMA);  // "egry"

    // "abwp", "inkd" and "ctcn", which gray printing needs together.
    ColourSetBuilder& GrayInks(const InkTable<uint16_t>& table, int gamma = SAMPLE_INPUT_GAMMA);
    ColourSetBuilder& InkLimit(int limit = SAMPLE_INK_LIMIT);
    ColourSetBuilder& Tint(const TintCurve& curve = SAMPLE_TINT_CURVE);

    ColourSetBuilder& DoubleGamma(int at_0 = 100, int at_255 = 100);  // "cdbg" and "mdbg"
    ColourSetBuilder& Gamma(int gamma = SAMPLE_INPUT_GAMMA);          // "gama"

    // The engine ignores "rstp", but calibration takes no colour set without it.
    ColourSetBuilder& Rstp();

    Resource Build() const;

private:
    ByteWriter& BeginChunk(std::string_view tag);

    std::vector<ByteWriter> m_Chunks;
};

}  // namespace kova::samples
