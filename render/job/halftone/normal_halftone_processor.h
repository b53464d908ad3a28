#pragma once

#include <mutex>

#include "render/job/halftone/halftone_processor.h"

namespace kova::render {

// Halftones a single layer, each lane with one handle that converts and halftones in its own buffers. It hands no
// lines on: a page image of one layer has no dots to count.
class NormalHalftoneProcessor : public HalftoneProcessor {
public:
    using HalftoneProcessor::HalftoneProcessor;

    const BandDescriptorList& GetOutputDescriptor() const override { return m_NoLines; }

private:
    KovaErrorCode CompletePageStart() override;
    std::unique_ptr<ConversionLane> MakeLane() override;
    KovaErrorCode InspectLines(size_t conversion, const LinePairBuffer& buffer, LineRun lines) override;

    const BandDescriptorList m_NoLines;
    std::mutex m_DumpMutex;
};

}  // namespace kova::render
