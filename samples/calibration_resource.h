// What a host hands in to calibrate a medium: the medium's profile and a calibration made for it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kova::samples {

// A CMYK printer profile with nothing in it but its name, which is all that KOVA looks at.
std::vector<uint8_t> MediaProfile(std::string_view name);

// A "KECC" block around a CMYK device link (CmykLinkProfile), for the media profile of that name.
std::vector<uint8_t> CalibrationResource(std::span<const uint8_t> link, std::string_view media_name);

}  // namespace kova::samples
