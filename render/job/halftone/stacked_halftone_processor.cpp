/*
 * Prepares pages that are halftoned in several layers. PreparePage settles the layer count and the
 * engine builds in m_Settings, from which MakeLane creates the lanes. CompletePageStart queries
 * the engines of those lanes for the set-up products and the double-gamma values, and opens the
 * dumps last. The first error ends the page start.
 */
#include "render/job/halftone/stacked_halftone_processor.h"

#include <vector>

#include "render/job/band/depth_reducer.h"
#include "render/job/halftone/setup_product_merge.h"

namespace kova::render {
namespace {

constexpr int32_t LOG_LEVEL_TARGET_INK = 0x10;

}  // namespace

// A missing layer count becomes 0 and fails the range check. Rasters always set use_nqm, while a
// page image sets it only when PARAM_DOT_COUNT_MODE is not zero.
KovaErrorCode StackedHalftoneProcessor::PreparePage() {
    const int32_t layer_count = m_Context.params.Int(PARAM_LAYER_COUNT).value_or(0);
    if (layer_count < 1 || layer_count > MAX_LAYERS) return KOVA_ERR_PARAM_OUTRANGE;
    m_Settings.layer_count = layer_count;

    // A handle keeps the engine builds that it was created with.
    const bool use_nqm = !m_Settings.use_cpr || m_Context.params.Int(PARAM_DOT_COUNT_MODE).value_or(0) != 0;
    // Compares with the choice of the page before, so the new one is stored only afterwards; an
    // unchanged choice keeps the engines.
    if (use_nqm != m_Settings.use_nqm) TerminateEngines();
    m_Settings.use_nqm = use_nqm;
    return KOVA_OK;
}

std::unique_ptr<ConversionLane> StackedHalftoneProcessor::MakeLane() {
    // The lines of several workers or conversions could not be told apart in the log.
    const auto log_wanted = [this] {
        // Evaluated each time the lane asks, not when the lane is made. It reads this processor,
        // which therefore has to outlive its lanes.
        return m_Context.logger.IsLevel(LOG_LEVEL_TARGET_INK) && BandWorkerCount() == 1 &&
               m_Context.description.Conversions().size() == 1;
    };
    return std::make_unique<StackedLane>(m_Module, m_Context, m_Settings, log_wanted);
}

KovaErrorCode StackedHalftoneProcessor::CompletePageStart() {
    const auto conversion_count = static_cast<int32_t>(m_Context.description.Conversions().size());
    // Only a page image sets use_cpr, so for rasters the loop ends before its first step.
    for (int32_t conversion = 0; m_Settings.use_cpr && conversion < conversion_count; ++conversion) {
        if (const KovaErrorCode code = PublishSetupProduct(*FirstLane(conversion))) return code;
    }
    // Needed with or without dumps, hence ahead of the early return.
    StartTargetInk();

    if (!m_Dumps.IsEnabled()) return KOVA_OK;
    for (int32_t conversion = 0; conversion < conversion_count; ++conversion) {
        if (const KovaErrorCode code = OpenConversionDumps(conversion)) return code;
    }
    return OpenGroupDumps();
}

// Relies on the handle order that StackedLane::Initialize sets up: the conversion first, then the
// layers.
KovaErrorCode StackedHalftoneProcessor::PublishSetupProduct(const ConversionLane& lane) {
    std::vector<SetupProduct> products;
    for (HtHandle handle : lane.Handles()) {
        int32_t size = 0;
        const void* data = nullptr;
        if (const KovaErrorCode code = m_Module.GetSlut(handle, &size, &data)) return code | KOVA_ORIGIN_HALFTONE;
        // An engine without a product still adds an empty span, so that the entries stay in step
        // with the handles.
        products.emplace_back(static_cast<const uint8_t*>(data), data && size > 0 ? size : 0);
    }
    // With three layers there are four products: the first is the conversion's and the other three
    // supply the matrices.
    const auto merged = MergeSetupProducts(products.front(), std::span(products).subspan(1));
    // None means damaged or incomplete products and stops the page; an empty result is valid and
    // merely leaves the parameter unset.
    if (!merged) return KOVA_ERR_PARAM;
    // A printer whose host has no use for the product need not define the parameter.
    if (!merged->empty()) m_Context.params.SetBytes(PARAM_SETUP_PRODUCT, *merged);
    return KOVA_OK;
}

// Asks the first lane's conversion engine only, and both tables have one entry for each of the
// printer's inks.
void StackedHalftoneProcessor::StartTargetInk() {
    // Where the engine has no values they stay equal, which is a straight line.
    std::vector<int32_t> gamma_0(m_PrinterInks.Count());
    std::vector<int32_t> gamma_255(m_PrinterInks.Count());
    m_Module.GetDoubleGamma(ConversionEngine(), m_PrinterInks.Count(), gamma_0.data(), gamma_255.data());
    m_Settings.target_ink.StartPage(m_Context.params, m_OutputInks, gamma_0, gamma_255);
}

KovaErrorCode StackedHalftoneProcessor::GetColorConvertData(const void* input, void* output) const {
    return m_Module.GetColorConvertData(ConversionEngine(), input, output);
}

KovaErrorCode StackedHalftoneProcessor::GetDoubleGammaOrg(int32_t* lut0, int32_t* lut255, int32_t* dblg0,
                                                          int32_t* dblg255, int32_t count) const {
    return m_Module.GetDoubleGammaOrg(ConversionEngine(), lut0, lut255, dblg0, dblg255, count);
}

// These dumps record the geometry of each stage; their raw files stay empty.
KovaErrorCode StackedHalftoneProcessor::OpenConversionDumps(int32_t conversion) {
    const HSCtrl& page = m_Context.description;
    // Channels and pixel step below are taken from the image as it is after reduction, not from
    // the page's own record.
    const IMAGE_INFO image = AfterReduction(page.Images()[page.Conversions()[conversion].image_index]);
    const auto open_plane = [&](const std::string& name, int32_t code, int32_t pixel_step) {
        // The one-element view points at the lambda's own `code`, which lives until this call
        // returns.
        return m_Dumps.OpenConvertedPlanes(name, m_Dumps.Describe(image, {&code, 1}), pixel_step, conversion);
    };

    // Input channels keep the pixel step of the image, while the converted inks further down are
    // separate planes with a step of 1.
    for (int32_t channel = 0; channel < image.data_ch_num; ++channel) {
        const std::string name = DumpName("Indata_Conv%d_ch%d", conversion, channel);
        if (const KovaErrorCode code = open_plane(name, ChannelsOf(image)[channel], image.bytes_for_next_pixel))
            return code;
    }
    const DumpImage all_inks = m_Dumps.Describe(image, m_PrinterInks);
    for (int32_t ink = 0; ink < m_PrinterInks.Count(); ++ink) {
        KovaErrorCode code = open_plane(DumpName("convert_Conv%d_ch%d", conversion, ink), m_PrinterInks[ink], 1);
        // A failure ends the loop through its condition and is returned after it. For 4 inks and 3
        // layers, the ink loop opens 4 * (1 + 3 * 2) = 28 dumps for each conversion.
        for (int32_t layer = 0; !code && layer < m_Settings.layer_count; ++layer) {
            code = open_plane(DumpName("Stackedin_Conv%d_s%d_ch%d", conversion, layer, ink), m_PrinterInks[ink], 1);
            if (!code) code = m_Dumps.OpenDots(DumpName("StackedHT_Conv%d_s%d_ch%d", conversion, layer, ink), all_inks);
        }
        if (code) return code;
    }
    return m_Dumps.OpenConverted(DumpName("INK[%d]", conversion), all_inks, conversion);
}

KovaErrorCode StackedHalftoneProcessor::OpenGroupDumps() {
    const HSCtrl& page = m_Context.description;
    // The page's first image describes the dumps of all groups, so the page must have at least one
    // image. Two groups, three layers and four inks open 24 dumps.
    const DumpImage image = m_Dumps.Describe(page.Images().front(), m_PrinterInks);
    for (int32_t group = 0; group < std::ssize(page.OutGroups()); ++group) {
        for (int32_t layer = 0; layer < m_Settings.layer_count; ++layer) {
            for (int32_t ink = 0; ink < m_PrinterInks.Count(); ++ink) {
                const std::string name = DumpName("OutLayer_g%d_s%d_ch%d", group, layer, ink);
                if (const KovaErrorCode code = m_Dumps.OpenDots(name, image)) return code;
            }
        }
    }
    return KOVA_OK;
}

}  // namespace kova::render
