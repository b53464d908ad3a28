/*
 * Gathers the source, printer and output ink lists of a request, each held to KOVA_INK_NUM_MAX
 * codes. The general source list is read first and an RGB or CMYK image then replaces it, so it
 * has to be present even where it ends up unused.
 */
#include "halftone/frontend/setup/ink_sets.h"

namespace kova::halftone {
namespace {

std::vector<int32_t> ReadInkList(const SetupRequest& request, ParamID id) {
    const auto codes = request.Params().Ints(id);
    Require(codes.size() <= KOVA_INK_NUM_MAX, KOVA_ERR_PARAM_OUTRANGE);
    return {codes.begin(), codes.end()};
}

std::vector<int32_t> ReadRequiredInkList(const SetupRequest& request, ParamID id, const char* missing) {
    std::vector<int32_t> codes = ReadInkList(request, id);
    if (codes.empty()) request.Fail(KOVA_ERR_PARAM_INIT, missing);
    return codes;
}

}  // namespace

InkSets ReadInkSets(const SetupRequest& request) {
    InkSets sets;
    sets.printer =
        ReadRequiredInkList(request, KVIDS32_PRT_INKSET_ALL, "HT: GetValue(INKSET_ALL(prt)) inkcode can't get\n");
    sets.source =
        ReadRequiredInkList(request, PARAM_SRC_INKSET_ALL, "HT: GetValue(INKSET_ALL(src)) inkcode can't get\n");
    const std::vector<int32_t> output = ReadInkList(request, IDS32_H_OUT_INKSET_ALL);
    // Without an output list the printer list is counted, empty positions included: 6 codes of
    // which one is negative give 6.
    sets.output_count = static_cast<int32_t>((output.empty() ? sets.printer : output).size());

    if (request.Image().data_type == KOVA_DATA_RGB) {
        sets.source = ReadRequiredInkList(request, PARAM_RGBSET_ALL, "HT: GetValue(RGBSET_ALL) inkcode can't get\n");
        // This channel holds attribute bytes, not colour. It goes after the check for an empty
        // list, so a list of nothing else ends up empty here without a failure.
        std::erase(sets.source, INTENT_CHANNEL);
    } else if (request.Image().data_type == KOVA_DATA_CMYK) {
        sets.source = ReadRequiredInkList(request, PARAM_CMYKSET_ALL, "HT: GetValue(CMYKSET_ALL) inkcode can't get\n");
    }
    return sets;
}

}  // namespace kova::halftone
