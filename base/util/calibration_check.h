#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace kova {

// Decides whether a calibration resource belongs to a media profile. The resource is either a calibration block
// ("KECC"), which keeps the header and the name of the ICC profile that it was made for, or a packed table, which
// suits every profile. The bytes are borrowed.
class CalibrationCheck {
public:
    void SetResource(std::span<const uint8_t> resource) { m_Resource = resource; }

    bool IsValidResource();

    // Whether this is a printer profile in a colour space that the printer takes.
    bool CheckMediaProfile(std::span<const uint8_t> profile, bool cmyk_allowed, bool rgb_allowed);

    // Whether the resource was made for this profile.
    bool MatchProfile(std::span<const uint8_t> profile);

    // The reason for the last refusal, once; empty when there is none. The text is a constant.
    std::string_view TakeMessage() { return std::exchange(m_Message, {}); }

private:
    bool Refuse(std::string_view reason);

    std::span<const uint8_t> m_Resource;
    std::string_view m_Message;
};

}  // namespace kova
