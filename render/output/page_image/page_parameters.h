#pragma once

#include "include/kova/kova.h"
#include "render/params/prt_info_set.h"

namespace kova::render {

// Derives the values that the page commands of a page-image printer carry: the image's resolution, the printable
// area and the media commands. KOVA_ERR_INTERNAL when the printer's parameters do not allow it.
KovaErrorCode SetPageImageParameters(CPRTInfoSet& params, const IMAGE_INFO& image);

}  // namespace kova::render
