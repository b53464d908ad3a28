// Stands in for KOVA_KG in front of KOVA_MW's exports: a parameter store, one layer's records, and its output.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/util/byte_order.h"
#include "include/kova/microweave.h"
#include "tests/support/tavi_rig.h"

namespace kova::test {

// Owns all that init points to: the parameter maps behind GetValue, the ink codes, the paper and
// image records and the output. Tests may change the public members before Initialize, which hands
// the module a pointer to init. The object has to outlive the handle.
class MicroweaveHost {
public:
    // The image has the page's size and the printer's resolution; the inks are 0, 1, 2 and so on.
    MicroweaveHost(std::string container_path, const DotPage& page) {
        texts[PARAM_MICROWEAVE_RESOURCE_PATH] = std::move(container_path);
        ints[IDS32_H_PRT_BIT_P_COLOR] = {page.bits};
        image.image_size_x = page.Width();
        image.image_size_y = page.rasters;
        for (int32_t ink = 0; ink < page.inks; ++ink) inks.push_back(static_cast<uint8_t>(ink));
        init.inkNum = page.inks;
        // Taken after the loop, because push_back may move the array. Inks added later would leave
        // this pointer and inkNum out of date.
        init.ht_inkCode = inks.data();
    }
    // init holds pointers into this very object, so a copy would answer from the original.
    MicroweaveHost(const MicroweaveHost&) = delete;
    MicroweaveHost& operator=(const MicroweaveHost&) = delete;
    ~MicroweaveHost() { Terminate(0); }

    KovaErrorCode Initialize() { return MWIF_Initialize(&handle, &init); }
    // The handle is cleared before the call, so the destructor does not pass on one that a test
    // has already terminated.
    KovaErrorCode Terminate(int32_t flag) { return MWIF_Terminate(std::exchange(handle, nullptr), flag); }

    KovaErrorCode EndPage() {
        const MwDoParam end{.htLineNum = 7, .bPageEnd = 1};
        return MWIF_DoMicroWeave(handle, &end);
    }

    // Hands over rasters first to end - 1, and feeds the paper after each band that they complete.
    KovaErrorCode Draw(const DotPage& page, int32_t first, int32_t end) {
        for (int32_t y = first, count; y < end; y += count) {
            // A call stops at the next band boundary: with a unit of 24 and y = 10 it takes at
            // most 14 lines. The unit must not be 0 by now.
            count = std::min(end - y, init.rasterUnit - y % init.rasterUnit);
            const int32_t size = page.inks * page.inks * page.line_bytes;
            const MwDoParam lines{page.inks, page.line_bytes, page.Line(y), size, count, y};
            if (const KovaErrorCode result = MWIF_DoMicroWeave(handle, &lines)) return result;
            if ((y + count) % init.rasterUnit == 0) Feed(init.rasterUnit);
        }
        return KOVA_OK;
    }

    void Feed(int32_t rasters) {
        // ESC ( v with a length of 4 and a little-endian distance, so 24 rasters end in 18 00 00
        // 00. It goes straight to output, even while refuses is set.
        uint8_t command[9] = {0x1B, '(', 'v', 4, 0};
        StoreLittle(&command[5], rasters);
        for (const uint8_t byte : command) output.push_back(byte);
    }

    std::map<ParamID, std::vector<int32_t>> ints = {
        {PARAM_PAGE_RES_X, {360}},  {PARAM_PAGE_RES_Y, {360}},  {PARAM_TOP_MARGIN, {0}},
        {PARAM_BOTTOM_MARGIN, {0}}, {KVIDS32_PRT_RES_X, {720}}, {KVIDS32_PRT_RES_y, {720}},
    };
    std::map<ParamID, std::string> texts;
    std::vector<uint8_t> inks;
    BASE_INFO paper{.paper_size_x = 3000, .paper_size_y = 4000, .out_group_info_num = 1};
    IMAGE_INFO image{.image_res_x = 720, .image_res_y = 720};
    MwInitParam init{.m_getValueParam = this,
                     .m_getValueFunc = GetValue,
                     .rasterOut = Write,
                     .rasterOutParam = this,
                     .ht_image_info_num = 1,
                     .p_base_info = &paper,
                     .p_image_info = &image,
                     .headNo = 1};

    MwHandle handle = nullptr;
    bool refuses = false;
    std::vector<uint8_t> output;

private:
    // Lends a pointer into the host's own maps and returns the number of elements, or 0 for an
    // unknown parameter. A test that resizes an entry invalidates what was lent.
    static int32_t KOVA_CALL GetValue(void* context, ParamID id, void** value, int32_t* element_size, ParamType*) {
        auto& host = *static_cast<MicroweaveHost*>(context);
        const auto answer = [&](auto& elements) {
            *value = elements.data();
            *element_size = sizeof elements[0];
            return static_cast<int32_t>(elements.size());
        };
        // A text takes precedence over integers under the same id. Its count leaves out the
        // terminating null.
        if (host.texts.contains(id)) return answer(host.texts[id]);
        return host.ints.contains(id) ? answer(host.ints[id]) : 0;
    }

    static int32_t KOVA_CALL Write(void* context, const uint8_t* bytes, int32_t length) {
        auto& host = *static_cast<MicroweaveHost*>(context);
        if (!host.refuses) host.output.insert(host.output.end(), bytes, bytes + length);
        // Returns 0 to report a refused write, in which case nothing was stored.
        return !host.refuses;
    }
};

}  // namespace kova::test
