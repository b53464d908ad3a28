/*
 * Takes the halftoned bands of a page and sends them either through LayerWeaver, as raster
 * commands, or plane by plane to the host's raster callback. OpenPage prepares the dumps and the
 * weaver's page, BandOut picks the path for a band, FeedPaper passes gaps on, and ClosePage and
 * FinishJob end what the weaver has open. While printer data is off, opening, feeding and closing
 * a page leave the weaver alone.
 */
#include "render/output/microweave/microweave_output.h"

#include <array>

#include "base/util/memory.h"

namespace kova::render {
namespace {

constexpr int32_t INK_AMOUNT_BITS = 8;

}  // namespace

KovaErrorCode MicroweaveOutput::Init() {
    if (const KovaErrorCode code = PrinterOutput::Init()) return code;
    return m_Weaver.LoadModule();
}

KovaErrorCode MicroweaveOutput::StartJob() {
    m_Dumps.StartJob();
    return PrinterOutput::StartJob();
}

KovaErrorCode MicroweaveOutput::OpenPage() {
    const int32_t layer_count = Context().params.Int(PARAM_LAYER_COUNT).value_or(0);
    // A missing parameter counts as 0 and is refused too. LayerWeaver takes its layers from an
    // array of MAX_LAYERS, so a larger count must not get past here.
    if (layer_count < 1 || layer_count > MAX_LAYERS) return KOVA_ERR_PARAM_OUTRANGE;
    if (const KovaErrorCode code = m_Dumps.IsEnabled() ? OpenDumps(layer_count) : KOVA_OK) return code;
    return IsPrinterDataOn() ? m_Weaver.StartPage(layer_count, Inks(), InRepeatMode()) : KOVA_OK;
}

KovaErrorCode MicroweaveOutput::OpenDumps(int32_t layer_count) {
    const HSCtrl& page = Context().description;
    for (int32_t conversion = 0; conversion < std::ssize(page.Conversions()); ++conversion) {
        const DumpImage image =
            m_Dumps.Describe(page.Images()[page.Conversions()[conversion].image_index], page.Inks().all);
        for (int32_t layer = 0; layer < layer_count; ++layer) {
            for (int32_t ink = 0; ink < page.Inks().all.Count(); ++ink) {
                // One dump for each conversion, layer and ink: 1 conversion with 2 layers and 4
                // inks opens 8, the last being StackedHT_Conv0_s1_ch3.
                const std::string name = DumpName("StackedHT_Conv%d_s%d_ch%d", conversion, layer, ink);
                if (const KovaErrorCode code = m_Dumps.OpenDots(name, image)) return code;
            }
        }
    }
    return KOVA_OK;
}

KovaErrorCode MicroweaveOutput::BandOut(const BandDescriptorList& band) {
    if (const KovaErrorCode code = PrinterOutput::BandOut(band)) return code;
    // Comes before the next test because the raster callback gets its rows whether or not printer
    // data is on.
    if (!IsPrinterDataPath()) return RasterCallbackOut(band);
    if (!IsPrinterDataOn()) return KOVA_OK;
    if (const KovaErrorCode code = Spool().PushMarker()) return code;
    return m_Weaver.MicroweaveBand(band);
}

KovaErrorCode MicroweaveOutput::BuildBandList(int32_t top, int32_t bottom, std::span<const GroupPlanes> groups) {
    // RasterCallbackOut steps through the planes and the OUTGROUPs together, so their numbers must
    // match.
    if (groups.size() != Context().description.OutGroups().size()) return KOVA_ERR_PARAM;
    const BandDescriptor layer{{groups.begin(), groups.end()}};
    // `bottom` is exclusive: 100 to 110 makes 10 lines. The band has one layer, so a weaver page
    // of several layers refuses it.
    return BandOut({.first_line = top, .line_count = bottom - top, .layers = {layer}});
}

KovaErrorCode MicroweaveOutput::FeedPaper(int64_t from_line, int64_t to_line) {
    // LayerWeaver::Feed divides by the raster unit, which is 0 without a job.
    if (!m_Weaver.HasJob() || !IsPrinterDataOn()) return KOVA_OK;
    const auto printer_resolution = Context().params.Int(KVIDS32_PRT_RES_y);
    if (!printer_resolution) return KOVA_ERR_INTERNAL;
    const int32_t image_resolution = Context().description.Images().front().image_res_y;
    return m_Weaver.Feed(from_line * *printer_resolution / image_resolution,
                         to_line * *printer_resolution / image_resolution);
}

// The layers of a banner or colour-base page run on into the next one.
KovaErrorCode MicroweaveOutput::ClosePage(int32_t page_kind) {
    if (!IsPrinterDataOn()) return KOVA_OK;
    if (const KovaErrorCode code = Spool().PushMarker()) return code;
    // What a continued page leaves unfinished goes out with the next page, or when FinishJob ends
    // the job.
    return page_kind == KOVA_PAGE_CUT_PAPER ? m_Weaver.EndPage() : KOVA_OK;
}

KovaErrorCode MicroweaveOutput::RasterCallbackOut(const BandDescriptorList& band) {
    if (!band.HasLines()) return KOVA_OK;
    const IMAGE_INFO& image = Context().description.Images().front();
    RasterPlanes raster{.data_rect = {0, band.first_line, image.image_size_x, band.first_line + band.line_count},
                        .bit_per_pixel = INK_AMOUNT_BITS};
    if (Spool().Host().spool_func_type == KOVA_SPOOL_HALFTONE) {
        const auto resolution = Context().params.Int(KVIDS32_PRT_RES_X);
        const auto bits = Context().params.Int(IDS32_H_PRT_BIT_P_COLOR);
        if (!resolution || !bits) return KOVA_ERR_INTERNAL;
        // Halftoned rows are as wide as the print: 6000 pixels at 600 dpi become 12000 at 1200.
        // The product is 64-bit because it can exceed 32 bits before the division.
        raster.data_rect.right = static_cast<int32_t>(int64_t{image.image_size_x} * *resolution / image.image_res_x);
        raster.bit_per_pixel = *bits;
    }

    auto planes = band.layers.front().groups.rbegin();
    for (const OUTGROUP& group : Context().description.OutGroups()) {
        // `raster` is passed by value, so the pointers and ink count set for one group do not
        // carry over to the next.
        if (const KovaErrorCode code = SendGroupPlanes(group, *planes++, raster)) return code;
        ++raster.layer_number;
    }
    return KOVA_OK;
}

// Lists the planes in the group's own ink order: if a group's first ink stands at position 3 of
// Inks().codes, pointers[0] is plane 3. An ink that is not found there fails the call before
// anything is logged or sent.
KovaErrorCode MicroweaveOutput::SendGroupPlanes(const OUTGROUP& group, const GroupPlanes& planes, RasterPlanes raster) {
    std::array<const uint8_t*, KOVA_INK_NUM_MAX> pointers{};
    for (int32_t ink = 0; ink < group.out_ink_num; ++ink) {
        const int position = FindIdIndex(Inks().codes, group.p_out_ink_code[ink]);
        if (position < 0) return KOVA_ERR_PARAM;
        pointers[ink] = planes.Plane(position);
    }
    raster.pp_data = pointers.data();
    raster.ink_num = group.out_ink_num;
    raster.p_ink_order = group.p_out_ink_code;
    raster.bytes_for_next_line = planes.line_bytes;

    if (Spool().Host().spool_func_type == KOVA_SPOOL_HALFTONE) {
        Context().logger.LogHalftoneCallback(raster);
    } else {
        Context().logger.LogInkAmountCallback(raster);
    }
    return Spool().WritePlanes(raster);
}

}  // namespace kova::render
