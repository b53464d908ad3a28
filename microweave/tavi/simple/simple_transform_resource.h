#pragma once

#include <cstdint>
#include <optional>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/environment.h"

namespace kova::microweave {

// The Simple Transform table: the printer's band height, its compression and its ink codes.
class SimpleTransformResource {
public:
    // Fetches and parses the table; throws when it is missing or damaged.
    explicit SimpleTransformResource(const TaviEnvironment& environment);

    int32_t BandRasters() const { return m_BandRasters; }
    int8_t Compression() const { return m_Compression; }

    size_t InkCount() const { return m_InputCodes.size(); }
    // The code that the printer knows a page's ink by.
    std::optional<uint8_t> OutputCode(uint8_t input_code) const;

private:
    int32_t m_BandRasters = 0;
    int8_t m_Compression = 0;
    EngineVector<uint8_t> m_InputCodes;
    EngineVector<uint8_t> m_OutputCodes;
};

}  // namespace kova::microweave
