#pragma once

#include <cstdint>
#include <span>

#include "base/util/host_reads.h"
#include "base/util/text.h"
#include "include/kova/kova.h"
#include "render/params/page_description.h"
#include "render/params/page_limits.h"

namespace kova::render {

class CPRTInfoSet;

// The job description: checks the host's records at page start and keeps its own copy of them. The copy, and every
// pointer into it, lasts until the next page is accepted; a refused page changes nothing.
class HSCtrl {
public:
    explicit HSCtrl(CPRTInfoSet& params) : m_Params(params) {}

    // Also publishes the type as PARAM_SPOOL_TYPE.
    KovaErrorCode SetSpoolType(int32_t spool_func_type);

    // A refusal leaves its reason in Message(). Given `reads`, the checks note in it what they read of the records.
    KovaErrorCode SetPage(const BASE_INFO* base_info, int32_t image_info_num, const IMAGE_INFO* image_info,
                          int32_t conv_info_num, const CONV_INFO* conv_info, HostReads* reads = nullptr);
    const char* Message() const { return m_Message.CStr(); }

    bool HasPage() const { return !m_Page.images.empty(); }

    // Once there is a page, it has at least one out group, image and conversion, and all its indexes are valid.
    BASE_INFO& BaseInfo() { return m_Page.base; }
    const BASE_INFO& BaseInfo() const { return m_Page.base; }
    std::span<const OUTGROUP> OutGroups() const { return m_Page.out_groups; }
    std::span<const CCC> Cccs() const { return m_Page.cccs; }
    std::span<const IMAGE_INFO> Images() const { return m_Page.images; }
    std::span<const IMAGE_INFO> HostImages() const { return m_Page.host_images; }
    std::span<const CONV_INFO> Conversions() const { return m_Page.conversions; }
    std::span<const int32_t> CccImages() const { return m_Page.ccc_images; }

    bool GroupPrintsInk(size_t group, int32_t ink_code) const { return Contains(InksOf(OutGroups()[group]), ink_code); }
    bool UsesTintedWhite(size_t conversion) const { return m_Page.tinted_white[conversion]; }
    bool IsHalftoneDirect() const { return m_Page.halftone_direct; }

    const PageLimits& Limits() const { return m_Limits; }
    const InkSets& Inks() const { return m_Limits.ink_sets; }
    int32_t SpoolType() const { return m_SpoolType; }
    bool IsInkAmountOn() const { return m_Limits.ink_amount_mode != KOVA_INK_AMOUNT_OFF; }
    // Pixels and lines passed over after each sampled one; 0 when every pixel is processed.
    int32_t SkipPixels() const { return m_Limits.skip_pixels; }

private:
    CPRTInfoSet& m_Params;
    int32_t m_SpoolType = KOVA_SPOOL_BYTES;
    PageLimits m_Limits;
    PageDescription m_Page;
    MessageText m_Message;
};

}  // namespace kova::render
