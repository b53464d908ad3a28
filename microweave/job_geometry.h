#pragma once

#include <cstdint>
#include <optional>

#include "base/util/callback_parameters.h"
#include "include/kova/microweave.h"

namespace kova::microweave {

// What an engine job is started from. When any of it changes between pages, the job is started again.
struct JobGeometry {
    int32_t printer_res_x = 0;  // dots per inch
    int32_t printer_res_y = 0;
    int32_t line_bytes = 0;   // of one ink's raster
    int32_t length = 0;       // rasters, top margin included
    int64_t left_offset = 0;  // printer dots
    int64_t ink_count = 0;    // of all out groups
    int32_t repeat_mode = 0;

    bool operator==(const JobGeometry&) const = default;
};

// None when a record or parameter is missing, a resolution is not positive, the printer's has no supported ratio to
// the image's, or a size does not fit.
std::optional<JobGeometry> DeriveJobGeometry(const MwInitParam& init, const CallbackParameters& parameters);

}  // namespace kova::microweave
