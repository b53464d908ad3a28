#include "render/params/hs_ctrl.h"

#include "base/util/kova_exception.h"
#include "render/params/page_reader.h"

namespace kova::render {

KovaErrorCode HSCtrl::SetSpoolType(int32_t spool_func_type) {
    m_SpoolType = spool_func_type;
    return m_Params.SetInt(PARAM_SPOOL_TYPE, spool_func_type);
}

KovaErrorCode HSCtrl::SetPage(const BASE_INFO* base_info, int32_t image_info_num, const IMAGE_INFO* image_info,
                              int32_t conv_info_num, const CONV_INFO* conv_info, HostReads* reads) {
    m_Message.Clear();
    if (!base_info || !image_info || !conv_info) return KOVA_ERR_PARAM;

    HostReads unused;
    return CatchErrors([&] {
        const Checker check(m_Message);
        PageLimits limits = ReadPageLimits(m_Params, check);
        const PageContext context = {m_Params, limits, m_SpoolType, check, reads ? *reads : unused};

        PageDescription page;
        ReadImages(context, image_info_num, image_info, page);
        ReadConversions(context, conv_info_num, conv_info, image_info, page);
        ReadBaseInfo(context, *base_info, image_info[0], page);

        m_Limits = std::move(limits);
        m_Page = std::move(page);
        return KOVA_OK;
    });
}

}  // namespace kova::render
