/*
 * Declares the processor for pages in several layers. The Purpose passed to the constructor fixes
 * use_cpr, while PreparePage sets the layer count and use_nqm again for each page.
 */
#pragma once

#include "render/job/halftone/halftone_processor.h"
#include "render/job/halftone/stacked_lane.h"

namespace kova::render {

// Halftones every band in PARAM_LAYER_COUNT layers.
class StackedHalftoneProcessor : public HalftoneProcessor {
public:
    enum class Purpose {
        Rasters,
        PageImage,  // also publishes the set-up product, and halftones only when dots are counted
    };

    StackedHalftoneProcessor(const JobContext& context, Purpose purpose) : HalftoneProcessor(context) {
        m_Settings.use_cpr = purpose == Purpose::PageImage;
    }

    KovaErrorCode GetColorConvertData(const void* input, void* output) const override;
    KovaErrorCode GetDoubleGammaOrg(int32_t* lut0, int32_t* lut255, int32_t* dblg0, int32_t* dblg255,
                                    int32_t count) const override;

private:
    KovaErrorCode PreparePage() override;
    KovaErrorCode CompletePageStart() override;
    std::unique_ptr<ConversionLane> MakeLane() override;
    // Holds the current page's count only once PreparePage has accepted it.
    size_t LayerCount() const override { return m_Settings.layer_count; }

    // Queries that concern the whole page go to the input engine of the first lane; the handle is
    // null while there is no such lane.
    HtHandle ConversionEngine() const { return FirstLane() ? FirstLane()->InputEngine() : nullptr; }
    KovaErrorCode PublishSetupProduct(const ConversionLane& lane);
    void StartTargetInk();

    KovaErrorCode OpenConversionDumps(int32_t conversion);
    KovaErrorCode OpenGroupDumps();

    // MakeLane passes these to each lane, so they have to be settled before lanes are made.
    LayerSettings m_Settings;
};

}  // namespace kova::render
